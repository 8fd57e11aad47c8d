/*
 * Checks which colliders end up in a nav mesh and how, by building small planets and sampling the
 * result. Each test assembles its objects under an inactive planet, adds a NavMeshSurface and then
 * activates the planet, so the mesh is built from finished colliders. The first test samples
 * points on, inside and around the shapes; the second expects a warning and no mesh.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using ColliderNavMesh = testing::EngineTest;

// Sets the role but leaves the shape at its default size; the tests resize it through the returned
// pointer.
template <class C>
C* AddCollider(Transform* parent, const char* name, Vector3 position, NavMeshRole role) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    auto* c = go->AddComponent<C>();
    c->navMeshRole = role;
    return c;
}

// A planet built from its colliders: a box ground, static solids cut out of it, and things that do
// not belong in the mesh (a body that moves, a trigger, a collider left out).
TEST_F(ColliderNavMesh, StaticCollidersMarkedForTheMeshShapeIt) {
    // Created inactive, so that sizes, triggers and the Rigidbody are all in place before anything
    // is enabled.
    GameObject* planet = GameObject::Create("planet", nullptr, false);
    auto* ground = AddCollider<BoxCollider>(planet->transform(), "ground", {0, -0.5f, 0}, NavMeshRole::Walkable);
    // Centred at y -0.5 and 1 high, so the walkable top lies at y 0, the height checked below.
    ground->SetSize({40, 1, 40});
    auto* rock = AddCollider<BoxCollider>(planet->transform(), "rock", {10, 1, 0}, NavMeshRole::Obstacle);
    rock->SetSize({4, 2, 4});
    rock->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    auto* ball = AddCollider<SphereCollider>(planet->transform(), "ball", {-10, 1, 0}, NavMeshRole::Obstacle);
    ball->SetRadius(1.5f);
    auto* crate = AddCollider<BoxCollider>(planet->transform(), "crate", {0, 1, 10}, NavMeshRole::Obstacle);
    // Alone keeps the crate out of the mesh, although its role says obstacle.
    crate->gameObject()->AddComponent<Rigidbody>();
    auto* zone = AddCollider<BoxCollider>(planet->transform(), "zone", {0, 1, -10}, NavMeshRole::Obstacle);
    zone->SetIsTrigger(true);
    zone->SetSize({4, 2, 4});
    AddCollider<BoxCollider>(planet->transform(), "prop", {10, 1, 10}, NavMeshRole::None)->SetSize({4, 2, 4});
    planet->AddComponent<NavMeshSurface>();
    planet->SetActive(true);
    ASSERT_TRUE(NavMesh::Active());

    struct Case {
        const char* where;
        Vector3 point;
        float reach;
        bool walkable;
    };
    // For the blocked points the reach is shorter than the way out: 1 against 2 to the rock's
    // nearest face, 1.5 to the ball's rim and 5 back to the ground's edge. The free corner lies
    // about 3.1 from the rock's centre on the diagonal, 1.1 clear of the turned face, while the
    // unturned box would have its corner only 0.28 away.
    const std::vector<Case> cases = {
        {"open ground, found on the floor", {5, 0.3f, 5}, 0.5f, true},
        {"inside the turned rock", {10, 0, 0}, 1.0f, false},
        {"a corner of the rock's box before turning is free", {12.2f, 0, 2.2f}, 0.05f, true},
        {"inside the ball", {-10, 0, 0}, 1.0f, false},
        {"under the body that moves", {0, 0, 10}, 0.1f, true},
        {"under the trigger", {0, 0, -10}, 0.1f, true},
        {"under a collider left out", {10, 0, 10}, 0.1f, true},
        {"beyond the ground", {25, 0, 0}, 1.0f, false},
    };
    for (const Case& c : cases) {
        const auto hit = NavMesh::SamplePosition(c.point, c.reach);
        EXPECT_EQ(hit.has_value(), c.walkable) << c.where;
        // The height is compared only for points expected to be walkable, so a wrong hit is
        // reported once, by the check above.
        if (hit && c.walkable) {
            EXPECT_NEAR(hit->y, 0.0f, 0.05f) << c.where;
        }
    }
}

TEST_F(ColliderNavMesh, OnlyBoxesCanBeGround) {
    GameObject* planet = GameObject::Create("planet", nullptr, false);
    // The only walkable collider here is a sphere, so the build gets no ground at all and no mesh
    // becomes active.
    AddCollider<SphereCollider>(planet->transform(), "dome", {0, 0, 0}, NavMeshRole::Walkable);
    planet->AddComponent<NavMeshSurface>();
    planet->SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Only box colliders can be walkable ground; 'dome'"));
    EXPECT_FALSE(NavMesh::Active());
}

}  // namespace
}  // namespace engine
