/*
 * Checks the transform helpers on real parent and child objects. The first two tests cover moves
 * that must leave children in place, including a move of zero length. The last reuses one object
 * for the nearest search, the box corners, the axis setters and the reset, so its steps depend on
 * the state left by earlier ones.
 */
#include "framework/utility/transform_extensions.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_fixture.h"

namespace {

using namespace Brindle::Extensions;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

using TransformHelpers = engine::testing::EngineTest;

// Compares each component with a tolerance, since rotations and parent conversions leave small
// rounding errors.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformHelpers, TranslateSelfLeavesChildrenInPlace) {
    // The name in what only labels the row; parentAfter is the world position expected after the
    // move.
    struct Case {
        const char* what;
        Quaternion parentTurn;
        Vector3 translation;
        engine::Space space;
        Vector3 parentAfter;
    };
    // In the second row the parent's own +Z points along world +X after the turn, so both rows end
    // at (1, 0, 0).
    const std::vector<Case> cases = {
        {"world space", Quaternion::identity(), {1, 0, 0}, engine::Space::World, {1, 0, 0}},
        {"own space turned 90 degrees", Quaternion::Euler(0, 90, 0), {0, 0, 1}, engine::Space::Self, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create("parent");
        parent->transform()->SetRotation(c.parentTurn);
        GameObject* child = GameObject::Create("child", parent->transform());
        child->transform()->SetPosition({0, 0, 5});
        child->transform()->SetRotation(Quaternion::Euler(0, -45, 20));  // its own axes differ from the parent's
        // The grandchild is never corrected directly, so it stays put only if the child's net move
        // is zero.
        GameObject* grandchild = GameObject::Create("grandchild", child->transform());
        grandchild->transform()->SetPosition({2, 2, 2});
        TransformExtensions::TranslateSelf(*parent->transform(), c.translation, c.space);
        ExpectNear(parent->transform()->position(), c.parentAfter);
        ExpectNear(child->transform()->position(), {0, 0, 5});
        ExpectNear(grandchild->transform()->position(), {2, 2, 2});
        engine::Destroy(parent);
    }
}

TEST_F(TransformHelpers, SetPositionSelfToTheSamePlaceTouchesNothing) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // Positions alone could not tell an untouched child from one moved and then moved back; the
    // version number can.
    const uint64_t before = child->transform()->worldVersion();
    TransformExtensions::SetPositionSelf(*parent->transform(), parent->transform()->position());
    EXPECT_EQ(child->transform()->worldVersion(), before);
    TransformExtensions::SetPositionSelf(*parent->transform(), {3, 0, 0});
    ExpectNear(parent->transform()->position(), {3, 0, 0});
    // The child started at world x = 1 and must stay there, which makes its local x -2 under the
    // moved parent.
    ExpectNear(child->transform()->position(), {1, 0, 0});
}

TEST_F(TransformHelpers, NearestAndCorners) {
    GameObject* me = GameObject::Create("me");
    auto* a = GameObject::Create("a")->transform();
    auto* b = GameObject::Create("b")->transform();
    auto* c = GameObject::Create("c")->transform();
    a->SetPosition({3, 0, 0});
    b->SetPosition({0, 3, 0});
    c->SetPosition({5, 0, 0});
    float distance = 0;
    // a and b are both 3 away and c is 5 away. a wins because it comes before b in the list; the
    // next call swaps that order.
    EXPECT_EQ(TransformExtensions::Nearest(*me->transform(), std::vector<engine::Transform*>{c, a, b}, distance), a);
    EXPECT_FLOAT_EQ(distance, 3.0f);
    EXPECT_EQ(TransformExtensions::Nearest(*me->transform(), std::vector<engine::Transform*>{b, a}), b);  // a tie
    // distance still holds 3 from the first call, so the check below proves that an empty list
    // overwrites it.
    EXPECT_EQ(TransformExtensions::Nearest(*me->transform(), std::vector<engine::Transform*>{}, distance), nullptr);
    EXPECT_EQ(distance, std::numeric_limits<float>::max());

    // The object is at the origin with no rotation, so a scale of 2 puts every corner coordinate
    // at 1 or -1.
    me->transform()->SetLocalScale({2, 2, 2});
    const auto v = TransformExtensions::GetVertices(*me->transform());
    ExpectNear(v[0], {-1, -1, 1});
    ExpectNear(v[1], {1, -1, 1});
    ExpectNear(v[2], {-1, -1, -1});
    ExpectNear(v[7], {1, 1, -1});

    TransformExtensions::SetEulerAnglesY(*me->transform(), 90);
    // A turn of 90 degrees about Y swings forward from +Z to +X.
    ExpectNear(me->transform()->forward(), {1, 0, 0});
    TransformExtensions::SetLocalScaleX(*me->transform(), 4);
    EXPECT_EQ(me->transform()->localScale(), Vector3(4, 2, 2));
    // The object now has a turn and an uneven scale, so the reset has something to undo.
    TransformExtensions::ResetTransform(*me->transform());
    EXPECT_EQ(me->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(me->transform()->localRotation() == Quaternion::identity());
    const Quaternion local = Quaternion::Euler(0, 30, 0);
    b->SetRotation(Quaternion::Euler(0, 60, 0));
    const Quaternion world = TransformExtensions::TransformRotation(*b, local);
    // Both turns are about Y, so they add up: 60 + 30 = 90 degrees.
    EXPECT_TRUE(world == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(TransformExtensions::InverseTransformRotation(*b, world) == local);
}

}  // namespace
