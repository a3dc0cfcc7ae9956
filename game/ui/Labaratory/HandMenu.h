#pragma once
// One side's hand menu: its tabs, of which one is shown at a time, the first each time the menu is
// enabled. The new-hand markers follow the hand signals.

#include <string>
#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/ui/Labaratory/HandTab.h"

namespace UI::Labaratory {

class HandMenu final : public Engine::Behaviour {
public:
    HandMenu() = default;
    std::string TypeName() const override { return "HandMenu"; }
    SPELLRAIL_CLONABLE(HandMenu)

    HandType Type() const { return _type; }
    const std::vector<Engine::Ref<HandTab>>& Tabs() const { return _tabs; }
    HandTab* CurrentTab() const { return _run._currentTab.get(); }
    void ReviseIndicatorsStates();

    template <class V>
    void Reflect(V& v) {
        // Its data key is "handType": "type" names the component in a template.
        v("_handType", _type);
        v("_tabs", _tabs);
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnTabActivated(HandTab* tab);

    HandType _type = HandType::Left;
    std::vector<Engine::Ref<HandTab>> _tabs;

    struct RunState {
        Engine::Ref<HandTab> _currentTab;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace UI::Labaratory
