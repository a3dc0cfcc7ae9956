#pragma once
// LabVisit: the built-in player's use of the labs. Back in the lobby after a win, when the craft
// lab's button says a new hand can be crafted, it opens the craft lab, picks the two hands of the
// first recipe (in the recipe list's order) that makes a hand it lacks, merges them (the free merge,
// else through the video) and closes the lab. When the new hand plays (the rig carries it) and is one
// it fights well with (a held beam or thrown boulders), it then opens the hand lab and puts it on the
// right hand, keeping the left hand it had (the water beam). When the lab's tutorial walks it
// through the lab first, it taps each tile the tutorial marks, then sets both sides as it wanted.
// Like the rest of the player it only taps what the screen shows.

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace Data::Hands {
class HandConfig;
}
namespace UI::CraftLabaratory {
class CraftLabUI;
class CraftLabButton;
}  // namespace UI::CraftLabaratory
namespace UI::Labaratory {
class LabUI;
class LabButton;
}  // namespace UI::Labaratory
namespace Tutorials {
class LabTutorial;
}

namespace Autoplay {

class LabVisit {
public:
    // A level was won: the next lobby may craft.
    void OnWin() { _afterWin = true; }
    // With the lobby up and its level loaded: the lab button to tap now, if any.
    bool LobbyTarget(Engine::Vector2& point);
    // True while a lab is shown; `wantsTap` and `point` say what to tap now (nothing while a tile
    // flies or a video plays).
    bool LabShown(bool& wantsTap, Engine::Vector2& point);
    // Hands crafted so far.
    int crafted() const { return _crafted; }

private:
    enum class Step { Idle, Craft, Equip };
    void Find();
    bool CraftTarget(UI::CraftLabaratory::CraftLabUI& lab, Engine::Vector2& point);
    bool EquipTarget(UI::Labaratory::LabUI& lab, Engine::Vector2& point);

    Engine::Ref<UI::CraftLabaratory::CraftLabUI> _craftLab;
    Engine::Ref<UI::CraftLabaratory::CraftLabButton> _craftButton;
    Engine::Ref<UI::Labaratory::LabUI> _lab;
    Engine::Ref<UI::Labaratory::LabButton> _labButton;
    Engine::Ref<Tutorials::LabTutorial> _labTutorial;
    bool _afterWin = false;
    Step _step = Step::Idle;
    std::string _first, _second, _result;  // the recipe being crafted, then the hand to put on
    std::string _keptLeft;                 // the left hand when the crafted hand was decided on
    const Data::Hands::HandConfig* _resultHand = nullptr;
    int _crafted = 0;
    bool _craftShot = false, _labShot = false;
};

}  // namespace Autoplay
