/*
 * Checks the collider, rigidbody and renderer helpers against a live scene. Each test builds its
 * own objects, calls a helper and compares the resulting point, body state or visibility. The body
 * test also runs Step, because leftover velocity shows as movement only once the simulation
 * advances.
 */
#include "framework/utility/physics_extensions.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace {

using namespace Brindle::Extensions;
using engine::GameObject;
using engine::Vector3;

using PhysicsHelpers = engine::testing::EngineTest;

TEST_F(PhysicsHelpers, ClosestPointAlongTheLineToTheCollider) {
    GameObject* ball = GameObject::Create("ball");
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(1.0f);
    // The line runs from (5, 0, 0) towards the sphere's centre at the origin, so it meets the
    // surface one radius out, at x = 1.
    EXPECT_EQ(ColliderExtensions::GetClosestPoint(*sphere, {5, 0, 0}), Vector3(1, 0, 0));
    // Another collider in front does not count; this one behind it does.
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->SetPosition({3, 0, 0});
    // The box spans x from 2.75 to 3.25, squarely on the line between the point and the sphere.
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 4, 4});
    EXPECT_EQ(ColliderExtensions::GetClosestPoint(*sphere, {5, 0, 0}), Vector3(1, 0, 0));
    // From inside, the line meets nothing: the collider's position.
    EXPECT_EQ(ColliderExtensions::GetClosestPoint(*sphere, {0.2f, 0, 0}), Vector3(0, 0, 0));
}

TEST_F(PhysicsHelpers, ResettingForcesStopsTheBody) {
    GameObject* go = GameObject::Create("body");
    go->AddComponent<engine::BoxCollider>();
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({3, 0, 0});
    RigidbodyExtensions::ResetForcesImmediate(*rb, false);
    EXPECT_TRUE(rb->isKinematic());  // left kinematic
    EXPECT_EQ(rb->velocity(), Vector3());
    // The body is still kinematic from the call before, so the final true has something to switch
    // back.
    RigidbodyExtensions::TeleportAndResetForcesImmediate(*rb, {0, 5, 0}, engine::Quaternion::Euler(0, 90, 0), true);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_EQ(rb->position(), Vector3(0, 5, 0));
    Step(3);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 5, 0));  // no leftover velocity carried it away
    // UpdateTransform has to carry the body's position to the transform by itself, as no Step
    // follows.
    rb->SetIsKinematic(true);
    rb->SetPosition({1, 1, 1});
    RigidbodyExtensions::UpdateTransform(*rb);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 1, 1));
}

TEST_F(PhysicsHelpers, VisibilityFromACamera) {
    GameObject* eye = GameObject::Create("eye");
    auto* camera = eye->AddComponent<engine::Camera>();
    GameObject* box = GameObject::Create("box");
    auto* mesh = box->AddComponent<engine::MeshRenderer>();
    struct Case {
        Vector3 position;
        bool visible;
    };
    // The camera looks along +Z from the origin.
    for (const Case c : {Case{{0, 0, 10}, true}, Case{{0, 0, -10}, false}, Case{{200, 0, 10}, false},
                         Case{{0, 0, 2000}, false}}) {
        // The three hidden cases are behind the camera, far to its side, and straight ahead but
        // too distant.
        box->transform()->SetPosition(c.position);
        EXPECT_EQ(RendererExtensions::IsVisibleFrom(*mesh, *camera), c.visible)
            << c.position.x << "," << c.position.y << "," << c.position.z;
    }
}

}  // namespace
