/*
 * Steps the engine with small rigs and compares the bones' poses with values worked out by hand.
 * The aim fixture has an unturned spine facing +Z and a target on +X, the hand fixture an arm of
 * two bones of length 1. Both set the rig's bones while its object is inactive and activate it
 * after. Tests then change targets, weights or hints and call Step, which runs the solve, before
 * they read the bones.
 */
#include <gtest/gtest.h>

#include "engine/animation/ik_rig.h"
#include "engine/core/engine.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

void ExpectNear(Vector3 a, Vector3 b, const char* what, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class AimRigs : public EngineTest {
protected:
    void SetUp() override {
        spine = GameObject::Create("spine")->transform();
        target = GameObject::Create("target")->transform();
        target->SetPosition({10, 0, 0});
        GameObject* go = GameObject::Create("rig", nullptr, false);
        rig = go->AddComponent<AimRig>();
        rig->bone = Ref<Transform>(spine);
        go->SetActive(true);
    }
    Transform* spine = nullptr;
    Transform* target = nullptr;
    AimRig* rig = nullptr;
};

TEST_F(AimRigs, TheBoneTurnsTowardsTheTargetByTheWeight) {
    struct Case {
        float weight;
        float yaw;  // degrees the bone ends up turned about Y
    };
    // The same spine runs through the cases: each solve undoes the last turn, so 0.5 gives 45
    // rather than staying at the 90 before it, and 2 is clamped to 1.
    for (const Case& c : {Case{1.0f, 90.0f}, Case{0.5f, 45.0f}, Case{0.0f, 0.0f}, Case{2.0f, 90.0f}}) {
        rig->SetTarget(target);
        rig->weight = c.weight;
        Step();
        EXPECT_NEAR(spine->eulerAngles().y, c.yaw, 1e-2f) << "weight " << c.weight;
    }
}

TEST_F(AimRigs, SwitchingTargetsEachFrameNeverWindsUp) {
    Transform* other = GameObject::Create("other")->transform();
    // Exactly opposite the spine's own forward, where a half turn about more than one axis would
    // do; the forward direction comes out the same for each.
    other->SetPosition({0, 0, -10});
    for (int i = 0; i < 10; ++i) {
        rig->SetTarget(i % 2 ? other : target);
        Step();
        ExpectNear(spine->forward(), i % 2 ? Vector3::back() : Vector3::right(), "faces the current target");
    }
}

TEST_F(AimRigs, DisablingOrLosingTheTargetGivesTheBoneItsOwnPose) {
    spine->SetRotation(Quaternion::Euler(0, 20, 0));
    rig->SetTarget(target);
    Step();
    ASSERT_NEAR(spine->eulerAngles().y, 90.0f, 1e-2f);
    // OnDisable puts the pose back at once, with no Step needed, while a cleared target takes
    // effect in the next solve.
    rig->SetEnabled(false);
    EXPECT_NEAR(spine->eulerAngles().y, 20.0f, 1e-2f);
    rig->SetEnabled(true);
    Step();
    ASSERT_NEAR(spine->eulerAngles().y, 90.0f, 1e-2f);
    rig->target.reset();
    Step();
    EXPECT_NEAR(spine->eulerAngles().y, 20.0f, 1e-2f);
}

TEST_F(AimRigs, ABoneThatIsGoneTurnsNothingElse) {
    rig->SetTarget(target);
    // The rig still counts as having a bone set, so Bone() gives null instead of falling back to
    // the rig's own transform.
    Destroy(spine->gameObject());
    Step();
    EXPECT_EQ(rig->transform()->rotation(), Quaternion::identity()) << "not the rig's own object instead";
}

TEST_F(AimRigs, APoseSetByTheGameMeanwhileIsKept) {
    rig->SetTarget(target);
    rig->weight = 0.5f;
    Step();
    spine->SetRotation(Quaternion::Euler(0, -90, 0));  // the body turned at once (reverse aiming)
    // The spine no longer matches the 45 degrees the rig left, so Restore keeps the new pose, and
    // weight 0 adds no turn; -90 reads as 270.
    rig->weight = 0.0f;
    Step();
    EXPECT_NEAR(spine->eulerAngles().y, 270.0f, 1e-2f) << "not put back to the pose before the rig";
}

// An arm hanging down from a shoulder at the origin: elbow at (0, -1, 0), hand at (0, -2, 0).
class HandRigs : public EngineTest {
protected:
    void SetUp() override {
        shoulder = GameObject::Create("shoulder")->transform();
        elbow = GameObject::Create("elbow", shoulder)->transform();
        elbow->SetLocalPosition({0, -1, 0});
        hand = GameObject::Create("hand", elbow)->transform();
        hand->SetLocalPosition({0, -1, 0});
        grip = GameObject::Create("grip")->transform();
        GameObject* go = GameObject::Create("rig", nullptr, false);
        rig = go->AddComponent<HandIkRig>();
        rig->upperArm = Ref<Transform>(shoulder);
        rig->forearm = Ref<Transform>(elbow);
        rig->hand = Ref<Transform>(hand);
        rig->SetTarget(grip);
        go->SetActive(true);
    }
    void ExpectBonesKeepTheirLengths() {
        EXPECT_NEAR(Vector3::Distance(shoulder->position(), elbow->position()), 1.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(elbow->position(), hand->position()), 1.0f, 1e-3f);
    }
    Transform* shoulder = nullptr;
    Transform* elbow = nullptr;
    Transform* hand = nullptr;
    Transform* grip = nullptr;
    HandIkRig* rig = nullptr;
};

TEST_F(HandRigs, TheHandReachesAReachableTargetWithTheElbowOnTheHintSide) {
    Transform* hint = GameObject::Create("hint")->transform();
    hint->SetPosition({0, 0, 5});
    rig->hint = Ref<Transform>(hint);
    grip->SetPosition({1, -1, 0});
    Step();
    ExpectNear(hand->position(), {1, -1, 0}, "hand on the grip");
    ExpectBonesKeepTheirLengths();
    // The reach is 1.414, so the elbow lies 0.707 along the way and 0.707 to the hint's side, at
    // (0.5, -0.5, 0.707); with the hint moved, z becomes -0.707.
    EXPECT_GT(elbow->position().z, 0.5f) << "the elbow bends towards the hint";

    hint->SetPosition({0, 0, -5});
    Step();
    ExpectNear(hand->position(), {1, -1, 0}, "hand on the grip");
    EXPECT_LT(elbow->position().z, -0.5f);
}

TEST_F(HandRigs, ATargetOutOfReachIsPointedAtWithAStraightArm) {
    // The reach is clamped to 1.99999, which leaves the elbow about 0.003 off the straight line.
    grip->SetPosition({10, 0, 0});
    Step();
    ExpectNear(hand->position(), {2, 0, 0}, "arm straight along the way to the grip", 1e-2f);
    ExpectBonesKeepTheirLengths();
}

TEST_F(HandRigs, WeightsBlendPositionAndRotationSeparately) {
    grip->SetPosition({1, -1, 0});
    grip->SetRotation(Quaternion::Euler(0, 90, 0));
    rig->positionWeight = 0.5f;
    rig->rotationWeight = 0.0f;
    Step();
    ExpectNear(hand->position(), Vector3::Lerp({0, -2, 0}, {1, -1, 0}, 0.5f), "half-way");
    EXPECT_EQ(hand->rotation(), Quaternion::identity()) << "keeps its own turn in the world";
    ExpectBonesKeepTheirLengths();

    // With no position weight the arm stays in its restored pose and only the hand turns.
    rig->positionWeight = 0.0f;
    rig->rotationWeight = 1.0f;
    Step();
    ExpectNear(hand->position(), {0, -2, 0}, "back where it hangs");
    EXPECT_EQ(hand->rotation(), Quaternion::Euler(0, 90, 0));
}

TEST_F(HandRigs, DisablingPutsTheArmBack) {
    grip->SetPosition({1, -1, 0});
    Step();
    // No Step follows: disabling alone restores the hand, forearm and upper arm.
    rig->SetEnabled(false);
    ExpectNear(hand->position(), {0, -2, 0}, "hangs again");
    EXPECT_EQ(shoulder->localRotation(), Quaternion::identity());
    EXPECT_EQ(elbow->localRotation(), Quaternion::identity());
}

TEST_F(HandRigs, AMissingBoneOrTargetDoesNothing) {
    grip->SetPosition({1, -1, 0});
    Destroy(elbow->gameObject());  // takes the hand with it
    // The forearm reference gives null, so Solve returns before turning the shoulder.
    Step();
    EXPECT_EQ(shoulder->localRotation(), Quaternion::identity());
}

}  // namespace
}  // namespace engine
