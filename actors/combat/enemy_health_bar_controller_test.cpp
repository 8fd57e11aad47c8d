/*
 * Checks the enemy health bar's fill and fade timing, and the endless drift animation. The bar
 * tests step frames of 1/100 s, so the alpha can be compared with the fade and hold times worked
 * out by hand.
 */
#include "actors/combat/enemy_health_bar_controller.h"

#include <gtest/gtest.h>

#include "actors/combat/continuous_move_up_down_animation.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/canvas.h"

namespace {

using engine::GameObject;

class EnemyHealthBarControllerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Bar", nullptr, false);
        group = go->AddComponent<engine::CanvasGroup>();
        fill = GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
        bar = go->AddComponent<EnemyHealthBarController>();
        bar->canvasGroup = group;
        bar->fillerImage = fill;
        go->SetActive(true);
    }
    // Runs whole 1/100 s frames.
    void Run(float seconds) { Step(static_cast<int>(seconds * 100.0f + 0.5f), 0.01f); }

    engine::CanvasGroup* group = nullptr;
    engine::Image* fill = nullptr;
    EnemyHealthBarController* bar = nullptr;
};

TEST_F(EnemyHealthBarControllerTest, StartsHiddenOnlyWhenItCanFade) {
    for (bool canFade : {true, false}) {
        SCOPED_TRACE(canFade);
        // Alpha and fill start from values that InitializeHealthBar should change, so stale ones
        // would show.
        group->SetAlpha(1.0f);
        fill->SetFillAmount(0.3f);
        bar->canFade = canFade;
        bar->InitializeHealthBar();
        EXPECT_EQ(fill->fillAmount(), 1.0f);
        EXPECT_EQ(group->alpha(), canFade ? 0.0f : 1.0f);
    }
}

TEST_F(EnemyHealthBarControllerTest, FadesInHoldsAndFadesOutWithQuickHitsKeepingItUp) {
    bar->InitializeHealthBar();
    bar->UpdateHealthBar(75, 100);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
    Run(0.2f);
    EXPECT_NEAR(group->alpha(), 0.2f / 0.35f, 0.02f);
    // A second hit 0.2 s later: the fade-in goes on from where it is.
    bar->UpdateHealthBar(50, 100);
    // 0.2 + 0.16 = 0.36 s is just past the 0.35 s fade, which holds only if the second hit did not
    // restart it.
    Run(0.16f);
    EXPECT_EQ(group->alpha(), 1.0f);
    // Held 0.75 s after it became fully visible.
    Run(0.7f);
    EXPECT_EQ(group->alpha(), 1.0f);
    // About 0.9 s after full view, 0.15 s of the fade-out has passed, leaving alpha near 1 - 0.15
    // / 0.35 = 0.57. The next 0.3 s take it past the end.
    Run(0.2f);
    EXPECT_LT(group->alpha(), 1.0f);
    EXPECT_GT(group->alpha(), 0.0f);
    Run(0.3f);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(bar->IsFadingOut());

    // A hit during the hold brings it back to full at once and holds again.
    bar->UpdateHealthBar(40, 100);
    Run(0.4f);
    ASSERT_EQ(group->alpha(), 1.0f);
    Run(0.5f);
    // Some 0.55 s of the hold are used up here. The hit starts it anew, so the 0.72 s that follow
    // still fit in 0.75 s; without the restart the bar would have faded out by then.
    bar->UpdateHealthBar(30, 100);
    Run(0.02f);
    EXPECT_EQ(group->alpha(), 1.0f);
    Run(0.7f);
    EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(EnemyHealthBarControllerTest, EmptyMaximumShowsAnEmptyBar) {
    bar->UpdateHealthBar(10, 0);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
}

using ContinuousMoveUpDownAnimationTest = engine::testing::EngineTest;

TEST_F(ContinuousMoveUpDownAnimationTest, DriftsBackAndForthAndResetsToItsLocalPlace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* item = GameObject::Create("Item", parent->transform());
    item->transform()->SetLocalPosition({0, 1, 0});
    auto* drift = parent->AddComponent<ContinuousMoveUpDownAnimation>();
    drift->duration = 1.0f;
    drift->yMovement = 0.5f;
    drift->xMovement = 0.2f;
    drift->StartAnimation(item->transform());
    // One leg lasts a second: y goes from 1 to 1.5, and x from the parent's 10 to 10.2 in world
    // space.
    RunSeconds(1.0f);
    EXPECT_NEAR(item->transform()->position().y, 1.5f, 0.02f);
    EXPECT_NEAR(item->transform()->position().x, 10.2f, 0.02f);
    RunSeconds(1.0f);
    EXPECT_NEAR(item->transform()->position().y, 1.0f, 0.02f) << "yoyo: back at the start";
    RunSeconds(0.5f);
    EXPECT_TRUE(drift->IsPlaying());
    // Half a second into a new leg the item is away from its start, so the exact match below comes
    // from the reset.
    drift->StopAnimation(true);
    EXPECT_EQ(item->transform()->localPosition(), engine::Vector3(0, 1, 0));
    EXPECT_FALSE(drift->IsPlaying());
}

}  // namespace
