/*
 * Turns the plain data of a level file into a tree of game objects. BuildLevelScene makes the path
 * first and the content second, since GroundFrameAt reads a heading from the finished spline, and
 * Place then instantiates each prefab under its parent. RegisterLevelScenes wraps this in a
 * callback per level, so nothing is built until the scene manager loads that scene.
 */
#include "game/levels/LevelScene.h"

#include "engine/scene/World.h"

namespace Levels {

using namespace Engine;

// Drops the point to the ground and flattens its heading. A point at (3, 2, 5) with heading (0.6,
// 0.8, 0) gives position (3, 0, 5) and, once y is cleared and the rest normalized, heading (1, 0,
// 0).
void GroundFrameAt(const Spline& spline, int pointIndex, Vector3& position, Quaternion& rotation) {
    GameObject* point = spline.GetPoint(pointIndex);
    Vector3 at = point->transform()->position();
    position = {at.x, 0.0f, at.z};
    Vector3 heading = spline.DirectionAt(spline.ParameterOf(point));
    heading.y = 0;
    heading = heading.normalized();
    // Where the path runs straight up or down no horizontal part is left to look along, so forward
    // is used.
    rotation = Quaternion::LookRotation(heading.sqrMagnitude() > 0 ? heading : Vector3::forward());
}

namespace {
// A placement without a prefab is skipped, and an empty name keeps the one the template gave. The
// position is read in world or parent space as the flag says; the rotation is yaw only.
void Place(const Placement& p, Transform* parent, bool world) {
    const Assets::Template* t = p.prefab.get();
    if (!t) return;
    GameObject* go = t->Build(parent, p.set);
    if (!p.name.empty()) go->SetName(p.name);
    Quaternion turn = Quaternion::Euler(0, p.yaw, 0);
    if (world)
        go->transform()->SetPositionAndRotation(p.at, turn);
    else
        go->transform()->SetLocalPositionAndRotation(p.at, turn);
}
}  // namespace

BuiltLevel BuildLevelScene(const LevelFile& level) {
    ObjectTreeBuild build;
    BuiltLevel built;
    const LevelSceneData& scene = level.scene();
    built.root = GameObject::Create("Level");
    GameObject* path = GameObject::Create("Path", built.root->transform());
    built.spline = path->AddComponent<Spline>();
    built.spline->SetInterpolation(scene.spline.interpolation);
    const auto& points = scene.spline.points;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& cp = points[i].controlPoint;
        std::string name = cp && !cp->name.empty() ? cp->name : "Point" + std::to_string(i);
        GameObject* point = GameObject::Create(name, path->transform());
        point->transform()->SetLocalPosition(points[i].position);
    }
    // A second pass, because the heading at a point depends on its neighbours, which must all
    // exist by then.
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i].controlPoint) continue;
        GameObject* point = built.spline->GetPoint(static_cast<int>(i));
        GameObject* content = GameObject::Create("Content", point->transform());
        Vector3 at;
        Quaternion facing;
        GroundFrameAt(*built.spline, static_cast<int>(i), at, facing);
        // Set in world space: Content is a child of the raised point, and a local position would
        // carry the point's height along.
        content->transform()->SetPositionAndRotation(at, facing);
        for (auto& p : points[i].controlPoint->content) Place(p, content->transform(), p.world);
        // The settings pointer refers into the level file, which must outlive the returned
        // BuiltLevel.
        built.controlPoints.push_back({point, content, &*points[i].controlPoint});
    }
    GameObject* objects = GameObject::Create("Objects", built.root->transform());
    for (auto& p : scene.objects) Place(p, objects->transform(), true);
    return built;
}

void RegisterLevelScenes(SceneManager& scenes, const Assets::AssetDatabase& pack, LevelSceneHook hook) {
    for (const LevelFile* level : pack.All<LevelFile>())
        scenes.Register(level->SceneName(), [level, hook](Scene&) {
            ObjectTreeBuild build;  // the hook's components awake with the level's
            BuiltLevel built = BuildLevelScene(*level);
            if (hook) hook(built, *level);
        });
}

}  // namespace Levels
