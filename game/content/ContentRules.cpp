/*
 * Looks through a loaded pack for problems that no single value shows and adds them to a shared
 * error list. AddContentRules registers two rules: one runs a LevelCheck over each level file, the
 * other checks the catalogue of locations and levels. LevelCheck first tests the spline points,
 * then gathers the control points and tests their content against the path and the level's ground
 * boxes. Null prefabs and locations are skipped, because dangling references have been reported
 * before these rules run.
 */
#include "game/content/ContentRules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/PackManifest.h"
#include "engine/scene/Layers.h"
#include "engine/spline/SplinePath.h"

#include "game/enemies/EnemiesContent.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LocationConfig.h"
#include "game/profile/GameSettingsConfig.h"

namespace Content {

using namespace Engine;
using namespace Engine::Assets;
using Data::Levels::LevelData;
using Data::Levels::LocationConfig;
using Data::Levels::LocationOrderConfig;
using namespace Levels;

namespace {

// Looks at the node's own components, then goes down through its children, and stops at the first
// match. A tagged component on a nested child therefore counts as much as one on the root.
bool HasTaggedComponent(const TemplateNode& node, const char* tag) {
    for (auto& part : node.components)
        if (part.type->HasTag(tag)) return true;
    for (auto& child : node.children)
        if (HasTaggedComponent(child, tag)) return true;
    return false;
}

// The top of a ground box of a level, in world coordinates.
struct GroundTop {
    // The four X and Z values bound the box as seen from above; y is the height of its top face.
    float minX, maxX, minZ, maxZ, y;
};

// How far below an enemy's root bone (about 0.9 above its feet) a black hole looks for ground.
constexpr float kHoleRayReach = 5.0f, kRootBoneHeight = 0.9f;

// The level objects on the Ground layer with a box collider (a level's `set` may resize it).
std::vector<GroundTop> GroundTops(const std::vector<Placement>& objects) {
    // Only colliders on a template's root are read, and only if the root itself is on the Ground
    // layer; boxes on child nodes give no top. If the layer number is negative the list stays
    // empty, and each enemy checked against it then draws a warning.
    std::vector<GroundTop> tops;
    const int ground = Layers::NameToLayer("Ground");
    // Reading problems go to a throwaway list, so this helper reports nothing itself;
    // CheckPlacements checks the overrides with the real list.
    ContentErrors ignored;
    ReadContext ctx(ignored, nullptr);
    for (const Placement& p : objects) {
        const Template* t = p.prefab.get();
        if (!t || ground < 0 || t->root().layer != ground) continue;
        for (const auto& part : t->root().components) {
            if (!part.type || part.type->typeName != "BoxCollider") continue;
            // A size missing from the data counts as 1 on each axis. The placement's own size is
            // read last, so it wins over the template's.
            Vector3 size = Vector3::one(), center;
            if (part.data.Member("size").present()) ReadValue(part.data.Member("size"), size, ctx);
            if (part.data.Member("center").present()) ReadValue(part.data.Member("center"), center, ctx);
            DataValue resized = p.set.present() ? p.set.Member("BoxCollider").Member("size") : DataValue();
            if (resized.present()) ReadValue(resized, size, ctx);
            Vector3 scale = t->root().scale;
            // A size of 4 by 1 by 2 with a scale of 2 gives half extents of 4, 1 and 2.
            Vector3 half = Vector3::Scale(size, scale) * 0.5f;
            Quaternion turn = Quaternion::Euler(0, p.yaw, 0);
            Vector3 mid = p.at + turn * Vector3::Scale(center, scale);
            // The box's corners turned with the object, as an upright box seen from above.
            Vector3 a = turn * Vector3(half.x, 0, half.z), b = turn * Vector3(half.x, 0, -half.z);
            // Two corners are enough, since the other two are their opposites and have the same
            // absolute values. Half extents of 4 in x and 2 in z under a yaw of 90 degrees give a
            // dx of 2 and a dz of 4.
            float dx = std::max(std::fabs(a.x), std::fabs(b.x)),
                  dz = std::max(std::fabs(a.z), std::fabs(b.z));
            tops.push_back({mid.x - dx, mid.x + dx, mid.z - dz, mid.z + dz, mid.y + half.y});
        }
    }
    return tops;
}

// Checks one level. It holds references to what it is given, so it must run while those objects
// live; AddContentRules builds one per level and runs it at once.
struct LevelCheck {
    const LevelFile& level;
    DataValue source;
    const ComponentTypes& components;
    ContentErrors& errors;
    const IAssetLookup& pack;

