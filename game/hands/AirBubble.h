#pragma once
// AirBubble: the pooled bubble an air hand wraps around a weakened enemy. It follows the body's
// middle spine every physics step while the enemy floats away, and goes back to its pool only with
// the level's clean-up.

#include <memory>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "game/frame/Pooling/IGenericPoolElement.h"
#include "game/frame/UpdateContracts.h"
#include "game/fx/SoundEventAsset.h"

namespace Enemies {
class Enemy;
class EnemyBody;
}  // namespace Enemies

namespace Hands {

class AirBubble final : public Pooling::IGenericPoolElement, public UpdateSys::IFixedUpdatable {
public:
    AirBubble() = default;
    SPELLRAIL_CLONABLE(AirBubble)
    std::string TypeName() const override { return "AirBubble"; }

    // Follows `enemy`'s body from now on, with the bubble sound.
    void Wrap(Enemies::Enemy& enemy);

    bool IsAvailable() const override { return true; }
    void Commission() override;
    void Decommission() override;
    void OnSystemFixedUpdate(float deltaTime) override;

    Enemies::EnemyBody* EnemyBody() const { return _run.enemyBody.get(); }

    template <class V>
    void Reflect(V& v) {
        v("_centerOffset", _centerOffset);
        v("_sound", _sound);
    }

protected:
    void OnDisable() override { StopFollowing(); }

private:
    void Follow();
    void StopFollowing();

    Engine::Vector3 _centerOffset{0, 0.5f, 0};  // only y is used: how far below the spine's centre
    std::shared_ptr<Audio::AudioEvent> _sound;
    // What a bubble in use follows; a copy starts idle.
    struct RunState {
        Engine::Ref<Enemies::EnemyBody> enemyBody;
        bool following = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
