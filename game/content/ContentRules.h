#pragma once
// The checks a pack must pass beyond the shape of each file: what makes a level unplayable, and
// what the catalogue needs. Each problem names its file and JSON path.
//
// Levels: at least two spline points, no two consecutive points at one place; at least two control
// points, the first spline point being one (the run starts there without travelling) and the last
// being the finish; unique control point names; control point content active in its template (only
// active content is collected when a level starts); per-instance overrides that fit their template;
// every control point before the finish holding an enemy and the finish holding none (checked once
// a component type tagged "enemy" is registered); content far below the path is a warning.
// Catalogue: a persistent scene, one location order and one game settings asset; scene names unique across
// levels; a level in no location, or in the catalogue twice, is a warning.

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"

namespace Content {

void AddContentRules(Engine::Assets::AssetTypes& types, const Engine::Assets::ComponentTypes& components);

}  // namespace Content