    void Error(const DataValue& at, const std::string& message) {
        errors.Error(at.file(), at.path(), message);
    }
    void Warning(const DataValue& at, const std::string& message) {
        errors.Warning(at.file(), at.path(), message);
    }

    // The JSON behind level.scene().spline.points. Run uses the same index for both lists, so they
    // must stay in step or errors would name the wrong point.
    DataValue Points() const { return source.Member("scene").Member("spline").Member("points"); }

    // Warns of an enemy with no ground within a black hole's reach below it: its hole would open
    // in the air.
    void CheckGroundBelow(const Placement& p, const DataValue& at, Vector3 framePosition, Quaternion frame,
                          const std::vector<GroundTop>& grounds) {
        // A world placement already holds world coordinates; any other is turned and moved by the
        // frame of its control point.
        Vector3 feet = p.world ? p.at : framePosition + frame * p.at;
        float root = feet.y + kRootBoneHeight;
        // The first ground that fits ends the search. With the feet at height 0 the root is at
        // 0.9, so tops from 0.9 down to -4.1 count, while a top above the root does not.
        for (const GroundTop& g : grounds)
            if (feet.x >= g.minX && feet.x <= g.maxX && feet.z >= g.minZ && feet.z <= g.maxZ && g.y <= root &&
                root - g.y <= kHoleRayReach)
                return;
        Warning(at, "no ground within 5 units below this enemy; a black hole under it would open in the air");
    }

    // Overrides and the active rule for each placement; returns how many are enemies.
    int CheckPlacements(const std::vector<Placement>& list, const DataValue& at, bool mustBeActive,
                        float pathHeight) {
        int enemies = 0;
        for (size_t j = 0; j < list.size(); ++j) {
            const Placement& p = list[j];
            DataValue v = at.At(j);
            const Template* t = p.prefab.get();
            if (!t) continue;  // reported as dangling already
            // Run asks for this only for control point content; the scene's own objects may be
            // inactive.
            if (mustBeActive && !t->root().active)
                Error(v.Member("prefab"), "\"" + p.prefab.key() +
                                              "\" is inactive in its template; control point content must be "
                                              "active when the level loads");
            if (p.set.present()) {
                ReadContext ctx(errors, &pack);
                CheckOverrides(p.set, t->root(), ctx);
            }
            // With the path at height 1, content at -2 passes, as the gap is exactly 3, and
            // content at -2.5 draws the warning. World placements are exempt.
            if (!p.world && pathHeight - p.at.y > 3.0f)
                Warning(v.Member("at"),
                        "more than 3 units below the path; an enemy there is killed when the "
                        "point activates");
            // A placement counts as one enemy however many tagged components its template holds.
            if (HasTaggedComponent(t->root(), Enemies::kEnemyTag)) ++enemies;
        }
        return enemies;
    }

