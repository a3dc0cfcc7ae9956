#pragma once
// LabTutorial: the first time the hand lab opens with every target hand owned, it walks the player
// through choosing a hand on each side. It scrolls the left tab to a target hand and marks its tile;
// any change of the left hand then does the same for the right tab, and any change of the right hand
// closes it. Passed from the first change on, so a tutorial left halfway does not come back. While it
// runs the tabs cannot be scrolled by hand, and a blocker takes every touch during each scroll.

#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/hands/HandConfig.h"
#include "game/ui/Labaratory/HandTab.h"
#include "game/ui/Labaratory/LabUI.h"
#include "game/ui/TrackTargetUI.h"

namespace Tutorials {

class LabTutorial final : public Engine::Behaviour {
public:
    LabTutorial() = default;
    SPELLRAIL_CLONABLE(LabTutorial)
    std::string TypeName() const override { return "LabTutorial"; }

    // Shows or hides the tutorial; the tabs scroll by hand only while it is hidden.
    void Toggle(bool state);
    // Every target hand is owned (true for no targets).
    bool CanBeShowed() const;
    // Shows the blocker and starts the walk-through.
    void Play();
    void OnLeftHandChanged(const std::string& id);
    void OnRightHandChanged(const std::string& id);

    const std::string& LeftTargetHandId() const { return _run._leftTargetHandId; }
    const std::string& RightTargetHandId() const { return _run._rightTargetHandId; }
    // Built in code (tools, tests).
    void SetTargetHands(const std::vector<const Data::Hands::HandConfig*>& hands);
    // The tile the marker points at, or null.
    UI::Labaratory::HandItem* MarkedItem() const { return _run._marked.get(); }

    template <class V>
    void Reflect(V& v) {
        v("_handItemTrackUI", _handItemTrackUI, {.nonEmpty = true});
        v("_leftTab", _leftTab, {.nonEmpty = true});
        v("_rightTab", _rightTab, {.nonEmpty = true});
        v("_targetHands", _targetHands, {.nonEmpty = true});
        v("_scrollDuration", _scrollDuration, {.min = 0});
        v("_inputBlocker", _inputBlocker, {.nonEmpty = true});
        v("_lab", _lab);
    }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // The lab opened or closed: a first visit with every target owned starts the walk-through.
    void OnLabToggled(bool open);
    Engine::Routine PlayRoutine();
    // The first target hand on neither side (`other`: the other side's hand; `own`: this side's,
    // whose tile is selected and cannot be tapped), or empty.
    std::string FirstTargetOtherThan(const std::string& other, const std::string& own) const;
    void Introduce(UI::Labaratory::HandType side);
    void ShowMarker(UI::Labaratory::HandItem* item);
    void Close();

    Engine::Ref<UI::TrackTargetUI> _handItemTrackUI;
    Engine::Ref<UI::Labaratory::HandTab> _leftTab, _rightTab;
    std::vector<Engine::Assets::AssetRef<Data::Hands::HandConfig>> _targetHands;
    float _scrollDuration = 0.5f;
    Engine::Ref<Engine::GameObject> _inputBlocker;
    // The lab whose side menu is brought up as its side is introduced (one side shows at a time).
    Engine::Ref<UI::Labaratory::LabUI> _lab;

    struct RunState {
        Engine::CompositeDisposable _disposalbes;
        std::string _leftTargetHandId, _rightTargetHandId;
        Engine::Ref<UI::Labaratory::HandItem> _marked;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tutorials
