/*
 * Checks the geometry handed out by PrimitiveMeshData and how MeshRenderer uses it. The first test
 * needs no engine: it walks the built meshes and compares their bounds, indices, winding and
 * normals with the sizes listed beside PrimitiveMesh. The fixture tests create real objects, one
 * to follow a transform into world bounds, the other to fill a renderer from JSON through its
 * registered field list and an asset resolver.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

TEST(PrimitiveMesh, EveryShapeHasItsDocumentedSizeAndFacesOutwards) {
    struct Case {
        PrimitiveMesh mesh;
        Vector3 min, max;
    };
    // These boxes hold because 24 segments put ring points on both axes (i = 6 is 90 degrees, so x
    // = -0.5) and 12 rings put one on the equator. A segment count not divisible by 4 would pull
    // some sides in.
    const std::vector<Case> cases = {
        {PrimitiveMesh::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveMesh::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveMesh::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveMesh::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {PrimitiveMesh::Disc, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
        {PrimitiveMesh::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        const MeshData& m = PrimitiveMeshData(c.mesh);
        const std::string name(EnumName(c.mesh));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m.bounds.min()[axis], c.min[axis], 1e-5f) << name << " axis " << axis;
            EXPECT_NEAR(m.bounds.max()[axis], c.max[axis], 1e-5f) << name << " axis " << axis;
        }
        // ASSERT ends the test here, since the loop below indexes normals by vertex index and
        // reads indices in threes. An empty list would pass the winding check without testing
        // anything.
        ASSERT_EQ(m.normals.size(), m.vertices.size()) << name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << name;
        ASSERT_FALSE(m.indices.empty()) << name;
        int wrong = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(std::max({m.indices[i], m.indices[i + 1], m.indices[i + 2]}), m.vertices.size()) << name;
            const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                          c3 = m.vertices[m.indices[i + 2]];
            const Vector3 face = Vector3::Cross(b - a, c3 - a);
            // The limit is on the squared length, so a cross product shorter than 1e-6 is skipped;
            // its direction would be mostly rounding.
            if (face.sqrMagnitude() < 1e-12f) continue;  // the sliver at a cone's tip or a pole
            const Vector3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            // A counter-clockwise triangle has its cross product towards the viewer, so it must
            // agree with the summed normals. The plane's first triangle has edges (0, 0, 10) and
            // (10, 0, 10), cross (0, 100, 0), normals adding to (0, 3, 0): dot 300.
            if (Vector3::Dot(face, n) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << name << ": triangles wound against their normals";
        for (const Vector3& n : m.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f) << name;
    }
}

class MeshRenderers : public EngineTest {};

// Scaling makes the radius 2 and leaves the height 2; the turn lays the height along X, giving 10
// ± 1 there and ± 2 in Y and Z. Ignoring the rotation would give 8 to 12 in X.
TEST_F(MeshRenderers, WorldBoundsFollowTheTransform) {
    auto* r = GameObject::Create("dome")->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveMesh::Cylinder;
    r->transform()->SetPosition({10, 0, 0});
    r->transform()->SetLocalScale({4, 1, 4});
    r->transform()->SetRotation(Quaternion::Euler(0, 0, 90));  // lying on its side along X
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.min().x, 9.0f, 1e-4f);
    EXPECT_NEAR(b.max().x, 11.0f, 1e-4f);
    EXPECT_NEAR(b.min().y, -2.0f, 1e-4f);
    EXPECT_NEAR(b.max().z, 2.0f, 1e-4f);
}

TEST_F(MeshRenderers, ContentNamesTheShapeAndMaterialsOfARenderer) {
    auto* r = GameObject::Create("ground")->AddComponent<MeshRenderer>();
    const auto ground = std::make_shared<Material>("ground");
    JsonReader reader;
    // Stands in for the asset store: both the requested type and the path must match, otherwise
    // the error text is set and null returned.
    reader.resolveAsset = [&](std::type_index type, const std::string& path,
                              std::string& error) -> std::shared_ptr<void> {
        if (type == typeid(Material) && path == "materials/ground.json") return ground;
        error = "no asset '" + path + "'";
        return nullptr;
    };
    ASSERT_TRUE(ReadFieldList(
        *r->typeInfo().fields, r,
        Json::parse(R"({"mesh": "Disc", "materials": ["materials/ground.json"], "sortingOrder": 2})"), reader))
        << reader.errorPointer() << ": " << reader.error();
    EXPECT_EQ(r->mesh, PrimitiveMesh::Disc);
    // Pointer equality holds because sharedMaterial() makes no copy; material() would have
    // replaced the slot with an instance.
    EXPECT_EQ(r->sharedMaterial(), ground.get());
    EXPECT_EQ(r->sortingOrder, 2);

    JsonReader bad = reader;
    // "Torus" is not among the names registered for PrimitiveMesh, so the read fails and the error
    // pointer names the field at fault.
    EXPECT_FALSE(ReadFieldList(*r->typeInfo().fields, r, Json::parse(R"({"mesh": "Torus"})"), bad));
    EXPECT_EQ(bad.errorPointer(), "/mesh");
}

}  // namespace
}  // namespace engine