    // The ground check for the enemies of control point `index`, placed in its ground frame.
    void CheckGroundsOfEnemies(const std::vector<Placement>& content, const DataValue& at, size_t index,
                               const SplinePath& path, const std::vector<GroundTop>& grounds) {
        // A single point has no direction to build a frame from; Run has already reported the
        // short spline.
        if (path.pointCount() < 2) return;
        Vector3 point = path.point(static_cast<int>(index));
        // The heading is flattened so that the frame turns about the vertical axis only and
        // content stays upright on a slope. Where the path runs straight up or down nothing is
        // left of it, so the forward direction stands in.
        Vector3 heading = path.DirectionAtDistance(path.DistanceOfPoint(static_cast<int>(index)));
        heading.y = 0;
        Quaternion frame =
            Quaternion::LookRotation(heading.sqrMagnitude() > 0 ? heading.normalized() : Vector3::forward());
        for (size_t j = 0; j < content.size(); ++j) {
            const Template* t = content[j].prefab.get();
            // The frame lies at height 0, not at the point's height, so a placement's y is a world
            // height. CheckPlacements relies on the same when it compares y with the path's
            // height.
            if (t && HasTaggedComponent(t->root(), Enemies::kEnemyTag))
                CheckGroundBelow(content[j], at.At(j).Member("at"), {point.x, 0, point.z}, frame, grounds);
        }
    }

    // Carries on after an error, so that one load shows as much as possible. Each later step must
    // therefore cope with an empty or too short list of points.
    void Run() {
        const LevelSceneData& scene = level.scene();
        const auto& points = scene.spline.points;
        DataValue pointsAt = Points();
        if (points.size() < 2)
            Error(pointsAt, "expected at least two spline points, got " + std::to_string(points.size()));
        // Only neighbours are compared, so a path may come back to an earlier place. Points less
        // than 0.001 apart count as the same.
        for (size_t i = 1; i < points.size(); ++i)
            if (Vector3::Distance(points[i].position, points[i - 1].position) < 1e-3f)
                Error(pointsAt.At(i).Member("position"),
                      "the same place as the point before; consecutive spline points must differ");

        // Spline indices of the control points, in path order. With control points at 0, 3 and 5
        // of six points it holds 0, 3 and 5, and its last entry is the finish.
        std::vector<size_t> controls;
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].controlPoint) controls.push_back(i);
        if (controls.size() < 2)
            Error(pointsAt, "expected at least two control points (the start and the finish), got " +
                                std::to_string(controls.size()));
        if (!points.empty() && !points.front().controlPoint)
            Error(pointsAt.At(0),
                  "the first spline point must be a control point: the run starts on it without "
                  "travelling");
        // A lone point is both first and last; the size test keeps it from being reported twice.
        if (points.size() > 1 && !points.back().controlPoint)
            Error(pointsAt.At(points.size() - 1),
                  "the last spline point must be a control point: the finish");

        std::map<std::string, size_t> names;
        // Without a registered enemy type the enemy counts would be 0, and each control point
        // before the finish would be reported for lacking one.
        bool checkEnemies = components.AnyHasTag(Enemies::kEnemyTag);
        std::vector<Vector3> positions;
        for (const auto& point : points) positions.push_back(point.position);
        SplinePath path(positions, scene.spline.interpolation);
        std::vector<GroundTop> grounds = GroundTops(scene.objects);
        for (size_t k = 0; k < controls.size(); ++k) {
            size_t i = controls[k];
            const ControlPointSettings& cp = *points[i].controlPoint;
            DataValue cpAt = pointsAt.At(i).Member("controlPoint");
            // A failed emplace leaves the older entry alone, so the message can name the index of
            // the first point with that name. Unnamed points are exempt.
            if (!cp.name.empty() && !names.emplace(cp.name, i).second)
                Error(cpAt.Member("name"), "duplicate control point name \"" + cp.name +
                                               "\" (also at /scene/spline/points/" +
                                               std::to_string(names[cp.name]) + ")");
            int enemies = CheckPlacements(cp.content, cpAt.Member("content"), true, points[i].position.y);
            CheckGroundsOfEnemies(cp.content, cpAt.Member("content"), i, path, grounds);
            if (!checkEnemies) continue;
            bool finish = k + 1 == controls.size();
            if (finish && enemies > 0)
                Error(cpAt, "the finish control point must hold no enemies");
            else if (!finish && enemies == 0)
                Error(cpAt,
                      "a control point before the finish needs at least one enemy; without one it acts as "
                      "the finish");
        }
        // The returned count is dropped: an enemy among the scene's objects does not count towards
        // a control point's need for one.
        CheckPlacements(scene.objects, source.Member("scene").Member("objects"), false, 0.0f);
    }
};

