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
#include <type_traits>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataValue.h"
#include "engine/assets/Template.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePath.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"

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

// The designer fields of a component the level builder adds, as a level file writes them: checked
// against the component's own fields (its Reflect) as the file loads, read into the component as the
// level is built. Node references ("@...") have no template to resolve in here and are refused;
// asset references would not resolve at build time either, so T's fields are plain values.
template <class T>
class ComponentFields {
public:
    // Checks the fields with the reader of the object they are written in (which may hold other
    // keys, read by the caller's own Reflect on the same reader).
    void Check(Engine::Assets::DataReader& reader) {
        Engine::Assets::ReadContext& ctx = reader.context();
        bool wasScratch = ctx.scratch();
        ctx.SetScratch(true);
        T scratch;
        scratch.Reflect(reader);
        ctx.SetScratch(wasScratch);
        _data = reader.object();
    }
    // Reads the fields into `component`; they were checked when the file loaded.
    void ApplyTo(T& component) const {
        Engine::Assets::ContentErrors errors;
        Engine::Assets::ReadContext ctx(errors);
        Engine::Assets::DataReader reader(_data, ctx, component.TypeName());
        component.Reflect(reader);
    }

private:
    Engine::Assets::DataValue _data;
};

// A value that is only the component's fields ({"continueDelay": 0.75}).
template <class T>
bool ReadValue(const Engine::Assets::DataValue& v, ComponentFields<T>& out,
               Engine::Assets::ReadContext& ctx) {
    if (!v.IsObject()) {
        ctx.Error(v, "expected an object (" + T().TypeName() + "), got " + v.Describe());
        return false;
    }
    Engine::Assets::DataReader reader(v, ctx, T().TypeName());
    out.Check(reader);
    reader.Finish();
    return reader.ok();
}

// A spline point that is a control point of the level: its name and content beside the
// ControlPoint's own designer fields.
struct ControlPointSettings {
    std::string name;
    std::vector<Placement> content;
    ComponentFields<ControlPoint> fields;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("content", content);
        if constexpr (std::is_same_v<V, Engine::Assets::DataReader>) fields.Check(v);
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
    ComponentFields<LevelManager> levelManager;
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
