/*
 * Runs the widgets in the engine's test fixture: each test builds UI objects in code, assigns the
 * fields, advances time with Step or RunSeconds and checks what the widgets show. Most objects are
 * created inactive and switched on after wiring, because several components read their references
 * when enabled or started. Timings are checked on both sides of the expected moment rather than
 * exactly on it. Taps go through a scripted pointer, so the button tests cover the path from press
 * to event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "interface/widgets/custom_toggle.h"
#include "interface/widgets/floating_text.h"
#include "interface/widgets/money_button.h"
#include "interface/widgets/panel_fade_controller.h"
#include "interface/widgets/progress_bar_filler.h"
#include "interface/widgets/reward_controller.h"
#include "interface/widgets/reward_multiplier_bar.h"
#include "interface/widgets/set_panel_bounds.h"
#include "interface/widgets/two_buttons_controller.h"
#include "interface/widgets/warning_text.h"

namespace {

using engine::testing::UiBuilder;
namespace U = Brindle::UIManager::Utilities;

// Only the texture name is filled in; the tests compare that name to tell which sprite an image
// shows.
std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->texture = name;
    return s;
}

// Builds either warning class, so that both can go through the same checks.
class WarningTextTest : public engine::testing::EngineTest {
protected:
    template <class W>
    W* Make(bool withBackground) {
        // Left inactive until the fields are set, so Start sees the text and background already in
        // place.
        engine::GameObject* go = engine::CreateUIObject("Warning", nullptr, false);
        W* w = go->AddComponent<W>();
        w->warningText = engine::CreateUIObject("Text", go->transform())->AddComponent<engine::Text>();
        // Decided at compile time because the base warning has no bgImage; an ordinary if would
        // not compile for it.
        if constexpr (std::is_same_v<W, ::WarningText>) {
            if (withBackground) {
                w->bgImage = go->AddComponent<engine::Image>();
                // An alpha of 0.8 differs from the white default, so a wrongly restored colour
                // shows up.
                w->bgImage->SetColor({0.2f, 0.2f, 0.2f, 0.8f});
            }
        }
        go->SetActive(true);
        // Lets Start run, which collapses the scale and records the background's colour.
        Step();
        return w;
    }
};

TEST_F(WarningTextTest, BothWarningsPopPauseAndFadeOnTheirTimeline) {
    struct Sample {
        float at;
        float scale;  // -1: between 0 and 1
        float alpha;  // -1: between 0 and 1
    };
    struct Case {
        bool game;
        std::vector<Sample> samples;
    };
    // The plain warning pops until 0.5 s and fades until 2.0 s. The game's one pauses from 0.5 to
    // 1.0 s and fades until 2.5 s, so at 0.95 s its text is still opaque and at 2.0 s it is
    // midway. The last row has alpha 0 because Finish collapses the scale but leaves the text
    // faded.
    const std::vector<Case> table = {
        {false, {{0.25f, -1, 1}, {0.5f, 1, 1}, {1.0f, 1, -1}, {2.05f, 0, 0}}},
        {true, {{0.25f, -1, 1}, {0.5f, 1, 1}, {0.95f, 1, 1}, {2.0f, 1, -1}, {2.55f, 0, 0}}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.game);
        // Both are handled through the base class, so the virtual AppendFade alone makes the
        // difference in timing.
        U::WarningText* w = c.game ? static_cast<U::WarningText*>(Make<::WarningText>(false)) : Make<U::WarningText>(false);
        EXPECT_FLOAT_EQ(w->transform()->localScale().x, 0.0f);
        w->ShowWarningText(-1.0f);
        float t = 0.0f;
        for (const Sample& s : c.samples) {
            SCOPED_TRACE(s.at);
            // Sample times count from the show, so only the gap since the previous sample is run.
            RunSeconds(s.at - t);
            t = s.at;
            const float scale = w->transform()->localScale().x;
            const float alpha = w->warningText->color().a;
            // A negative expectation stands for an animation under way. For the scale that means
            // above 0 and not exactly 1.
            if (s.scale < 0) {
                EXPECT_GT(scale, 0.0f);
                EXPECT_NE(scale, 1.0f);
            } else {
                EXPECT_NEAR(scale, s.scale, 1e-4f);
            }
            if (s.alpha < 0) {
                EXPECT_GT(alpha, 0.0f);
                EXPECT_LT(alpha, 1.0f);
            } else {
                EXPECT_NEAR(alpha, s.alpha, 1e-4f);
            }
        }
        EXPECT_FALSE(w->IsActive());
    }
}

TEST_F(WarningTextTest, ShowsDuringAShowAreIgnoredAndALaterShowPopsAgain) {
    ::WarningText* w = Make<::WarningText>(true);
    const engine::Color bg = w->bgImage->color();
    w->ShowWarningText(-1.0f);
    // The pop and the pause take 1.0 s, so this lands 0.5 s into the 1.5 s fade.
    RunSeconds(1.5f);
    const float fading = w->warningText->color().a;
    EXPECT_LT(fading, 1.0f);
    EXPECT_LT(w->bgImage->color().a, bg.a);
    // Had this show been accepted, it would have set alpha back to 1 at once.
    w->ShowWarningText(-1.0f);
    EXPECT_FLOAT_EQ(w->warningText->color().a, fading);
    // Now 2.6 s after the first show, just past its end at 2.5 s; an accepted second show would
    // still be running.
    RunSeconds(1.1f);
    EXPECT_FALSE(w->IsActive());
    // OnHidden has put back the colour recorded in Start, including its alpha of 0.8.
    EXPECT_EQ(w->bgImage->color(), bg);
    w->ShowWarningText(-1.0f);
    // No time has passed since the call: the reset to zero scale and full alpha happens inside
    // ShowWarningText, not in its tweens.
    EXPECT_FLOAT_EQ(w->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(w->warningText->color().a, 1.0f);
    EXPECT_TRUE(w->IsActive());

    // Hiding a hidden warning is nothing; hiding a shown one ends it at once.
    w->HideWarningText();
    EXPECT_FALSE(w->IsActive());
    w->HideWarningText();
    EXPECT_FLOAT_EQ(w->transform()->localScale().x, 0.0f);
}

TEST_F(WarningTextTest, WithoutAutoHideItStaysAndPulses) {
    U::WarningText* w = Make<U::WarningText>(false);
    // Setting these after Start is fine, as they are read during the show: this one in
    // ShowWarningText, the next when the pop ends.
    w->autoHideActive = false;
    w->animateAfterPopOut = true;
    w->SetWarningText("YOU NEED LV. 2 SUIT!");
    w->ShowWarningText(-1.0f);
    // The pop ends at 0.5 s, and 0.25 s later the pulse is halfway up, near 1.05.
    RunSeconds(0.75f);
    EXPECT_GT(w->transform()->localScale().x, 1.0f);
    // Far longer than pop and fade together, so a warning that hid itself would be gone by now.
    RunSeconds(5.0f);
    EXPECT_TRUE(w->IsActive());
    EXPECT_FLOAT_EQ(w->warningText->color().a, 1.0f);
    EXPECT_EQ(w->warningText->text(), "YOU NEED LV. 2 SUIT!");
    w->HideWarningText();
    // Time runs on after hiding because a pulse left alive would scale the warning up again.
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(w->transform()->localScale().x, 0.0f);
}

// Makes buttons on one overlay canvas, created with the first button; each test gets a new fixture
// and so starts without one.
class ButtonsTest : public engine::testing::EngineTest {
protected:
    engine::Button* MakeButton(const std::string& name) {
        if (!canvas) canvas = UiBuilder::MakeOverlayCanvas();
        return UiBuilder::MakeButton(canvas->transform(), name, {0, 0}, {300, 120});
    }
    engine::Canvas* canvas = nullptr;
    engine::testing::PointerScript pointer;
};

TEST_F(ButtonsTest, ToggleTapsFlipAndTellWhileChangeStateIsSilent) {
    engine::Button* b = MakeButton("Haptics");
    // Switched off while the toggle is added, so it does not come alive before its sprites are
    // assigned.
    b->gameObject()->SetActive(false);
    auto* toggle = b->gameObject()->AddComponent<CustomToggle>();
    toggle->toggleOnSprite = engine::AssetRef<engine::Sprite>(MakeSprite("on.png"));
    toggle->toggleOffSprite = engine::AssetRef<engine::Sprite>(MakeSprite("off.png"));
    b->gameObject()->SetActive(true);
    std::vector<bool> heard;
    toggle->ButtonStateChanged.Connect([&heard](bool on) { heard.push_back(on); });
    auto* image = b->GetComponent<engine::Image>();

    // Set from code, the toggle changes its sprite but raises nothing; the taps below do both.
    toggle->ChangeState(true);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(image->sprite()->texture, "on.png");
    ASSERT_TRUE(pointer.Click(b->gameObject()));
    // Comparing the whole list checks the value and also that one tap raises the event just once.
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(image->sprite()->texture, "off.png");
    ASSERT_TRUE(pointer.Click(b->gameObject()));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle->IsOn());

    engine::Button* c = MakeButton("Check");
    c->gameObject()->SetActive(false);
    auto* box = c->gameObject()->AddComponent<CustomCheckBox>();
    // The tick starts hidden, so the first tap has to show it.
    box->checkBoxImage = engine::CreateUIObject("Tick", c->transform(), false);
    c->gameObject()->SetActive(true);
    int checks = 0;
    box->ButtonStateChanged.Connect([&checks](bool) { ++checks; });
    ASSERT_TRUE(pointer.Click(c->gameObject()));
    EXPECT_TRUE(box->checkBoxImage->activeSelf());
    box->ChangeState(false);
    EXPECT_FALSE(box->checkBoxImage->activeSelf());
    // Still 1 after ChangeState(false), so the check box is silent too when code changes it.
    EXPECT_EQ(checks, 1);
}

TEST_F(ButtonsTest, MoneyButtonGreysOutExactlyWhenNotInteractable) {
    engine::Button* b = MakeButton("Buy");
    auto* money = b->gameObject()->AddComponent<MoneyButton>();
    money->button = b;
    money->normalButtonSprite = engine::AssetRef<engine::Sprite>(MakeSprite("green.png"));
    money->grayedOutButtonSprite = engine::AssetRef<engine::Sprite>(MakeSprite("grey.png"));
    money->buttonTexts = {engine::CreateUIObject("Price", b->transform())->AddComponent<engine::Text>()};
    int clicks = 0;
    b->onClick.Connect([&clicks] { ++clicks; });
    // Off, on and off again, so both directions of the sprite change are covered.
    for (bool value : {false, true, false}) {
        money->SetInteractable(value);
        EXPECT_EQ(b->GetComponent<engine::Image>()->sprite()->texture, value ? "green.png" : "grey.png");
        // The pointer's click has to succeed on the grey button as well, so the final count of 1
        // shows that the button ignored it, not that the tap missed.
        ASSERT_TRUE(pointer.Click(b->gameObject()));
    }
    EXPECT_EQ(clicks, 1);
    money->SetButtonText(0, "1.5K");
    // There is a single text, so index 3 is out of range and must leave it alone.
    money->SetButtonText(3, "ignored");
    EXPECT_EQ(money->buttonTexts[0]->text(), "1.5K");
}

TEST_F(ButtonsTest, SecondButtonComesLateAndDisablingEndsTheWait) {
    engine::GameObject* go = engine::CreateUIObject("Two", nullptr, false);
    auto* two = go->AddComponent<U::TwoButtonsController>();
    engine::Button* one = MakeButton("One");
    engine::Button* second = MakeButton("Second");
    // Both buttons are made at the same spot; moved 300 down, this one no longer overlaps the
    // other, and each tap reaches the button it is meant for.
    second->transform()->SetLocalPosition({0, -300, 0});
    two->buttonOne = one->gameObject()->AddComponent<U::ButtonWithTexts>();
    two->buttonOne->button = one;
    two->buttonTwo = second->gameObject()->AddComponent<U::ButtonWithTexts>();
    two->buttonTwo->button = second;
    // The click handlers are attached on enabling, so both buttons have to be assigned by now.
    go->SetActive(true);
    int oneClicks = 0, twoClicks = 0;
    two->ButtonOneClicked.Connect([&oneClicks] { ++oneClicks; });
    two->ButtonTwoClicked.Connect([&twoClicks] { ++twoClicks; });

    // No wait is started for zero, so button two stays visible.
    two->InitializeTwoButtonsController(0.0f);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    two->InitializeTwoButtonsController(2.0f);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    // 1.9 s and then 2.1 s in all: the button must come back between the two.
    RunSeconds(1.9f);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    RunSeconds(0.2f);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    ASSERT_TRUE(pointer.Click(second->gameObject()));
    ASSERT_TRUE(pointer.Click(one->gameObject()));
    EXPECT_EQ(oneClicks, 1);
    EXPECT_EQ(twoClicks, 1);

    two->InitializeTwoButtonsController(2.0f);
    // Disabling in mid-wait runs ResetController, which shows button two at once and ends the
    // wait.
    go->SetActive(false);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_FALSE(two->IsWaiting());
    // An index without a button must not fall through to one of the real ones.
    two->SetButtonInteractable(7, false);
    EXPECT_TRUE(one->interactable());
}

class RewardScreenTest : public engine::testing::EngineTest {};

TEST_F(RewardScreenTest, MultiplierRangesIncludeTheirStartAndExcludeTheirEnd) {
    engine::GameObject* go = engine::CreateUIObject("Bar", nullptr, false);
    auto* bar = go->AddComponent<U::HorizontalRewardMultiplierBar>();
    bar->barWidth = 1000.0f;
    // Keeps the arrow still, so the positions set by the test are the ones measured.
    bar->startOnEnable = false;
    bar->barArrow = UiBuilder::MakeImage(go->transform(), "Arrow", {0, 0}, {20, 40});
    // Nothing covers 0.8 and above, which leaves room to check the fallback of 1.
    bar->rewardsAndRanges = {{0.0f, 0.3f, 2}, {0.3f, 0.6f, 3}, {0.6f, 0.8f, 5}};
    go->SetActive(true);
    struct Case {
        float x;
        int multiplier;
    };
    // With a width of 1000, 299 and 300 sit on either side of the 0.3 boundary. 600 and 800 check
    // that a range's end belongs to the next range, or to none.
    for (const Case& c : {Case{0, 2}, Case{299, 2}, Case{300, 3}, Case{600, 5}, Case{800, 1}, Case{950, 1}}) {
        bar->barArrow->rectTransform()->SetAnchoredPosition({c.x, 0});
        EXPECT_EQ(bar->GetRewardMultiplier(), c.multiplier) << c.x;
    }
    // The arrow swings between the offsets on real time, also while the game is paused.
    bar->arrowMovementOffset = 100.0f;
    bar->arrowMoveDuration = 1.0f;
    // Must follow the new offset, since it copies it into the start position that StartBar uses.
    bar->SetArrowInitialPosition();
    bar->StartBar();
    EXPECT_FLOAT_EQ(bar->barArrow->rectTransform()->anchoredPosition().x, 100.0f);
    // With game time stopped, only a tween on unscaled time can still move the arrow.
    engine::Time::SetTimeScale(0.0f);
    RunSeconds(1.0f);
    engine::Time::SetTimeScale(1.0f);
    // One leg takes 1 s, from 100 to 1000 - 100 = 900. The tolerance of 1 allows for frame steps.
    EXPECT_NEAR(bar->barArrow->rectTransform()->anchoredPosition().x, 900.0f, 1.0f);
    bar->StopBar();
    const float stopped = bar->barArrow->rectTransform()->anchoredPosition().x;
    // Time runs on to show that the arrow really has stopped, not just that its position was read.
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(bar->barArrow->rectTransform()->anchoredPosition().x, stopped);
}

TEST_F(RewardScreenTest, ProgressFillsWithAPercentageAndReportsOnce) {
    engine::GameObject* go = engine::CreateUIObject("Progress");
    auto* bar = go->AddComponent<U::ProgressBarFiller>();
    bar->barFillerImage = UiBuilder::MakeImage(go->transform(), "Fill", {0, 0}, {400, 40});
    bar->percentageText = engine::CreateUIObject("Percent", go->transform())->AddComponent<engine::Text>();
    bar->fillDuration = 0.5f;
    std::vector<float> reached;
    bar->FillCompleted.Connect([&reached](float v) { reached.push_back(v); });
    // Fills from 0 to 0.25 over the 0.5 s set above.
    bar->FillTest();
    // InitializeBar writes the text directly, so it is right before any frame has run.
    EXPECT_EQ(bar->percentageText->text(), "0%");
    RunSeconds(0.25f);
    const float mid = bar->GetCurrentFillValue(false);
    // Half the time gives about 0.125; the wide bounds leave room for frame steps.
    EXPECT_GT(mid, 0.05f);
    EXPECT_LT(mid, 0.2f);
    RunSeconds(0.3f);
    // A single entry means the completion was raised once, with the amount the bar really reached.
    EXPECT_EQ(reached, std::vector<float>{0.25f});
    EXPECT_EQ(bar->percentageText->text(), "25%");
    // Rounding would show 100% on a bar that is not yet full.
    EXPECT_EQ(U::ProgressBarFiller::Percentage(0.999f), "99%");
}

TEST_F(RewardScreenTest, FadeOutAfterFadeInStartsOpaqueAndStaysLocked) {
    engine::GameObject* go = engine::CreateUIObject("Panel");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    auto* fade = go->AddComponent<U::PanelFadeController>();
    fade->panelCanvasGroup = group;
    fade->FadeIn();
    EXPECT_FALSE(group->interactable());
    // Relies on the default fade times being no longer than these 0.3 s.
    RunSeconds(0.3f);
    EXPECT_TRUE(group->interactable());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    fade->FadeIn();
    RunSeconds(0.1f);
    // Comes during the second fade-in. Alpha must jump to 1, and the interrupted fade must not
    // unlock the group later.
    fade->FadeOut();
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable());
}

TEST_F(RewardScreenTest, ClaimMultipliesGetPaysPlainAndOnlyTheLastDelayShowsGet) {
    engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    engine::GameObject* go = engine::CreateUIObject("Reward", canvas->transform(), false);
    auto* reward = go->AddComponent<RewardController>();
    engine::GameObject* barObject = engine::CreateUIObject("Bar", go->transform(), false);
    auto* bar = barObject->AddComponent<U::HorizontalRewardMultiplierBar>();
    bar->barArrow = UiBuilder::MakeImage(barObject->transform(), "Arrow", {0, 0}, {20, 40});
    // Wide enough that the multiplier is 3 wherever the arrow stands along the bar.
    bar->rewardsAndRanges = {{0.0f, 2.0f, 3}};
    barObject->SetActive(true);
    reward->rewardMultiplierBar = bar;
    engine::Button* claim = UiBuilder::MakeButton(go->transform(), "Claim", {0, 0}, {300, 100});
    engine::Button* get = UiBuilder::MakeButton(go->transform(), "Get", {0, -300}, {300, 100});
    reward->claimButton = claim->gameObject()->AddComponent<U::ButtonWithTexts>();
    reward->claimButton->button = claim;
    reward->claimButton->buttonTexts = {engine::CreateUIObject("M", claim->transform())->AddComponent<engine::Text>(),
                                        engine::CreateUIObject("A", claim->transform())->AddComponent<engine::Text>()};
    reward->getButton = get->gameObject()->AddComponent<U::ButtonWithTexts>();
    reward->getButton->button = get;
    reward->getButton->buttonTexts = {engine::CreateUIObject("G", get->transform())->AddComponent<engine::Text>()};
    go->SetActive(true);
    std::vector<std::pair<int, int>> claims;
    std::vector<int> gets;
    reward->ClaimButtonClicked.Connect([&claims](int m, int a) { claims.emplace_back(m, a); });
    reward->GetButtonClicked.Connect([&gets](int a) { gets.push_back(a); });

    reward->InitializeRewardController(40, 1.0f);
    RunSeconds(0.5f);
    // Replaces the first call halfway through its 1 s delay, with a new amount and a longer delay.
    reward->InitializeRewardController(50, 2.0f);
    EXPECT_EQ(reward->getButton->buttonTexts[0]->text(), "+50");
    // The first delay would have run out by now, so a Get button on screen would mean the old wait
    // survived.
    RunSeconds(1.0f);
    EXPECT_FALSE(get->gameObject()->activeSelf());
    EXPECT_EQ(reward->claimButton->buttonTexts[0]->text(), "3x");
    // The claim shows the multiplied amount, 50 x 3 = 150, while Get above shows the plain 50.
    EXPECT_EQ(reward->claimButton->buttonTexts[1]->text(), "+150");
    // 2.1 s after the second call, just past its 2 s delay.
    RunSeconds(1.1f);
    EXPECT_TRUE(get->gameObject()->activeSelf());
    engine::testing::PointerScript pointer;
    ASSERT_TRUE(pointer.Click(claim->gameObject()));
    ASSERT_TRUE(pointer.Click(get->gameObject()));
    EXPECT_EQ(claims, (std::vector<std::pair<int, int>>{{3, 150}}));
    EXPECT_EQ(gets, std::vector<int>{50});
}

class SetPanelBoundsTest : public engine::testing::EngineTest {
protected:
    // The screen's size and safe area are static and outlive a test, so they are put back for the
    // tests that follow.
    void TearDown() override {
        engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::Screen::SetSafeArea({0, 0, static_cast<float>(engine::Screen::kDefaultWidth),
                                     static_cast<float>(engine::Screen::kDefaultHeight)});
    }
};

TEST_F(SetPanelBoundsTest, AnchorsFollowTheSafeArea) {
    struct Case {
        engine::Rect safe;
        engine::Vector2 min, max;
    };
    // The second case cuts 96 off both ends of a 1920 high screen: 96 / 1920 = 0.05 and (96 +
    // 1728) / 1920 = 0.95.
    const std::vector<Case> table = {
        {{0, 0, 1080, 1920}, {0, 0}, {1, 1}},
        {{0, 96, 1080, 1728}, {0, 0.05f}, {1, 0.95f}},
    };
    for (const Case& c : table) {
        engine::Screen::SetSafeArea(c.safe);
        // A new panel for each case, because the anchors are set in Start.
        engine::GameObject* go = engine::CreateUIObject("Panel");
        go->AddComponent<U::SetPanelBounds>();
        Step(2);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        EXPECT_NEAR(rt->anchorMin().y, c.min.y, 1e-5f);
        EXPECT_NEAR(rt->anchorMax().y, c.max.y, 1e-5f);
        EXPECT_NEAR(rt->anchorMin().x, c.min.x, 1e-5f);
        EXPECT_FLOAT_EQ(U::SetPanelBounds::GetSafeAreaX(), c.safe.x);
    }
}

}  // namespace


namespace {

class FloatingTextTest : public engine::testing::EngineTest {
protected:
    U::FloatingText* Make(float despawnDuration, bool withAnim) {
        engine::GameObject* go = engine::CreateUIObject("Floating", nullptr, false);
        auto* f = go->AddComponent<U::FloatingText>();
        f->targetText = go->AddComponent<engine::Text>();
        f->despawnDuration = despawnDuration;
        if (withAnim) f->initializationAnim = go->AddComponent<U::MoveUpAndFadeOut>();
        // Returned inactive, so each test decides when OnEnable starts the animation.
        return f;
    }
};

TEST_F(FloatingTextTest, RisesFadesAndDespawnsOnlyWithADuration) {
    // A duration of 0 switches the despawn timer off, leaving only the animation.
    U::FloatingText* stays = Make(0.0f, true);
    stays->gameObject()->SetActive(true);
    stays->SetText("+5", {1, 1, 0, 1});
    RunSeconds(0.6f);
    // The rise starts at y 0 and is over within 0.6 s, so this rests on the default movement of 2
    // and the default animation time.
    EXPECT_NEAR(stays->transform()->position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(stays->TargetText()->color().a, 0.0f, 1e-3f);
    RunSeconds(3.0f);
    EXPECT_FALSE(stays->gameObject()->IsDestroyed());
    EXPECT_TRUE(stays->gameObject()->activeSelf());

    // Without a pool it goes for good once its time is up, and its text is whole again.
    U::FloatingText* goes = Make(0.5f, false);
    goes->gameObject()->SetActive(true);
    goes->SetText("-3");
    // A Ref turns false once its object is destroyed, which the plain pointer could not show.
    engine::Ref<engine::GameObject> gone = goes->gameObject();
    // 0.4 s and then 0.6 s in all, on either side of the 0.5 s lifetime.
    RunSeconds(0.4f);
    EXPECT_TRUE(gone);
    RunSeconds(0.2f);
    EXPECT_FALSE(gone);
}

}  // namespace