// A missing asset has no file of its own, so the error is put on the manifest. Extra ones are
// reported at their own files: three assets give two errors, both naming the first.
template <class T>
void RequireOne(const AssetDatabase& pack, ContentErrors& errors, const char* what) {
    auto all = pack.All<T>();
    if (all.empty()) {
        std::string file = pack.manifest() ? pack.manifest()->file() : std::string("pack.json");
        errors.Error(file, "", std::string("the pack has no ") + what + "; the game needs exactly one");
    }
    for (size_t i = 1; i < all.size(); ++i)
        errors.Error(
            all[i]->file(), "/id",
            std::string("a second ") + what + " (the first is " + all[0]->key() + "); the game uses one");
}

void CatalogueRules(const AssetDatabase& pack, ContentErrors& errors) {
    // Only a reference left empty is reported here; one that is filled in but has no target does
    // not get this message.
    if (pack.manifest() && !pack.manifest()->persistentScene && pack.manifest()->persistentScene.empty())
        errors.Error(pack.manifest()->file(), "/persistentScene",
                     "missing: the game needs its persistent scene (a \"prefab:\" reference)");
    RequireOne<LocationOrderConfig>(pack, errors, "location order (LocationOrderConfig)");
    RequireOne<Data::GameSettingsConfig>(pack, errors, "game settings (GameSettingsConfig)");

    std::map<std::string, const LevelData*> scenes;
    // The map keeps the first level for each scene name, and later ones are reported against it.
    // Levels with an empty scene name are not reported as sharing it.
    for (auto* level : pack.All<LevelData>()) {
        auto [it, fresh] = scenes.emplace(level->SceneName(), level);
        if (!fresh && !level->SceneName().empty())
            errors.Error(level->file(), "/sceneName",
                         "scene name \"" + level->SceneName() + "\" is also used by " + it->second->key() +
                             "; every level needs its own scene");
    }

    auto orders = pack.All<LocationOrderConfig>();
    // RequireOne has already reported the missing order; going on would also warn of each level as
    // never played.
    if (orders.empty()) return;
    // Maps a level to the first place it was found. A level listed three times draws two warnings,
    // both pointing back to that place.
    std::map<const LevelData*, std::string> placed;
    const LocationOrderConfig& order = *orders.front();
    for (int32_t l = 0; l < order.LocationsCount(); ++l) {
        const LocationConfig* location = order.FindLocation(l);
        if (!location) continue;  // a dangling reference, reported already
        for (int32_t i = 0; i < location->LevelsCount(); ++i) {
            const LevelData* level = location->FindLevel(i);
            if (!level) continue;
            std::string where = location->key() + " /levels/" + std::to_string(i);
            auto [it, fresh] = placed.emplace(level, where);
            if (!fresh)
                errors.Warning(location->file(), "/levels/" + std::to_string(i),
                               level->key() + " is in the catalogue twice (also at " + it->second + ")");
        }
    }
    for (auto* level : pack.All<LevelData>())
        if (!placed.count(level))
            errors.Warning(level->file(), "",
                           level->key() + " is in no location of the location order; it is never played");
}

}  // namespace

// The level rule captures components by reference, so that object must live as long as the rule
// can run. Tags are looked up when the rule runs, so component types registered after this call
// still count.
void AddContentRules(AssetTypes& types, const ComponentTypes& components) {
    types.AddRule([&components](const AssetDatabase& pack, ContentErrors& errors) {
        for (auto* level : pack.All<LevelFile>())
            LevelCheck{*level, pack.SourceOf(*level), components, errors, pack}.Run();
    });
    types.AddRule(CatalogueRules);
}

}  // namespace Content
