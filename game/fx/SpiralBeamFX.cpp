/*
 * Passes the end to the base beam, then resizes the helix if needed.
 */
#include "game/fx/SpiralBeamFX.h"

#include <cmath>

namespace FX {

void SpiralBeamFX::SetEnd(Engine::Vector3 pos) {
    BeamFX::SetEnd(pos);
    if (!StartPoint()) return;
    float length = (pos - StartPoint()->position()).magnitude();
    // Compares with the last drawn length, so small changes add up: at 0.25, 5 to 5.2 waits, 5.3
    // redraws.
    if (std::fabs(_lastLength - length) <= _distanceError) return;
    _lastLength = length;
    if (_spiralLine) _spiralLine->SetLength(length);
}

}  // namespace FX
