#pragma once
// KnifeTutorial: the first time a player starts a level with the knife hand equipped, a marker points
// at the head of the nearest living enemy of the current stop until the first tap anywhere, which
// passes the tutorial for good. A level that ends first hides it without passing it.

#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/frame/UpdateContracts.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/HandConfig.h"
#include "game/ui/TrackTargetUI.h"

namespace Enemies {
class Enemy;
}
namespace Levels {
class LevelManager;
}
namespace Player {
class PlayerController;
}

namespace Tutorials {

class KnifeTutorial final : public Engine::Behaviour, public UpdateSys::IUpdatable {
public:
    KnifeTutorial() = default;
    SPELLRAIL_CLONABLE(KnifeTutorial)
    std::string TypeName() const override { return "KnifeTutorial"; }

    // Shows the marker when the knife is unlocked, on a hand and its tutorial not passed yet.
    void ShowIfNeeded();
    void Hide();
    // The first tap: hidden and passed for good.
    void OnPlayerClicked(Engine::Vector2 point);
    // The current stop's living enemy nearest to the rig (measured to its head), or null.
    Enemies::Enemy* FindNearestEnemy() const;
    void OnSystemUpdate(float deltaTime) override;

    bool IsShown() const { return _run.shown; }

    template <class V>
    void Reflect(V& v) {
        v("_trackTargetUI", _trackTargetUI, {.nonEmpty = true});
        v("_input", _input, {.nonEmpty = true});
        v("_knifeHandConfig", _knifeHandConfig, {.nonEmpty = true});
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<UI::TrackTargetUI> _trackTargetUI;
    Engine::Ref<UI::Control::FullScreenInput> _input;
    Engine::Assets::AssetRef<Data::Hands::HandConfig> _knifeHandConfig;

    struct RunState {
        Engine::CompositeDisposable inputEvents;
        Engine::Ref<Levels::LevelManager> levelManager;
        Engine::Ref<Player::PlayerController> rig;
        bool shown = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tutorials
