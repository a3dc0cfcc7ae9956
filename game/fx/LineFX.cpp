/*
 * Scrolls a line's texture by lowering one offset value each frame.
 */
#include "game/fx/LineFX.h"

#include "engine/core/Clock.h"
#include "game/fx/TextureScroll.h"

namespace FX {

void LineFX::Awake() {
    if (_line) _scaleOffset = TextureScroll::InitialScaleOffset(*_line);
}

void LineFX::Update() {
    if (!_line || !_updateOffset) return;
    // At speed 5, a frame of 0.02 s lowers z by 0.1.
    _scaleOffset.z -= _textureScrollSpeed * Engine::Clock::Main().deltaTime();
    TextureScroll::Apply(*_line, _properties, _scaleOffset);
}

}  // namespace FX
