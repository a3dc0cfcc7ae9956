#include "game/ui/ResizableText.h"

#include <algorithm>

namespace UI {

void ResizableText::SetText(std::string text) {
    // Every byte that does not continue a multi-byte sequence starts a character.
    auto characters = std::count_if(text.begin(), text.end(),
                                    [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    if (_text) _text->SetText(std::move(text));
    if (_rectTransform)
        _rectTransform->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                                  _symbolLength * static_cast<float>(characters));
}

}  // namespace UI
