#pragma once
// ContinueStage: a result stage that the player leaves with its continue button.

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/ScreenStage.h"

namespace UI::Screens {

class ContinueStage final : public ScreenStage {
public:
    ContinueStage() = default;
    std::string TypeName() const override { return "ContinueStage"; }

    template <class V>
    void Reflect(V& v) {
        v("_continueBtn", _continueBtn, {.required = true});
    }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Button> _continueBtn;
};

}  // namespace UI::Screens
