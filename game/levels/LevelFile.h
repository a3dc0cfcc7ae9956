#pragma once
// A level file of the content pack: the level's catalogue data (LevelData) and the layout of its
// scene, from which the level scene is built. Format (keys as in content/README.md):
//
//   {"type": "LevelData", "id": "L1-1", "sceneName": "L1-1", "completionReward": 50,
//    "skybox": "material:sky.day", "levelAmbientSFX": ["ambient:outskirts.wind"],
//    "scene": {
//      "levelManager": {"continueDelay": 0.75, "startLevelDelay": 0.1},
//      "spline": {"interpolation": "catmullRom", "points": [
//          {"position": [0, 1.7, 0], "controlPoint": {"name": "start", "allowToDisableContent": true,
//                                                      "content": [{"prefab": "prefab:x", "at": [0, 0,
//                                                      9]}]}},
//          {"position": [0, 1.7, 8]},
//          {"position": [0, 1.7, 16], "controlPoint": {"name": "finish"}}]},
//      "objects": [{"prefab": "prefab:y", "at": [3, 0, 4]}]}}
//
// A control point's content is placed in the point's ground frame: origin below the point on the
// ground (height 0), +z along the path's horizontal heading there, +x to the right, +y up; `yaw` in
// degrees turns an object about +y (180 faces the rig). `"world": true` places in world coordinates.
// Scene objects outside control points are placed in world coordinates.

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataValue.h"
#include "engine/assets/Template.h"
#include "engine/spline/SplinePath.h"
#include "game/levels/LevelData.h"

namespace Levels {

// One template instance placed in a level.
struct Placement {
    Engine::Assets::AssetRef<Engine::Assets::Template> prefab;
    std::string name;  // empty: the template's name
    Engine::Vector3 at;
    float yaw = 0;                  // degrees about +y
    bool world = false;             // world coordinates instead of the owner's frame
    Engine::Assets::DataValue set;  // per-instance field overrides {"ComponentType": {fields}}

    template <class V>
    void Reflect(V& v) {
        v("prefab", prefab, {.required = true, .nonEmpty = true});
        v("name", name);
        v("at", at);
        v("yaw", yaw);
        v("world", world);
        v("set", set);
    }
};

// The designer fields of the level's LevelManager.
struct LevelManagerSettings {
    float _continueDelay = 0;  // s between a passed point and rolling on; no default: must be set
    float _startLevelDelay = 0.1f;

    template <class V>
    void Reflect(V& v) {
        v("_continueDelay", _continueDelay, {.required = true, .min = 0});
        v("_startLevelDelay", _startLevelDelay, {.min = 0});
    }
};

// A spline point that is a control point of the level, with its designer fields and content.
struct ControlPointSettings {
    std::string name;
    bool _allowToDisableContent = false;
    std::vector<Placement> content;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("_allowToDisableContent", _allowToDisableContent);
        v("content", content);
    }
};

struct SplinePointData {
    Engine::Vector3 position;
    std::optional<ControlPointSettings> controlPoint;

    template <class V>
    void Reflect(V& v) {
        v("position", position, {.required = true});
        v("controlPoint", controlPoint);
    }
};

struct SplineData {
    Engine::SplinePath::Interpolation interpolation = Engine::SplinePath::Interpolation::CatmullRom;
    std::vector<SplinePointData> points;

    template <class V>
    void Reflect(V& v) {
        v("interpolation", interpolation);
        v("points", points, {.required = true});
    }
};

struct LevelSceneData {
    LevelManagerSettings levelManager;
    SplineData spline;
    std::vector<Placement> objects;

    template <class V>
    void Reflect(V& v) {
        v("levelManager", levelManager, {.required = true});
        v("spline", spline, {.required = true});
        v("objects", objects);
    }
};

// The asset a level file loads into: the catalogue's LevelData plus its scene layout.
class LevelFile final : public Data::Levels::LevelData {
public:
    const LevelSceneData& scene() const { return _scene; }

    template <class V>
    void Reflect(V& v) {
        LevelData::Reflect(v);
        v("scene", _scene, {.required = true});
    }

private:
    LevelSceneData _scene;
};

}  // namespace Levels
