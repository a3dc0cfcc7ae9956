/*
 * Keeps a line's two points on the beam's ends and, each frame, updates the texture scale and
 * offset in _scaleOffset before applying them.
 */
#include "game/fx/StraightBeamFX.h"

#include "engine/core/Clock.h"
#include "game/fx/TextureScroll.h"

namespace FX {

void StraightBeamFX::Awake() {
    if (!_line) return;
    // SetStart and SetEnd write their points only once the line has two.
    _line->SetPositionCount(2);
    if (_updateScale || _updateOffset) _scaleOffset = TextureScroll::InitialScaleOffset(*_line);
}

void StraightBeamFX::SetStart(Engine::Vector3 pos) {
    BeamFX::SetStart(pos);
    if (_line && _line->positionCount() >= 2) _line->SetPosition(0, pos);
}

void StraightBeamFX::SetEnd(Engine::Vector3 pos) {
    BeamFX::SetEnd(pos);
    // The line reaches the requested point; only the end transform stops short of it.
    if (_line && _line->positionCount() >= 2) _line->SetPosition(1, pos);
}

void StraightBeamFX::Update() {
    if (!(_updateScale || _updateOffset) || !_line) return;
    // Measured between the transforms, so it can be shorter than the drawn line: 6 units at a
    // length scale of 2 give 3 repeats.
    if (_updateScale && _textureLengthScale > 0 && StartPoint() && EndPoint())
        _scaleOffset.x =
            (StartPoint()->position() - EndPoint()->position()).magnitude() / _textureLengthScale;
    if (_updateOffset) _scaleOffset.z -= _textureScrollSpeed * Engine::Clock::Main().deltaTime();
    TextureScroll::Apply(*_line, _properties, _scaleOffset);
}

}  // namespace FX
