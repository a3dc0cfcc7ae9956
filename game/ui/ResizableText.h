#pragma once
// ResizableText: a label whose rectangle is as wide as its text: `_symbolLength` units per
// character (the height stays).

#include <string>

#include "engine/assets/RemapFields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace UI {

class ResizableText final : public Engine::Behaviour {
public:
    ResizableText() = default;
    std::string TypeName() const override { return "ResizableText"; }
    SPELLRAIL_CLONABLE(ResizableText)

    // Characters are counted as code points of the UTF-8 text, not bytes.
    void SetText(std::string text);

    template <class V>
    void Reflect(V& v) {
        v("_text", _text);
        v("_symbolLength", _symbolLength);
        v("_rectTransform", _rectTransform);
    }

private:
    Engine::Ref<Engine::Text> _text;
    float _symbolLength = 20;
    Engine::Ref<Engine::RectTransform> _rectTransform;
};

}  // namespace UI
