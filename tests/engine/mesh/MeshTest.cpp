// Meshes of the pack: built from parts or written as triangles, checked with file and JSON path
// when the data is wrong, and usable by a static mesh collider as well as by renderers.

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Headless.h"

using namespace Engine;
using namespace Engine::Assets;

namespace {

// The database is given only the Mesh type, plus whatever AssetTypes holds by default.
AssetTypes Types() {
    AssetTypes types;
    Mesh::RegisterWith(types);
    return types;
}

// Builds a pack in memory from a manifest and one mesh file, then loads it. Problems are collected
// in `errors`, so callers check that before they use the database. The "content" root and the path
// given here are what MeshErrors expects to find in the messages.
std::unique_ptr<AssetDatabase> Load(const std::string& meshJson, ContentErrors& errors) {
    MemoryPackSource pack("content");
    pack.Add("pack.json", R"({"type": "ContentPack", "id": "default", "formatVersion": 1})");
    pack.Add("art/meshes/m.json", meshJson);
    return AssetDatabase::Load(pack, Types(), errors);
}

// A square pyramid on y = 0 written as data: four base corners and an apex, no normals.
const char* kPyramid = R"({"type": "Mesh", "id": "pyramid",
    "positions": [[-1, 0, -1], [1, 0, -1], [1, 0, 1], [-1, 0, 1], [0, 2, 0]],
    "colors": ["#FF0000", "#FF0000", "#FF0000", "#FF0000", "#FFFFFF"],
    "triangles": [0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 2, 0, 2, 3]})";

TEST(Mesh, PartsArePlacedSizedTurnedAndColoured) {
    ContentErrors errors;
    auto db = Load(R"({"type": "Mesh", "id": "crate", "parts": [
        {"shape": "Box", "position": [0, 0.5, 0], "size": [1, 1, 1], "color": "#804020"},
        {"shape": "Cylinder", "position": [2, 1, 0], "rotation": [0, 0, 90], "size": [0.5, 2, 0.5],
         "segments": 6}]})",
                   errors);
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    const Mesh* m = db->Get<Mesh>("crate");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->indices().size() % 3, 0u);
    // The box spans 0..1 in y; the cylinder lies along x from 1 to 3 and is 0.5 across.
    EXPECT_NEAR(m->boundsMin().y, 0, 1e-5f);
    // The turn of 90 degrees about z lays the cylinder's length of 2 along x: centred on 2, it
    // reaches 2 + 1 = 3. Its radius of 0.25 around y = 1 gives the top of 1.25 checked next.
    EXPECT_NEAR(m->boundsMax().x, 3, 1e-5f);
    EXPECT_NEAR(m->boundsMax().y, 1.25f, 1e-5f);
    int boxVertices = 0;
    for (const MeshVertex& v : m->vertices()) {
        EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4f);
        // The box ends at x = 0.5 and the cylinder starts at 1, so this tells their vertices
        // apart.
        if (v.position.x <= 0.5f) {
            ++boxVertices;
            EXPECT_NEAR(v.color.r, 128 / 255.0f, 1e-3f);
            // Box faces are flat: each normal is an axis, pointing out of the box.
            Vector3 out = v.position - Vector3{0, 0.5f, 0};
            // A corner lies 0.5 from the centre along each axis, so an outward normal gives 0.5
            // and an inward one -0.5.
            EXPECT_GT(Vector3::Dot(v.normal, out), 0.49f);
        } else {
            EXPECT_EQ(v.color, Color::white()) << "a part without a colour is white";
        }
    }
    // Corners are not shared between faces, since each face needs its own normal: 6 * 4 = 24.
    EXPECT_EQ(boxVertices, 24) << "four corners for each of six faces";
}

// Every shape winds its triangles the way its normals point (Cross(b - a, c - a) outward, as for
// triangles written as data), mirrored or not, so a renderer can drop the faces turned away; and
// only shapes without an open side count as closed.
TEST(Mesh, ShapesWindOutwardAndKnowWhetherTheyAreClosed) {
    const struct {
        MeshShape shape;
        bool closed;
    } shapes[] = {{MeshShape::Box, true},   {MeshShape::Sphere, true},  {MeshShape::Cylinder, true},
                  {MeshShape::Cone, true},  {MeshShape::Capsule, true}, {MeshShape::Hemisphere, false},
                  {MeshShape::Plane, false}};
    for (const auto& [shape, closed] : shapes)
        for (Vector3 size : {Vector3{1, 2, 1}, Vector3{-1, 2, 1}}) {
            // One part per mesh, so a failure points to a single shape. The size with x = -1
            // mirrors it, which would turn the winding inside out if the triangles were not
            // flipped to match.
            MeshPart part;
            part.shape = shape;
            part.size = size;
            part.rotation = {10, 30, 0};
            Mesh m({part});
            EXPECT_EQ(m.closed(), closed) << static_cast<int>(shape);
            const auto& v = m.vertices();
            const auto& ix = m.indices();
            int inward = 0;
            for (size_t t = 0; t + 2 < ix.size(); t += 3) {
                const MeshVertex &a = v[ix[t]], &b = v[ix[t + 1]], &c = v[ix[t + 2]];
                Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
                // Triangles with hardly any area have no usable direction and are skipped. For the
                // rest, the sum of the three corner normals stands for the outward side, and a
                // face at right angles to it counts as wrong too.
                if (face.magnitude() > 1e-6f && Vector3::Dot(face, a.normal + b.normal + c.normal) <= 0)
                    ++inward;
            }
            EXPECT_EQ(inward, 0) << "shape " << static_cast<int>(shape) << ", size x " << size.x;
        }
    MeshPart box;
    // One open part is enough to make the whole mesh open.
    Mesh withOpenPart({box, MeshPart{.shape = MeshShape::Plane}});
    EXPECT_FALSE(withOpenPart.closed());
}

