#pragma once
// RectMask2D: clips everything below its object to its rectangle, both for the pointer (nothing
// outside it can be hit) and for drawing (the front end cuts overlay graphics at its edges; a
// world-space canvas is drawn uncut). Scroll views put one on their viewport. A disabled mask clips
// nothing.

#include <optional>

#include "engine/assets/RemapFields.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Camera;
class GameObject;

class RectMask2D final : public Behaviour {
public:
    RectMask2D() = default;
    SPELLRAIL_CLONABLE(RectMask2D)
    std::string TypeName() const override { return "RectMask2D"; }

    // Whether `screenPoint` (cast with `eventCamera`, null for an overlay canvas) lies inside every
    // enabled mask at or above `object`.
    static bool PassesMasks(const GameObject* object, Vector2 screenPoint, const Camera* eventCamera);
    // The part of the world's x-y plane an overlay graphic on `object` may draw in: the intersection
    // of the world bounds of the enabled masks at or above it; none when no mask clips it. (Overlay
    // world units are screen pixels.)
    static std::optional<Rect> OverlayClipRect(const GameObject* object);

    template <class V>
    void Reflect(V&) {}
};

}  // namespace Engine
