/*
 * Checks the animations through their controller by stepping headless time and reading the
 * target's transform. Make builds an inactive object carrying both components; the test adjusts
 * fields, activates it and starts the tween, unless startOnEnable does so. Sample times are chosen
 * against each animation's duration, so the expected values fall on peaks, rest points or clearly
 * in between.
 */
#include "interface/tweens/tween_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"

namespace {

class TweenControllerTest : public engine::testing::EngineTest {
protected:
    // Leaves the object inactive, so startOnEnable and the animation's fields are set before
    // OnEnable can read them.
    template <class A>
    A* Make(bool startOnEnable = false) {
        engine::GameObject* go = engine::GameObject::Create("Animated", nullptr, false);
        A* anim = go->AddComponent<A>();
        controller = go->AddComponent<TweenController>();
        controller->tweenAnimation = anim;
        controller->startOnEnable = startOnEnable;
        object = go;
        return anim;
    }
    float ScaleX() const { return object->transform()->localScale().x; }

    TweenController* controller = nullptr;
    engine::GameObject* object = nullptr;
};

TEST_F(TweenControllerTest, ScaleUpGrowsFromNothingAndRaisesOnceAtTheEnd) {
    auto* anim = Make<ScaleUpAnimation>();
    object->SetActive(true);
    int completed = 0;
    anim->AnimCompleted.Connect([&completed] { ++completed; });
    // Resetting before any start touches nothing.
    anim->Reset();
    // The scale-up's rest is zero, so a scale still at 1 shows that Reset did nothing without a
    // target.
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    controller->StartTween();
    EXPECT_FLOAT_EQ(ScaleX(), 0.0f);
    // Just short of the default 0.75 s duration; the next 0.1 s carries it past the end.
    RunSeconds(0.7f);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(ScaleX(), 1.0f);
    RunSeconds(0.1f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    // More time must not raise the event again, since the sequence does not loop.
    RunSeconds(1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenControllerTest, RestartsBeginFromRestAndStopsFreezeOrReset) {
    Make<ScaleUpDownAnimation>();
    object->SetActive(true);
    controller->StartTween();
    // Halfway up the 0.5 s rise, so the scale is about 1.05 and a missing reset would be visible
    // after the restart.
    RunSeconds(0.25f);
    const float mid = ScaleX();
    EXPECT_GT(mid, 1.0f);
    // The restart resets to 1 and leaves a single sequence running: after 0.5 s it is at the peak.
    controller->StartTween();
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    RunSeconds(0.5f);
    EXPECT_NEAR(ScaleX(), 1.1f, 1e-3f);
    // The second half second is the way down, back to 1.
    RunSeconds(0.5f);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-3f);

    RunSeconds(0.2f);
    controller->StopTween(false);
    const float frozen = ScaleX();
    // Long enough to change the scale visibly if the sequence were still alive.
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleX(), frozen);
    controller->StartTween();
    RunSeconds(0.2f);
    controller->StopTween(true);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(TweenControllerTest, StartOnEnableRestartsFromRestAfterADisableThatLeftItFrozen) {
    Make<ScaleUpDownAnimation>(true);
    object->SetActive(true);
    RunSeconds(0.25f);
    object->SetActive(false);
    const float frozen = ScaleX();
    EXPECT_GT(frozen, 1.0f);
    // Time passes while the object is disabled; an unchanged scale shows that OnDisable killed the
    // sequence.
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleX(), frozen);
    object->SetActive(true);
    // Read without stepping: the restart resets the scale inside the enable itself.
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    RunSeconds(0.5f);
    EXPECT_NEAR(ScaleX(), 1.1f, 1e-3f);
}

TEST_F(TweenControllerTest, ContinuousRotationKeepsTurningAndResetsToTheRecordedAngles) {
    auto* anim = Make<ContinuousRotateAnimation>();
    // Set before the start, because the sequence takes the duration when it is built.
    anim->duration = 1.0f;
    anim->axisToRotate = RotateAxis::YAxis;
    object->SetActive(true);
    controller->StartTween();
    RunSeconds(2.5f);
    // Two and a half turns: 900 degrees, read back as 180.
    EXPECT_NEAR(object->transform()->eulerAngles().y, 180.0f, 0.5f);

    // Under a turned parent the recorded world angles come back as local ones.
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform()->SetEulerAngles({0, 30, 0});
    engine::GameObject* child = engine::GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalEulerAngles({0, 10, 0});
    auto* rocker = child->AddComponent<RotateUpDownAnimation>();
    rocker->duration = 0.5f;
    rocker->rotateAmount = 90.0f;
    rocker->axisToRotate = RotateAxis::YAxis;
    // Started directly, without a controller. The start reads a world Y of 30 + 10 = 40 and swings
    // towards 90. The reset writes that 40 as the local angle, where the child began with 10.
    rocker->StartAnimation(child->transform());
    RunSeconds(0.25f);
    rocker->StopAnimation(true);
    EXPECT_NEAR(child->transform()->localEulerAngles().y, 40.0f, 0.01f);
}

TEST_F(TweenControllerTest, HandAnimationSwingsAndResetsToRest) {
    auto* hand = Make<QuestRewardHandAnimation>();
    hand->rotation = {0, 0, 20};
    object->SetActive(true);
    controller->StartTween();
    // One default animDuration brings scale and turn to their peak; the next second swings both
    // back.
    RunSeconds(1.0f);
    EXPECT_NEAR(ScaleX(), 1.1f, 1e-3f);
    EXPECT_NEAR(object->transform()->eulerAngles().z, 20.0f, 0.05f);
    RunSeconds(1.0f);
    EXPECT_NEAR(ScaleX(), 1.0f, 1e-3f);
    controller->StopTween(true);
    EXPECT_NEAR(object->transform()->eulerAngles().z, 0.0f, 1e-3f);
}

}  // namespace
