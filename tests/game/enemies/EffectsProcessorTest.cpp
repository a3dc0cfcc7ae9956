// The effect processor on its own: refreshes that never shorten, expiry with the reduced duration,
// unscaled damage per second, the immobilisation state over several effects, and removals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/EffectsProcessor.h"

using Data::Elements::ElementEffect;
using Data::Elements::ElementType;
using Enemies::EffectsProcessor;

namespace {

// Stands in for the damaged object. Only TakeDamage keeps anything, so a test reads amount and
// element of each blow from hits in the order dealt.
class Victim final : public Data::Contracts::IDamagable {
public:
    Data::Contracts::IHealth* Target() const override { return nullptr; }
    Data::Contracts::TargetType Type() const override { return Data::Contracts::TargetType::Creature; }
    void TakeDamage(float damage, ElementType element) override { hits.push_back({damage, element}); }
    void Kill() override {}
    void Heal(float) override {}
    void ApplyEffect(const ElementEffect&) override {}
    std::vector<std::pair<float, ElementType>> hits;
};

// Writes the processor's notices into one list, so their order can be compared across all four
// sources. The callbacks capture this, so a Recorder must stay where it was built. Tests declare
// it after the processor, so it is destroyed first and unsubscribes while the processor still
// exists.
struct Recorder {
    explicit Recorder(EffectsProcessor& p) {
        subs.push_back(p.EffectAdded.Subscribe([this](const ElementEffect& e) { Log("+", e); }));
        subs.push_back(p.EffectUpdated.Subscribe([this](const ElementEffect& e) { Log("~", e); }));
        subs.push_back(p.EffectRemoved.Subscribe([this](const ElementEffect& e) { Log("-", e); }));
        // This subscription reports the current value at once, which is why the expected logs
        // begin with "free" before any effect is applied.
        subs.push_back(
            p.ImmobilizationState.Subscribe([this](bool v) { log.push_back(v ? "held" : "free"); }));
    }
    ~Recorder() {
        for (auto& s : subs) s.Dispose();
    }
    // The duration is cut to four characters of to_string's six decimals: 0.5 becomes "0.50", but
    // -0.5 becomes "-0.5" because the sign takes a place.
    void Log(const char* what, const ElementEffect& e) {
        log.push_back(what + std::to_string(static_cast<int>(e.Element)) + ":" +
                      std::to_string(e.Duration).substr(0, 4));
    }
    std::vector<std::string> log;
    std::vector<Engine::Disposable> subs;
};

TEST(EffectsProcessor, RefreshNeverShortensAndKeepsTheFirstApplication) {
    Victim t;
    EffectsProcessor p(&t);
    p.ApplyEffect({ElementType::Fire, 3, 10, false});
    p.ApplyEffect({ElementType::Fire, 1, 99, true});  // shorter: nothing changes
    ASSERT_EQ(p.Effects().size(), 1u);
    EXPECT_FLOAT_EQ(p.Effects()[0].Duration, 3);
    p.ApplyEffect({ElementType::Fire, 5, 99, true});  // longer: extended, same damage and flag
    EXPECT_FLOAT_EQ(p.Effects()[0].Duration, 5);
    EXPECT_FLOAT_EQ(p.Effects()[0].DamagePerSecond, 10);
    EXPECT_FALSE(p.Effects()[0].IsImmobilizing);
    EXPECT_FALSE(p.ImmobilizationState.Value());
}

TEST(EffectsProcessor, EffectsExpireThenDealUnscaledDamagePerSecond) {
    Victim t;
    EffectsProcessor p(&t);
    Recorder r(p);
    p.ApplyEffect({ElementType::Water, 0.5f, 0, false});
    p.ApplyEffect({ElementType::Fire, 2, 10, false});
    p.ProcessEffects(0.25f);
    ASSERT_EQ(t.hits.size(), 1u);  // water deals nothing
    // 10 damage per second over a 0.25 s step gives 2.5.
    EXPECT_FLOAT_EQ(t.hits[0].first, 2.5f);
    EXPECT_EQ(t.hits[0].second, ElementType::Fire);
    // 0.5 - 0.25 - 0.25 is exactly 0 in binary floats, so this pins the boundary: an effect with
    // nothing left is removed, not kept for one more step.
    p.ProcessEffects(0.25f);  // water runs out, with its reduced duration
    EXPECT_FALSE(p.HasEffect(ElementType::Water));
    // No "~" entry appears although Fire was counted down twice: the countdown alone does not
    // raise EffectUpdated.
    EXPECT_EQ(r.log, (std::vector<std::string>{"free", "+1:0.50", "+3:2.00", "-1:0.00"}));

    // A processor without a target must still count down and expire a damaging effect.
    EffectsProcessor noTarget;
    noTarget.ApplyEffect({ElementType::Fire, 1, 10, false});
    noTarget.ProcessEffects(1);
    EXPECT_TRUE(noTarget.Effects().empty());
}

TEST(EffectsProcessor, HeldWhileAnyImmobilisingEffectLasts) {
    EffectsProcessor p;
    Recorder r(p);
    p.ApplyEffect({ElementType::Ice, 1, 0, true});
    p.ApplyEffect({ElementType::Green, 2, 0, true});
    // Ice ends at 1 - 1.5 = -0.5 and goes, while Green has 0.5 left and keeps the state held.
    p.ProcessEffects(1.5f);
    EXPECT_TRUE(p.ImmobilizationState.Value());
    p.ProcessEffects(1);
    EXPECT_FALSE(p.ImmobilizationState.Value());
    // "held" appears once for two immobilising effects, and the state changes before the notice of
    // the effect that caused it, both on adding and on removing.
    EXPECT_EQ(r.log, (std::vector<std::string>{"free", "held", "+14:1.00", "+10:2.00", "-14:-0.5", "free",
                                               "-10:-0.5"}));
}

TEST(EffectsProcessor, RemovalsGoLastToFirstWithTheirNotices) {
    EffectsProcessor p;
    Recorder r(p);
    p.ApplyEffect({ElementType::Water, 1, 0, false});
    p.ApplyEffect({ElementType::Fire, 1, 0, true});
    p.ApplyEffect({ElementType::Air, 1, 0, false});
    p.RemoveEffectOfElement(ElementType::Dark);  // not held: nothing
    p.RemoveEffectOfElement(ElementType::Water);
    EXPECT_FALSE(p.HasEffect(ElementType::Water));
    p.RemoveAllEffects();
    EXPECT_TRUE(p.Effects().empty());
    EXPECT_FALSE(p.ImmobilizationState.Value());
    // Air goes before Fire, the reverse of their application. "free" comes only with Fire, the one
    // immobilising effect, and durations are still 1.00 because no time was processed.
    EXPECT_EQ(r.log, (std::vector<std::string>{"free", "+1:1.00", "held", "+3:1.00", "+6:1.00", "-1:1.00",
                                               "-6:1.00", "free", "-3:1.00"}));
}

}  // namespace
