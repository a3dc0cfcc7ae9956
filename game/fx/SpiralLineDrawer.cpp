#include "game/fx/SpiralLineDrawer.h"

#include <cmath>
#include <cstdlib>

namespace FX {

using Engine::Vector3;

namespace {
// The pair (a, b) turned by `angle`.
void Turn(float& a, float& b, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    float na = a * c - b * s;
    float nb = b * c + a * s;
    a = na;
    b = nb;
}
}  // namespace

Vector3 SpiralLineDrawer::RotateAroundX(Vector3 p, float angle) {
    Turn(p.y, p.z, angle);
    return p;
}
Vector3 SpiralLineDrawer::RotateAroundY(Vector3 p, float angle) {
    Turn(p.x, p.z, angle);
    return p;
}
Vector3 SpiralLineDrawer::RotateAroundZ(Vector3 p, float angle) {
    Turn(p.x, p.y, angle);
    return p;
}

void SpiralLineDrawer::SetLength(float length) {
    _lenght = length;
    Draw();
}

void SpiralLineDrawer::Draw() {
    if (!_line) return;
    // A step of 0 or less, or a length that is not a number, has no point count.
    float ratio = _step > 0 ? _lenght / _step : 0.0f;
    if (!std::isfinite(ratio) || std::fabs(ratio) > 1e6f) ratio = 0;
    long n = std::lrint(ratio);  // halves to the even neighbour in the default rounding mode
    int count = static_cast<int>(std::labs(n));
    _line->SetPositionCount(count);
    if (count == 0) return;
    float angle = _angleStep * Engine::Mathf::Deg2Rad;
    int axis = static_cast<int>(_direction);
    Vector3 p;
    // The first of the two other coordinates starts at the radius.
    p[axis == 0 ? 1 : 0] = _radius;
    for (int i = 0; i < count; ++i) {
        p[axis] = static_cast<float>(i) * _step;
        _line->SetPosition(i, p);
        switch (_direction) {
            case Direction::X:
                p = RotateAroundX(p, angle);
                break;
            case Direction::Y:
                p = RotateAroundY(p, angle);
                break;
            case Direction::Z:
                p = RotateAroundZ(p, angle);
                break;
        }
    }
}

}  // namespace FX
