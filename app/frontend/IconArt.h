#pragma once
// The interface's icons, drawn in code: each sprite name the pack gives an image ("hands/water",
// "powers/fire", "spells/meteor", "locations/docks", "ui/hand") is a short list of flat shapes in a unit
// square (y up), painted in order. Hand icons are a light hand that an image's colour tints (skins), with the
// power's emblem on a dark badge on the palm; spell icons are light for the spell's colour to tint; power and
// location icons carry their own colours.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Frontend {

struct IconShape {
    enum class Kind : uint8_t {
        Disc,     // points[0] the centre, `radius`
        Arc,      // a round-ended line along the circle around points[0] of `radius`, `width` wide,
                  // turning counter-clockwise from `from` to `to` degrees (0: +x)
        Capsule,  // a line from points[0] to points[1], `radius` around it
        Polygon,  // the corners in order (any simple polygon)
    };
    Kind kind = Kind::Disc;
    Engine::Color color;
    std::vector<Engine::Vector2> points;
    float radius = 0, width = 0;
    float from = 0, to = 360;
};

// The shapes of `sprite`, or null when there is no art of that name.
const std::vector<IconShape>* FindIconArt(std::string_view sprite);
// Every sprite name that has art, in name order.
std::vector<std::string_view> IconArtNames();

}  // namespace Frontend
