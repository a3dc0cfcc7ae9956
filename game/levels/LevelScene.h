#pragma once
// Builds a level's scene objects from its level file:
//   Level                       root
//     Path                      Spline; its children are the spline points, in path order
//       <point name>            one per point ("Point<i>" unless it is a named control point)
//         Content               a control point's content root, in the point's ground frame
//           <instances>
//     Objects                   the level's other placed objects, in world coordinates
// The level's own components (manager, control points) attach to what this returns.

#include <functional>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/Spline.h"
#include "game/levels/LevelFile.h"

namespace Levels {

struct BuiltLevel {
    Engine::GameObject* root = nullptr;
    Engine::Spline* spline = nullptr;
    struct ControlPoint {
        Engine::GameObject* point;    // the spline point object
        Engine::GameObject* content;  // its content root
        const ControlPointSettings* settings;
    };
    std::vector<ControlPoint> controlPoints;  // in path order
};

// Builds under the active scene's root, inside one ObjectTreeBuild (Awakes run when it is complete).
BuiltLevel BuildLevelScene(const LevelFile& level);

// What the level run adds to a built level (its manager and control points), inside the same build.
using LevelSceneHook = std::function<void(const BuiltLevel& built, const LevelFile& level)>;

// Registers every level of the pack with the scene manager under its scene name; loading that scene
// builds the level, then runs `hook` on it. The pack must outlive the registrations.
void RegisterLevelScenes(Engine::SceneManager& scenes, const Engine::Assets::AssetDatabase& pack,
                         LevelSceneHook hook = {});

// The ground frame of a control point: below the point at height 0, facing the path's horizontal
// heading there.
void GroundFrameAt(const Engine::Spline& spline, int pointIndex, Engine::Vector3& position,
                   Engine::Quaternion& rotation);

}  // namespace Levels
