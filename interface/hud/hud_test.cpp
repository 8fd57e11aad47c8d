/*
 * Checks the damage edges, resource slots and drag hint on a HUD opened through the UI manager,
 * then the fade panel and the dome bar on objects built by hand. Time advances through Step and
 * RunSeconds, and the waits are chosen against the durations in the tested code: slightly past the
 * end for a settled value, or well inside for motion. A change to a slide or fade length therefore
 * needs new waits here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/pointer_script.h"
#include "framework/events/event_manager.h"
#include "interface/hud/dome_size_progress_bar.h"
#include "interface/hud/fade_panel.h"
#include "interface/testing/hud_fixture.h"

namespace {

using Brindle::UIManager::PanelType;

// Expects the image to be set; a missing edge would crash the test, not fail it.
engine::Vector2 At(const engine::Ref<engine::Image>& image) { return image->rectTransform()->anchoredPosition(); }

class GamePanelTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        edges = hud->dynamicDamageIndicator.get();
        // The panel is opened before each test because its OnEnable resets the edges and starts
        // the listening that the hint test relies on.
        ui->ShowPanel(PanelType::Game, false);
        Step();
    }
    Brindle::UIManager::Utilities::DynamicDamageIndicator* edges = nullptr;
};

TEST_F(GamePanelTest, HitsSlideTheEdgesInWithinTheirBounds) {
    struct Case {
        const char* name;
        float minPercentage;
        std::vector<float> hitsAt;  // seconds from the first hit
        float top;                  // the top edge's y after the last hit settled (the others mirror it)
    };
    // With fraction 1 both bounds are 250, so each hit has the same target. With 0.4 the range is
    // 100 to 250: the first hit from rest still goes to 250, and the second, 0.2 s later, aims for
    // 500 and is held at 250.
    const std::vector<Case> table = {
        {"one hit", 1.0f, {0.0f}, -250.0f},
        {"two hits 0.05 s apart", 1.0f, {0.0f, 0.05f}, -250.0f},
        {"a smaller least slide still slides the full size once", 0.4f, {0.0f}, -250.0f},
        {"a second hit never passes the size", 0.4f, {0.0f, 0.2f}, -250.0f},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // Keeps Update from pulling the edges back while a settled position is being measured.
        edges->canUpdateDamageIndicatorPositions = false;
        edges->damageIndicatorMinIncreasePercentage = c.minPercentage;
        // Each case must start from rest, as the edges keep their position from the case before.
        edges->ResetDamageIndicators(false);
        float t = 0.0f;
        for (float at : c.hitsAt) {
            // The table holds times from the first hit, so only the difference is waited: 0 and
            // 0.05 give waits of 0 and 0.05 s. That second hit lands halfway through the first 0.1
            // s slide and replaces it.
            RunSeconds(at - t);
            t = at;
            hud->ShowDamageIndicator();
        }
        // A little longer than the 0.1 s slide, so the last hit has settled.
        RunSeconds(0.12f);
        EXPECT_FLOAT_EQ(At(edges->topDamageIndicator).y, c.top);
        EXPECT_FLOAT_EQ(At(edges->bottomDamageIndicator).y, -c.top);
        EXPECT_FLOAT_EQ(At(edges->leftDamageIndicator).x, -c.top);
        EXPECT_FLOAT_EQ(At(edges->rightDamageIndicator).x, c.top);
    }
    // Snapped: mid-slide the edge stands on whole units.
    edges->ResetDamageIndicators(false);
    hud->ShowDamageIndicator();
    // Three frames have to be shorter than the slide, or the edge would already stand at -250 and
    // the rounding check would prove nothing.
    Step(3);
    const float y = At(edges->topDamageIndicator).y;
    EXPECT_LT(y, 0.0f);
    EXPECT_GT(y, -250.0f);
    EXPECT_FLOAT_EQ(y, std::round(y));
}

TEST_F(GamePanelTest, EdgesReturnOnlyWhenAllowedAndTheHudReopeningPutsThemBack) {
    edges->canUpdateDamageIndicatorPositions = false;
    hud->ShowDamageIndicator();
    // Ten times the slide's length, to show that the edges stay in when the return is not allowed.
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(At(edges->topDamageIndicator).y, -250.0f);

    edges->canUpdateDamageIndicatorPositions = true;
    RunSeconds(1.0f);
    const float y = At(edges->topDamageIndicator).y;
    // Each frame removes a share equal to its length, so after one second about 1/e is left: 250 *
    // 0.37 is roughly 92, well under the limit of 125. The edge approaches zero without reaching
    // it, hence the strict check below.
    EXPECT_GT(y, -250.0f * 0.5f);
    EXPECT_LT(y, 0.0f);
    // The side edges must follow the top one back without crossing zero: right stays negative and
    // left stays positive.
    EXPECT_LT(At(edges->rightDamageIndicator).x, 0.0f);
    EXPECT_GT(At(edges->leftDamageIndicator).x, 0.0f);

    // Opening the HUD again puts every edge back at once and resets the slots.
    hud->AnimateCurrencyAmountText(CurrencyAmountHolderID::Money, CurrencyAnimationType::Normal, 5);
    // No frame runs between this call and the checks, so the reset has to happen during opening
    // and can't be the work of Update or a tween.
    ui->ShowPanel(PanelType::Game, false);
    EXPECT_EQ(At(edges->topDamageIndicator), engine::Vector2(0, 0));
    EXPECT_EQ(At(edges->leftDamageIndicator), engine::Vector2(0, 0));
    EXPECT_FALSE(Slot(CurrencyAmountHolderID::Money)->IsAnimating());
}

TEST_F(GamePanelTest, SlotsHideAndShowByKindAndTheHintFollowsTransitions) {
    hud->HideAllResources();
    for (int i = 0; i < kCurrencyAmountHolderCount; ++i)
        EXPECT_FALSE(Slot(static_cast<CurrencyAmountHolderID>(i))->gameObject()->activeSelf());
    // The flag is false here and true in the next call, and both slots appear, since only the kind
    // counts. Wood was not asked for and has to stay hidden.
    hud->ShowDiscoveredResource(static_cast<ResourceType>(2), false);
    hud->ShowDiscoveredResource(static_cast<ResourceType>(0), true);
    EXPECT_TRUE(Slot(CurrencyAmountHolderID::Iron)->gameObject()->activeSelf());
    EXPECT_TRUE(Slot(CurrencyAmountHolderID::Money)->gameObject()->activeSelf());
    EXPECT_FALSE(Slot(CurrencyAmountHolderID::Wood)->gameObject()->activeSelf());

    EXPECT_FALSE(hud->dragToMoveIndicator->activeSelf());
    // An empty planet is enough, because the HUD's handler ignores its argument.
    Brindle::EventManager::Get<LevelTransitionCompleted>().Execute(engine::Ref<Planet>());
    EXPECT_TRUE(hud->dragToMoveIndicator->activeSelf());
    // Switched off by hand so that a hint found on after the second event could only come from a
    // listener left behind.
    hud->SetDragToMoveIndicatorActive(false);
    // A closed HUD does not listen.
    ui->CloseAllPanels();
    Brindle::EventManager::Get<LevelTransitionCompleted>().Execute(engine::Ref<Planet>());
    EXPECT_FALSE(hud->dragToMoveIndicator->activeSelf());
}

class FadePanelTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        engine::Canvas* canvas = engine::testing::UiBuilder::MakeOverlayCanvas("Fade Canvas", 100);
        // Created inactive, so that the image and the panel can be wired before Awake runs.
        engine::GameObject* go = engine::CreateUIObject("Fade", canvas->transform(), false);
        image = go->AddComponent<engine::Image>();
        image->SetColor({0, 0, 0, 1});
        fade = go->AddComponent<FadePanel>();
        fade->panelType = PanelType::Fade;
        fade->fadeImage = image;
        // Activation comes last because Awake reads the image's colour and leaves early when
        // fadeImage is unset.
        go->SetActive(true);
    }
    engine::Image* image = nullptr;
    FadePanel* fade = nullptr;
};

TEST_F(FadePanelTest, FadesRunTheirCourseAndCallBackOnce) {
    struct Case {
        bool in;
        float startAlpha, endAlpha;
    };
    // The second case starts where the first ended, at alpha 1. The starting alpha is checked
    // before any frame runs, so it has to be set by the call itself.
    for (const Case& c : {Case{true, 0.0f, 1.0f}, Case{false, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.in);
        int called = 0;
        auto done = [&called] { ++called; };
        if (c.in) {
            fade->FadeIn(1.0f, done);
        } else {
            fade->FadeOut(1.0f, done);
        }
        EXPECT_FLOAT_EQ(image->color().a, c.startAlpha);
        RunSeconds(0.5f);
        // The sine easing is symmetric and passes 0.5 at half time; the tolerance allows for frame
        // steps that miss the exact middle.
        EXPECT_NEAR(image->color().a, 0.5f, 0.05f);
        EXPECT_EQ(called, 0);
        // Brings the total to 1.05 s, just past the end of the fade, by which time the callback
        // must have run exactly once.
        RunSeconds(0.55f);
        EXPECT_FLOAT_EQ(image->color().a, c.endAlpha);
        EXPECT_EQ(called, 1);
        // Only alpha may change; the black set on the image before Awake has to survive.
        EXPECT_FLOAT_EQ(image->color().r, 0.0f);
    }
    // Without a callback it simply ends.
    fade->FadeIn(0.2f);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);
}

TEST_F(FadePanelTest, OpeningThePanelDropsTheRunningFadeAndItsCallback) {
    int called = 0;
    // Stopped at 0.4 s of 1 s, the alpha is near 0.35, so both a fade that runs on and one that
    // jumps to its end would show up below.
    fade->FadeIn(1.0f, [&called] { ++called; });
    RunSeconds(0.4f);
    fade->gameObject()->SetActive(false);
    fade->gameObject()->SetActive(true);
    // Read after reopening, so it holds whatever alpha the dropped fade left. The following second
    // is longer than the remaining 0.6 s, enough for a surviving fade to finish and call back.
    const float frozen = image->color().a;
    RunSeconds(1.0f);
    EXPECT_EQ(called, 0);
    EXPECT_FLOAT_EQ(image->color().a, frozen);
}

class DomeSizeProgressBarTest : public engine::testing::EngineTest {};

TEST_F(DomeSizeProgressBarTest, PercentSignComesFirstAndCutsTowardZero) {
    engine::GameObject* go = engine::CreateUIObject("Dome Bar");
    auto* bar = go->AddComponent<DomeSizeProgressBar>();
    bar->progressBarFiller = go->AddComponent<engine::Image>();
    bar->percentageText = engine::CreateUIObject("Text", go->transform())->AddComponent<engine::Text>();
    struct Case {
        float fill;
        const char* text;
    };
    // 0.256 gives 25.6 and 0.999 gives 99.9; rounding would show 26 and 100, so these two tell
    // cutting from rounding. NaN has to read as zero.
    for (const Case& c : {Case{0.256f, "%25"}, Case{1.0f, "%100"}, Case{0.999f, "%99"}, Case{0.0f, "%0"},
                          Case{std::nanf(""), "%0"}}) {
        bar->UpdateBar(c.fill);
        EXPECT_EQ(bar->percentageText->text(), c.text) << c.fill;
    }
}

}  // namespace
