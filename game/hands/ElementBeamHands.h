/*
 * Declares one final beam hand per element, all built to the same pattern. Each keeps its config
 * under its concrete type, shows it to the shared beam code as a BeamHandConfig through Config()
 * and SetConfig(), and reads its own value from it in OnHitEnemy. Reflect visits that config first
 * and then the shared beam fields. A new element needs its own config type and all of these
 * overrides.
 */
#pragma once
// The beam hands that do something more to an enemy they hit: the dark beam dissolves an enemy
// whose health has fallen to its threshold; the glass, ice, melt and liquid-metal beams raise the
// enemy's power of their element by their rate per second times the step time; the black hole beam
// charges the enemy's black-hole power, whose hole (BlackHole) swallows the enemy at full power.

#include "engine/assets/AssetRef.h"
#include "game/hands/BeamHand.h"
#include "game/hands/BeamHandConfig.h"

namespace Hands {

// The only hand here whose hit is a yes-or-no test and not a build-up, so its OnHitEnemy ignores
// the step time.
class DarkHand final : public BeamHand {
public:
    std::string TypeName() const override { return "DarkHand"; }
    // Gives a non-owning pointer, null while no config is set.
    const Data::Hands::BeamHandConfig* Config() const override { return _darkHandConfig.get(); }
    // Takes the base type so that callers can treat all beam hands alike; TypedConfig turns it
    // into the type this hand stores.
    void SetConfig(const Data::Hands::BeamHandConfig* config) override {
        _darkHandConfig = TypedConfig<Data::Hands::DarkHandConfig>(config);
    }
    void OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) override;
    template <class V>
    void Reflect(V& v) {
        // Marked non-empty because a hand without its config has no effect of its own on a hit.
        v("_darkHandConfig", _darkHandConfig, {.nonEmpty = true});
        // Visits the fields shared by the beam hands; leaving it out would drop them from this
        // hand's reflected data.
        ReflectBeam(v);
    }

private:
    // Held as DarkHandConfig and not as the base type, so OnHitEnemy can read HealthToDissolve
    // without a cast.
    Engine::Assets::AssetRef<Data::Hands::DarkHandConfig> _darkHandConfig;
};

// Builds up glass power on the enemy for as long as hits are reported; what the power does is up
// to the enemy.
class GlassHand final : public BeamHand {
public:
    std::string TypeName() const override { return "GlassHand"; }
    const Data::Hands::BeamHandConfig* Config() const override { return _glassLiquidHandConfig.get(); }
    void SetConfig(const Data::Hands::BeamHandConfig* config) override {
        _glassLiquidHandConfig = TypedConfig<Data::Hands::GlassHandConfig>(config);
    }
    // `deltaTime` is in seconds, since it multiplies a rate per second.
    void OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) override;
    template <class V>
    void Reflect(V& v) {
        // The field is reflected under this exact string, so renaming the member alone leaves the
        // reflected name unchanged.
        v("_glassLiquidHandConfig", _glassLiquidHandConfig, {.nonEmpty = true});
        ReflectBeam(v);
    }

private:
    Engine::Assets::AssetRef<Data::Hands::GlassHandConfig> _glassLiquidHandConfig;
};

// Holds no tally of its own: the ice power is added to the enemy, so two ice hands hitting one
// enemy both add to the same power.
class IceHand final : public BeamHand {
public:
    std::string TypeName() const override { return "IceHand"; }
    const Data::Hands::BeamHandConfig* Config() const override { return _iceLiquidHandConfig.get(); }
    void SetConfig(const Data::Hands::BeamHandConfig* config) override {
        _iceLiquidHandConfig = TypedConfig<Data::Hands::IceHandConfig>(config);
    }
    void OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) override;
    template <class V>
    void Reflect(V& v) {
        v("_iceLiquidHandConfig", _iceLiquidHandConfig, {.nonEmpty = true});
        ReflectBeam(v);
    }

private:
    // The source of IcePerSecond; replacing the config takes effect from the next hit, as the rate
    // is read each time.
    Engine::Assets::AssetRef<Data::Hands::IceHandConfig> _iceLiquidHandConfig;
};

// Works like the ice hand but feeds the enemy's melt power, at the rate in its own config.
class MeltHand final : public BeamHand {
public:
    std::string TypeName() const override { return "MeltHand"; }
    const Data::Hands::BeamHandConfig* Config() const override { return _meltLiquidHandConfig.get(); }
    void SetConfig(const Data::Hands::BeamHandConfig* config) override {
        _meltLiquidHandConfig = TypedConfig<Data::Hands::MeltHandConfig>(config);
    }
    void OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) override;
    template <class V>
    void Reflect(V& v) {
        v("_meltLiquidHandConfig", _meltLiquidHandConfig, {.nonEmpty = true});
        ReflectBeam(v);
    }

private:
    Engine::Assets::AssetRef<Data::Hands::MeltHandConfig> _meltLiquidHandConfig;
};

// Feeds the enemy's metallic power, at the MetalPerSecond rate of its config.
class MetalLiquidHand final : public BeamHand {
public:
    std::string TypeName() const override { return "MetalLiquidHand"; }
    const Data::Hands::BeamHandConfig* Config() const override { return _metalLiquidHandConfig.get(); }
    void SetConfig(const Data::Hands::BeamHandConfig* config) override {
        _metalLiquidHandConfig = TypedConfig<Data::Hands::MetalLiquidHandConfig>(config);
    }
    void OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) override;
    template <class V>
    void Reflect(V& v) {
        v("_metalLiquidHandConfig", _metalLiquidHandConfig, {.nonEmpty = true});
        ReflectBeam(v);
    }

private:
    Engine::Assets::AssetRef<Data::Hands::MetalLiquidHandConfig> _metalLiquidHandConfig;
};

// Feeds the enemy's black-hole power; the hand itself neither creates nor tracks a hole.
class BlackHoleHand final : public BeamHand {
public:
    std::string TypeName() const override { return "BlackHoleHand"; }
    const Data::Hands::BeamHandConfig* Config() const override { return _blackHoleHandConfig.get(); }
    void SetConfig(const Data::Hands::BeamHandConfig* config) override {
        _blackHoleHandConfig = TypedConfig<Data::Hands::BlackHoleHandConfig>(config);
    }
    // The config's BlackHoleExpandSpeed serves as the rate: a speed of 0.5 held for 2 seconds adds
    // 1 in total.
    void OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) override;
    template <class V>
    void Reflect(V& v) {
        v("_blackHoleHandConfig", _blackHoleHandConfig, {.nonEmpty = true});
        ReflectBeam(v);
    }

private:
    Engine::Assets::AssetRef<Data::Hands::BlackHoleHandConfig> _blackHoleHandConfig;
};

}  // namespace Hands