TEST(Mesh, TrianglesWrittenAsDataGetSmoothNormalsWhenNoneAreGiven) {
    ContentErrors errors;
    auto db = Load(kPyramid, errors);
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    const Mesh* m = db->Get<Mesh>("pyramid");
    // One vertex per position: the faces share their corners, which is what lets the normals be
    // smoothed. The 18 indices are six triangles, four for the sides and two for the base.
    ASSERT_EQ(m->vertices().size(), 5u);
    EXPECT_EQ(m->indices().size(), 18u);
    // The sideways components of the four faces cancel out, leaving a normal straight up.
    EXPECT_NEAR(m->vertices()[4].normal.y, 1, 1e-5f) << "the apex: the mean of four sloping faces";
    // The two sides that meet here tilt upwards, but the bottom faces straight down and pulls the
    // normal below level.
    EXPECT_LT(m->vertices()[0].normal.y, 0.1f) << "a base corner: sides and bottom";
    EXPECT_EQ(m->vertices()[0].color, Color::red());
}

// One broken mesh file: `name` becomes the end of the test's name, `json` is the file's text, and
// `error` is a piece of the message that must be reported.
struct BadMesh {
    const char* name;
    const char* json;
    const char* error;
};

class MeshErrors : public testing::TestWithParam<BadMesh> {};

// The returned database is dropped at once, as only the reported errors matter. Each message has
// to lead to the place in the JSON and to the file.
TEST_P(MeshErrors, NameTheFileAndThePlace) {
    ContentErrors errors;
    Load(GetParam().json, errors);
    EXPECT_TRUE(errors.Contains(GetParam().error)) << "got:\n" << errors.ToString();
    EXPECT_TRUE(errors.Contains("content/art/meshes/m.json")) << errors.ToString();
}

// Places in the messages count from zero: /triangles/2 is the third index, and with 3 positions
// the valid vertex indices are 0 to 2. The last argument names each case after its `name`, which
// therefore has to be unique and made of characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Mesh, MeshErrors,
    testing::Values(
        BadMesh{
            "IndexOutOfRange",
            R"({"type": "Mesh", "id": "m", "positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 3]})",
            "/triangles/2: vertex index 3 is out of range; the mesh has 3 positions"},
        BadMesh{"NotTriangles",
                R"({"type": "Mesh", "id": "m", "positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1]})",
                "/triangles: expected three vertex indices per triangle, got 2 indices"},
        BadMesh{"NormalsDoNotMatch",
                R"({"type": "Mesh", "id": "m", "positions": [[0,0,0],[1,0,0],[0,1,0]], "normals": [[0,0,1]],
                    "triangles": [0, 1, 2]})",
                "/normals: expected one normal per position (3), got 1"},
        BadMesh{"UnknownShape", R"({"type": "Mesh", "id": "m", "parts": [{"shape": "Bux"}]})",
                "/parts/0/shape: unknown mesh shape \"Bux\""},
        BadMesh{"Empty", R"({"type": "Mesh", "id": "m"})", "a mesh needs parts or triangles"},
        BadMesh{"BadPosition", R"({"type": "Mesh", "id": "m", "positions": [[0, 0]], "triangles": []})",
                "/positions/0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Shows that a mesh loaded from a pack can serve as collision geometry, with the object's position
// and scale applied to its triangles.
TEST(Mesh, AStaticMeshColliderTakesThePacksTriangles) {
    Testing::Headless engine;
    ContentErrors errors;
    auto db = Load(kPyramid, errors);
    ASSERT_FALSE(errors.HasErrors()) << errors.ToString();
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition({5, 0, 0});
    rock->transform()->SetLocalScale({1, 2, 1});
    rock->AddComponent<MeshCollider>()->SetMesh(db->Get<Mesh>("pyramid"));
    engine.Frame();
    RaycastHit hit;
    // The ray starts at y = 10 straight above the apex and meets it at 2 * 2 = 4, after 6 of its
    // 20 units.
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down(), hit, 20));
    EXPECT_NEAR(hit.point.y, 4, 1e-3f) << "the apex, 2 m up, scaled by the object's 2";
    EXPECT_EQ(hit.collider->gameObject(), rock);
    // The base reaches from x = 4 to 6, so a ray at x = 8 passes it by.
    EXPECT_FALSE(Physics::Raycast({8, 10, 0}, Vector3::down(), hit, 20)) << "beside the pyramid";
}

}  // namespace
