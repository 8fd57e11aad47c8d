/*
 * Checks the camera rig, the label turning and the cull hold by stepping a fixture world and
 * comparing poses, flags and material values. Most tests start from Rig(), which puts the rig at
 * the origin with the offset (0, 10, -10) and following the fixture's marker. Expected positions
 * are then worked out by hand from the marker, the offset and the follow share. Timed tests pick
 * durations just short of and just past the moment at which a state has to change.
 */
#include "world/camera/camera_controller.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "services/remote_config/game_data_manager.h"
#include "world/testing/world_fixture.h"

namespace {

class CameraControllerTest : public world::testing::WorldTest {
protected:
    // Starting at the origin makes the first frame's expected position simply the goal times the
    // share. A follow speed of 0 gives a share of 0, which keeps the rig still for the shake and
    // label tests.
    CameraController* Rig(float followSpeed) {
        CameraController* rig = MakeCameraRig(nullptr, followSpeed, {0, 10, -10});
        rig->transform()->SetPosition({0, 0, 0});
        return rig;
    }
};

TEST_F(CameraControllerTest, FollowingCoversAFixedShareOfTheWayEachFrame) {
    struct Case {
        float followSpeed;
        float share;  // of the remaining way per frame
    };
    // With a fixed step of 0.02 s, speed 5 covers 0.1 of the way, speed 60 would cover 1.2 and is
    // clamped to 1, and speed 0 covers nothing.
    for (const Case c : {Case{5.0f, 0.1f}, Case{60.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.followSpeed);
        CameraController* rig = Rig(c.followSpeed);
        marker->SetPosition({10, 0, 0});
        const engine::Vector3 goal = marker->position() + rig->offset;
        Step(1, 1.0f / 30.0f);  // the share does not depend on the frame's length
        // For speed 5 the goal (10, 10, -10) gives (1, 1, -1) after one frame and (1.9, 1.9, -1.9)
        // after the second, although the second frame is four times shorter.
        const engine::Vector3 expected = goal * c.share;
        EXPECT_LT(engine::Vector3::Distance(rig->transform()->position(), expected), 1e-3f);
        Step(1, 1.0f / 120.0f);
        const engine::Vector3 expected2 = expected + (goal - expected) * c.share;
        EXPECT_LT(engine::Vector3::Distance(rig->transform()->position(), expected2), 1e-3f);
        // The old rig has to go before the next case creates one, because Awake destroys a
        // newcomer while another rig is registered.
        engine::Destroy(rig->gameObject());
        Step();
    }
}

TEST_F(CameraControllerTest, AnInactiveTargetLeavesTheRigWhereItIs) {
    CameraController* rig = Rig(5.0f);
    marker->SetPosition({10, 0, 0});
    marker->gameObject()->SetActive(false);
    // Ten frames of following at 0.1 would cover about 65 percent of the way, so a rig still at
    // the origin shows that the inactive target stopped it.
    Step(10);
    EXPECT_EQ(rig->transform()->position(), engine::Vector3(0, 0, 0));
}

TEST_F(CameraControllerTest, ANewFlightCancelsTheOldOneWithoutItsCallback) {
    CameraController* rig = Rig(5.0f);
    int first = 0, second = 0;
    rig->MoveToPoint(engine::Vector3{0, 50, 0}, engine::Vector3{90, 0, 0}, 2.0f, [&] { ++first; });
    EXPECT_FALSE(rig->CanFollow());
    // The first flight is halfway through its two seconds when the second one replaces it.
    RunSeconds(1.0f);
    rig->MoveToPoint(engine::Vector3{5, 5, 5}, 1.0f, [&] { ++second; });
    // Long enough for the new one-second flight and also past the time at which the first would
    // have ended, so a leftover callback would have been counted.
    RunSeconds(2.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_LT(engine::Vector3::Distance(rig->transform()->position(), {5, 5, 5}), 1e-3f);
    // Arriving does not switch following back on.
    EXPECT_FALSE(rig->CanFollow());
}

TEST_F(CameraControllerTest, FlyingBackEndsAtTheFollowPoseAndFollowingResumesOnlyWhenAsked) {
    CameraController* rig = Rig(5.0f);
    const engine::Quaternion followRotation = rig->transform()->rotation();
    marker->SetPosition({3, 0, 4});
    // The teleport turns following off and leaves a pose far from the follow pose in both place
    // and angle, so the flight has to restore both.
    rig->TeleportCamera({0, 110, 0}, {90, 0, 0});
    bool arrived = false;
    rig->MoveToFollowPosition(2.0f, [&] { arrived = true; });
    // The extra 0.1 s lets the two-second flight finish whatever the frame rounding.
    RunSeconds(2.1f);
    ASSERT_TRUE(arrived);
    EXPECT_LT(engine::Vector3::Distance(rig->transform()->position(), marker->position() + rig->offset), 1e-3f);
    EXPECT_LT(engine::Quaternion::Angle(rig->transform()->rotation(), followRotation), 0.05f);
    marker->SetPosition({30, 0, 4});
    Step(5);
    // The follow pose was (3, 0, 4) + (0, 10, -10) = (3, 10, -6). The rig must stay there although
    // the marker has moved on to x = 30.
    EXPECT_LT(engine::Vector3::Distance(rig->transform()->position(), {3, 10, -6}), 1e-3f);
    rig->SetCanFollow(true, 0.0f);
    Step(5);
    // Five frames at 0.1 close about 41 percent of the 27 units to the marker, which puts x near
    // 14, well past the limit.
    EXPECT_GT(rig->transform()->position().x, 3.5f);
}

TEST_F(CameraControllerTest, FollowingOnCancelsAFlightAndADelayedSwitchRunsOnRealTime) {
    CameraController* rig = Rig(5.0f);
    int called = 0;
    rig->MoveToPoint(engine::Vector3{0, 50, 0}, 2.0f, [&] { ++called; });
    RunSeconds(0.5f);
    rig->SetCanFollow(true, 0.0f);
    EXPECT_TRUE(rig->CanFollow());
    // Together with the first half second this passes the flight's two-second end, so a callback
    // that survived would have run.
    RunSeconds(2.0f);
    EXPECT_EQ(called, 0);

    // With the time scale at 0 a wait on game time would never end, so only a real-time delay can
    // flip the flag.
    engine::Time::SetTimeScale(0.0f);
    rig->SetCanFollow(false, 1.5f);
    Step(80);  // 1.33 s
    EXPECT_TRUE(rig->CanFollow());
    // 95 frames in all make about 1.58 s, just past the 1.5 s delay.
    Step(15);
    EXPECT_FALSE(rig->CanFollow());
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CameraControllerTest, AShakeDuringAShakeIsIgnoredAndTheCameraComesToRest) {
    CameraController* rig = Rig(0.0f);
    engine::Transform* camera = rig->MainCamera()->transform();
    const engine::Vector3 rest = camera->localPosition();
    rig->ShakeCamera(1.0f, 1.0f, 20);
    EXPECT_TRUE(rig->IsShaking());
    RunSeconds(0.5f);
    EXPECT_GT(engine::Vector3::Distance(camera->localPosition(), rest), 0.0f);
    rig->ShakeCamera(5.0f, 3.0f, 20);  // ignored
    // 1.1 s after the start the first shake is over, while an accepted second one would still have
    // more than four seconds to run.
    RunSeconds(0.6f);
    EXPECT_FALSE(rig->IsShaking());
    EXPECT_LT(engine::Vector3::Distance(camera->localPosition(), rest), 1e-3f);
    // A new shake is taken again, which shows that completion released the flag.
    rig->ShakeCamera(0.5f, 1.0f, 10);
    EXPECT_TRUE(rig->IsShaking());
}

TEST_F(CameraControllerTest, CameraSettingsPickAnOffset) {
    CameraController* rig = Rig(5.0f);
    rig->cameraOffsets = {{0, 0, 0}, {0, 30, -20}, {0, 40, -30}};
    const engine::Vector3 a = rig->offset;
    struct Case {
        const char* setting;
        engine::Vector3 offset;
    };
    for (const Case c : {Case{"D", a}, Case{"", a}, Case{"A", a}, Case{"B", {0, 30, -20}}, Case{"C", {0, 40, -30}}}) {
        // Reset for every case, since a setting that changes nothing would otherwise show the
        // offset left by the case before.
        rig->offset = a;
        rig->ChangeCameraSetting(c.setting);
        EXPECT_EQ(rig->offset, c.offset) << "setting '" << c.setting << "'";
    }
}

TEST_F(CameraControllerTest, TheRemoteSettingAppliesOnTheFirstFrame) {
    MakeGameData()->camSettings = "C";
    auto* rig = MakeCameraRig(nullptr, 5.0f, {0, 10, -10});
    // The offsets may be filled after the rig is made because Start reads them only on the first
    // step; "C" then takes index 2.
    rig->cameraOffsets = {{0, 0, 0}, {0, 30, -20}, {0, 40, -30}};
    Step();
    EXPECT_EQ(rig->offset, engine::Vector3(0, 40, -30));
}

TEST_F(CameraControllerTest, LabelsTurnAboutTheVerticalAxisTowardTheRig) {
    CameraController* rig = Rig(0.0f);
    rig->transform()->SetPosition({0, 10, -10});
    // Created inactive so that the position and the component are in place before activation lets
    // Awake store the starting rotation.
    auto* label = engine::GameObject::Create("Label", nullptr, false);
    label->transform()->SetPosition({0, 0, 0});
    auto* look = label->AddComponent<LookToCamera>();
    label->SetActive(true);
    Step();
    const engine::Quaternion q = label->transform()->rotation();
    EXPECT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-4f);
    // Facing away from the rig, level.
    EXPECT_NEAR(label->transform()->forward().x, 0.0f, 1e-3f);
    // The direction away from the rig is (0, -10, 10); without its downward tilt the label faces
    // straight along +z.
    EXPECT_GT(label->transform()->forward().z, 0.9f);

    look->useLookAt = true;
    Step();
    const engine::Vector3 toRig = (rig->transform()->position() - label->transform()->position()).normalized();
    EXPECT_LT(engine::Vector3::Distance(label->transform()->forward(), toRig), 1e-3f);
}

TEST_F(CameraControllerTest, ACullHoldsAQuarterSecond) {
    auto* go = engine::GameObject::Create("Wall", nullptr, false);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // The material and the radius must be set before activation, because Awake writes the radius
    // into the material only once.
    renderer->SetSharedMaterial(engine::AssetRef<engine::Material>(std::make_shared<engine::Material>("Wall")));
    auto* cull = go->AddComponent<CullableObject>();
    cull->radius = 2.5f;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat("_CullRadius"), 2.5f);
    cull->Cull({1, 2, 3});
    EXPECT_EQ(renderer->material()->GetVector("_CullPosition"), engine::Vector4(1, 2, 3, 0));
    // 0.2 s is inside the quarter-second hold, and the 0.1 s that follows takes it past the end.
    RunSeconds(0.2f);
    EXPECT_TRUE(cull->IsCulling());
    RunSeconds(0.1f);
    EXPECT_FALSE(cull->IsCulling());
    EXPECT_EQ(renderer->material()->GetVector("_CullPosition"), engine::Vector4(0, 0, 0, 0));
}

}  // namespace
