/*
 * Checks the signs by running engine time and then reading alpha, text, scale, colour and active
 * state. The tests build small object trees in code and often keep a host inactive until its
 * references are assigned, because hooks such as Awake and OnEnable read them on activation.
 * RunSeconds and Step then move tweens and Update methods on. The waits are picked to fall inside
 * or just past a known span, such as the 1 s hide delay, the 0.5 s hide or the 0.1 s show.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "economy/buildings/resource_converter/resource_converter_machine.h"
#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "framework/pool/pool_manager.h"
#include "interface/indicators/button_clicker.h"
#include "interface/indicators/multi_resource_indicator.h"
#include "interface/indicators/open_panel_indicator.h"
#include "interface/indicators/resource_converter_machine_indicator.h"
#include "interface/indicators/resource_indicator.h"
#include "interface/indicators/resource_provider_weapon_warning_indicator.h"
#include "interface/indicators/timer_indicator.h"
#include "interface/panels/ui_manager.h"
#include "interface/testing/recording_panel.h"

namespace {

using engine::testing::UiBuilder;

class ResourceIndicatorTest : public engine::testing::EngineTest {
protected:
    // The host stays inactive until maxIndicator is set, since Awake is what hides the badge. The
    // badge is given no CanvasGroup here; BadgeGroup adds one during Awake.
    void SetUp() override {
        engine::Canvas* canvas = UiBuilder::MakeWorldCanvas("Sign", {0, 2, 0}, {200, 100}, 0.01f);
        engine::GameObject* go = engine::CreateUIObject("Indicator", canvas->transform(), false);
        group = go->AddComponent<engine::CanvasGroup>();
        indicator = go->AddComponent<ResourceIndicator>();
        indicator->resourceAmountText = engine::CreateUIObject("Amount", go->transform())->AddComponent<engine::Text>();
        badge = engine::CreateUIObject("Max", go->transform());
        indicator->maxIndicator = badge;
        go->SetActive(true);
    }
    // Reads the CanvasGroup that the indicator itself adds to the badge, so it works only once
    // SetUp has activated the host.
    float BadgeAlpha() const { return badge->GetComponent<engine::CanvasGroup>()->alpha(); }

    engine::CanvasGroup* group = nullptr;
    ResourceIndicator* indicator = nullptr;
    engine::GameObject* badge = nullptr;
};

TEST_F(ResourceIndicatorTest, TextAndBadgeFollowAmountAndCapacity) {
    struct Case {
        int current, max;
        const char* text;
        bool badge;
    };
    // In {5, 0} the amount is above the capacity, yet the badge stays off because a capacity of 0
    // or less means there is none. {11, 10} shows that overfull still counts as full, and {3, 10}
    // comes after two full rows to prove that the badge is taken away again.
    const std::vector<Case> table = {
        {5, 0, "5", false}, {10, 10, "10/10", true}, {11, 10, "11/10", true}, {3, 10, "3/10", false},
        {-2, -1, "-2", false},
    };
    // No update has run yet, so this 0 comes from Awake alone.
    EXPECT_FLOAT_EQ(BadgeAlpha(), 0.0f);
    for (const Case& c : table) {
        SCOPED_TRACE(c.text);
        indicator->UpdateIndicator(c.current, c.max);
        EXPECT_EQ(indicator->resourceAmountText->text(), c.text);
        EXPECT_FLOAT_EQ(BadgeAlpha(), c.badge ? 1.0f : 0.0f);
        // The pulse takes 0.25 s to grow to 1.1, so at 0.2 s a full badge is still on its first
        // way up and its scale is above 1.
        RunSeconds(0.2f);
        // A full sign pulses; an empty one stands still.
        EXPECT_EQ(badge->transform()->localScale().x > 1.0f, c.badge);
        // Puts the scale back to 1 so that the next row measures its own tween and not what this
        // one left.
        badge->transform()->SetLocalScale(engine::Vector3::one());
    }
}

TEST_F(ResourceIndicatorTest, FadesOnlyOnChangeAndAShowCancelsAPendingHide) {
    // Set after Awake, so the sign believes it is shown while its alpha says otherwise; a fade
    // started by mistake would become visible.
    group->SetAlpha(0.0f);
    // Wakes as shown: the first show does nothing, even at alpha 0.
    indicator->ShowResourceIndicator(true);
    // Three times the length of a show, so a started fade would have reached 1 by now.
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

    group->SetAlpha(1.0f);
    indicator->ShowResourceIndicator(false);
    RunSeconds(0.9f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);  // the hide waits 1 s
    // 1.25 s after the hide began: 1 s of waiting and 0.25 s of the 0.5 s fade, which leaves alpha
    // about halfway.
    RunSeconds(0.35f);
    const float mid = group->alpha();
    EXPECT_LT(mid, 1.0f);
    EXPECT_GT(mid, 0.0f);
    indicator->ShowResourceIndicator(true);
    // Just over the 0.1 s of a show, which starts at once from the halfway alpha.
    RunSeconds(0.12f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // The dropped hide would have ended 1.5 s after its start. This wait passes that moment, so a
    // hide still running would show up as alpha 0.
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    // Disabled mid-fade, the fade jumps to its end.
    indicator->ShowResourceIndicator(false);
    // The hide is still in its 1 s wait here, so alpha can be 0 after the next line only because
    // OnDisable completes the tween.
    RunSeconds(0.2f);
    indicator->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

class MultiResourceIndicatorTest : public engine::testing::EngineTest {
protected:
    // The template is a separate object with its text and icon as children, so that each copy
    // carries its own pair. The container is the indicator's own transform, which makes the copies
    // its children.
    void SetUp() override {
        engine::GameObject* go = engine::CreateUIObject("Multi");
        indicator = go->AddComponent<MultiResourceIndicator>();
        engine::GameObject* t = engine::CreateUIObject("Line", nullptr, false);
        auto* holder = t->AddComponent<ResourceAmountHolder>();
        holder->resourceAmountText = engine::CreateUIObject("Amount", t->transform())->AddComponent<engine::Text>();
        holder->resourceImage = engine::CreateUIObject("Icon", t->transform())->AddComponent<engine::Image>();
        templateObject = t;
        t->SetActive(true);
        indicator->resourceAmountHolderTemplate = holder;
        indicator->resourceAmountHoldersContainer = go->transform();
    }
    // Joins the texts in the order the lines were made and marks an inactive line with "(off)", so
    // one string checks order, amount and visibility together.
    std::string Lines() const {
        std::string s;
        for (ResourceAmountHolder* h : indicator->Holders())
            s += (s.empty() ? "" : " ") + h->resourceAmountText->text() + (h->gameObject()->activeSelf() ? "" : "(off)");
        return s;
    }
    MultiResourceIndicator* indicator = nullptr;
    engine::GameObject* templateObject = nullptr;
};

TEST_F(MultiResourceIndicatorTest, LinesKeepTheirFirstOrderAndHideWhenMissingOrZero) {
    // A map walks these kinds by number, as 0, 2, 5, but the table introduces them as iron, wood,
    // money. Sorting by kind would therefore give different strings from keeping the order of
    // first appearance.
    const auto iron = static_cast<ResourceType>(2);
    const auto wood = static_cast<ResourceType>(5);
    const auto money = static_cast<ResourceType>(0);
    struct Case {
        bool showZeros;
        std::map<ResourceType, int> amounts;
        const char* lines;
    };
    // The rows build on each other. Iron at 0 makes a hidden line that holds first place; wood
    // then goes second. In the fourth row iron is missing and keeps its old text 3, wood is
    // rewritten to 0 and hidden, and money comes last although its number is the lowest.
    const std::vector<Case> table = {
        {false, {{iron, 0}}, "0(off)"},
        {false, {{wood, 4}}, "0(off) 4"},
        {false, {{iron, 3}, {wood, 4}}, "3 4"},
        {false, {{money, 7}, {wood, 0}}, "3(off) 0(off) 7"},
        {true, {{iron, 0}, {wood, 0}, {money, 1}}, "0 0 1"},
    };
    // One indicator serves the whole table and is not reset between rows, so changing the order of
    // the rows changes the expected strings.
    for (const Case& c : table) {
        SCOPED_TRACE(c.lines);
        indicator->showZeroAmountResources = c.showZeros;
        indicator->UpdateIndicator(c.amounts);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(MultiResourceIndicatorTest, TimerAndMultiSignsRestartTheirFadeOnEveryCall) {
    // The fixture has no CanvasGroup. Adding it here is early enough because the indicator looks
    // it up at its first show or hide.
    auto* group = indicator->gameObject()->AddComponent<engine::CanvasGroup>();
    indicator->ShowResourceIndicator(false);
    RunSeconds(0.5f);
    indicator->ShowResourceIndicator(false);
    // 1.4 s after the first hide but 0.9 s after the second. Had the first kept running, it would
    // be 0.4 s into its fade and alpha well below 1.
    RunSeconds(0.9f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);  // the second hide began its wait again
    // Now 1.6 s after the second hide, past its 1 s wait and 0.5 s fade.
    RunSeconds(0.7f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

    engine::GameObject* go = engine::CreateUIObject("Timer");
    auto* timerGroup = go->AddComponent<engine::CanvasGroup>();
    auto* timer = go->AddComponent<TimerIndicator>();
    timer->timerText = go->AddComponent<engine::Text>();
    timer->UpdateIndicator("01:15");
    EXPECT_EQ(timer->timerText->text(), "01:15");
    timerGroup->SetAlpha(0.0f);
    timer->ShowTimerIndicator(true);
    // Half of the 0.1 s show, so reaching exactly 1 on the next line takes a fade that is
    // completed on disable, not merely stopped.
    RunSeconds(0.05f);
    go->SetActive(false);
    EXPECT_FLOAT_EQ(timerGroup->alpha(), 1.0f);
}

class WorldButtonsTest : public engine::testing::EngineTest {};

TEST_F(WorldButtonsTest, OpenPanelIndicatorTellsItsOwnerThenOpensThePanelOnATap) {
    engine::GameObject* panelObject = engine::GameObject::Create("House Upgrade", nullptr, false);
    auto* panel = panelObject->AddComponent<RecordingPanel>();
    panel->panelType = Brindle::UIManager::PanelType::HouseUpgrade;
    panelObject->SetActive(true);
    engine::GameObject* uiObject = engine::GameObject::Create("UI", nullptr, false);
    auto* ui = uiObject->AddComponent<Brindle::UIManager::UIManager>();
    // The manager gets its panel list while its object is inactive, so the list is in place when
    // it wakes.
    ui->_allPanels = {panel};
    uiObject->SetActive(true);

    engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    engine::Button* button = UiBuilder::MakeButton(canvas->transform(), "House Button", {0, 0}, {200, 200});
    engine::GameObject* go = engine::GameObject::Create("Indicator", nullptr, false);
    auto* indicator = go->AddComponent<OpenPanelIndicator>();
    indicator->panelType = Brindle::UIManager::PanelType::HouseUpgrade;
    indicator->showPanelButton = button;
    go->SetActive(true);
    std::vector<std::string> order;
    // Records the panel's state at the moment of the event: "about" means it was still closed, so
    // the order of event and opening is checked and not just that both happened.
    indicator->PanelAboutToOpen.Connect([&order, panel] { order.push_back(panel->isOpen ? "open" : "about"); });
    engine::testing::PointerScript pointer;
    ASSERT_TRUE(pointer.Click(button->gameObject()));
    EXPECT_EQ(order, std::vector<std::string>{"about"});
    EXPECT_TRUE(panel->isOpen);

    // Disabled, it no longer hears the button.
    ui->CloseAllPanels();
    go->SetActive(false);
    // The button hangs under the canvas and not under the indicator, so it can still be clicked
    // while the indicator is off. Only the removed listener keeps the panel shut and the event
    // count at 1.
    ASSERT_TRUE(pointer.Click(button->gameObject()));
    EXPECT_FALSE(panel->isOpen);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(WorldButtonsTest, ButtonClickerPunchesAndSettlesBack) {
    engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    engine::Button* button = UiBuilder::MakeButton(canvas->transform(), "Button", {0, 0}, {200, 200});
    // Switched off while the clicker is added and set up, so that it wakes with its button and
    // duration in place.
    button->gameObject()->SetActive(false);
    auto* clicker = button->gameObject()->AddComponent<ButtonClicker>();
    clicker->buttonToClicked = button;
    clicker->duration = 0.3f;
    button->gameObject()->SetActive(true);
    engine::testing::PointerScript pointer;
    ASSERT_TRUE(pointer.Click(button->gameObject()));
    float peak = 1.0f;
    // The punch rises and falls, so the largest scale is gathered frame by frame; a single reading
    // could miss it.
    for (int i = 0; i < 12; ++i) {
        Step();
        peak = std::max(peak, button->transform()->localScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    // The punch may add a tenth at most; the extra 0.0001 allows for float rounding.
    EXPECT_LE(peak, 1.1001f);
    // A whole duration more, so the punch is over however much time the 12 steps covered.
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
}

class WeaponWarningTest : public engine::testing::EngineTest {};

TEST_F(WeaponWarningTest, FadesOverItsOwnDurationAndGoesBackToThePoolWithFullAlpha) {
    // The template is never activated itself; the checks below run on the object that Spawn
    // returns.
    engine::GameObject* t = engine::GameObject::Create("Warning", nullptr, false);
    auto* w = t->AddComponent<ResourceProviderWeaponWarningIndicator>();
    w->weaponImage = engine::GameObject::Create("Weapon", t->transform())->AddComponent<engine::SpriteRenderer>();
    w->arrowImage = engine::GameObject::Create("Arrow", t->transform())->AddComponent<engine::SpriteRenderer>();
    w->warningText = engine::CreateUIObject("Text", t->transform())->AddComponent<engine::Text>();
    Brindle::PoolManager::ObjectPool pool;
    pool.objectTemplate = t;
    pool.maximumInstances = 1;
    pool.poolType = Brindle::PoolManager::Pools::Types::ResourceProviderWeaponWarningIndicator;
    engine::GameObject* poolObject = engine::GameObject::Create("Pools", nullptr, false);
    auto* pools = poolObject->AddComponent<Brindle::PoolManager::PoolManager>();
    pools->pools = {pool};
    poolObject->SetActive(true);

    engine::GameObject* sign = pools->Spawn(pool.poolType);
    ASSERT_NE(sign, nullptr);
    auto* warning = sign->GetComponent<ResourceProviderWeaponWarningIndicator>();
    warning->Initialize({}, "Need Lvl. 3", 0.0f);
    EXPECT_EQ(warning->warningText->text(), "Need Lvl. 3");
    // Partway through the fade: the sign is still active, and arrow and text must have lost the
    // same share of alpha.
    RunSeconds(0.5f);
    EXPECT_TRUE(sign->activeSelf());
    EXPECT_LT(warning->arrowImage->color().a, 0.9f);
    EXPECT_NEAR(warning->arrowImage->color().a, warning->warningText->color().a, 1e-5f);
    // 1.1 s in all, by which time the sign has ended its fade and released itself.
    RunSeconds(0.6f);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_TRUE(pools->GetObjectPool(pool.poolType)->IsPassive(sign));
    // Colours live on the pooled object, so a sign returned faded out would start its next use
    // invisible.
    EXPECT_FLOAT_EQ(warning->weaponImage->color().a, 1.0f);
    EXPECT_FLOAT_EQ(warning->warningText->color().a, 1.0f);
}

}  // namespace


namespace {

// A converter whose timer the test sets.
class ScriptedConverter : public ResourceConverterMachine {
public:
    // Writes the inherited field directly, which fixes the progress without waiting for a
    // conversion to run.
    void SetTimer(float t) { _conversionTimer = t; }
};

class ConverterSignsTest : public engine::testing::EngineTest {};

TEST_F(ConverterSignsTest, RecipeAndProgressFollowTheFirstMachine) {
    engine::GameObject* go = engine::GameObject::Create("Converter");
    auto* machine = go->AddComponent<ScriptedConverter>();
    machine->minAmountNeededForConversion = 4;
    machine->SetConversionFrequency(2.0f);
    // With a minimum of 4, 10 queued units make 10 / 4 = 2 whole products. The timer of 0.5
    // against a period of 2 gives the fill of 0.25.
    machine->IncreaseResourceAmountToBeConverting(10);
    machine->SetTimer(0.5f);
    auto* other = go->AddComponent<ScriptedConverter>();
    // A different minimum, so a sign that wrongly took the second machine would read 7 instead of
    // 4.
    other->minAmountNeededForConversion = 7;

    engine::GameObject* signObject = engine::CreateUIObject("Signs");
    auto* recipe = signObject->AddComponent<ResourceConverterMachineIndicator>();
    recipe->fromResourceAmount = engine::CreateUIObject("From", signObject->transform())->AddComponent<engine::Text>();
    recipe->toResourceAmount = engine::CreateUIObject("To", signObject->transform())->AddComponent<engine::Text>();
    recipe->InitializeIndicator(machine);
    recipe->InitializeIndicator(other);
    EXPECT_EQ(recipe->fromResourceAmount->text(), "4");
    EXPECT_EQ(recipe->toResourceAmount->text(), "1");

    auto* progress = signObject->AddComponent<ResourceConverterMachineTimerIndicator>();
    progress->timerFillImage = engine::CreateUIObject("Fill", signObject->transform())->AddComponent<engine::Image>();
    progress->currentResourceAmountText =
        engine::CreateUIObject("Queued", signObject->transform())->AddComponent<engine::Text>();
    progress->Initialize(machine);
    progress->Initialize(other);
    // Initialize leaves the queue text and the fill alone; they are written in Update, so a frame
    // has to pass before they are read.
    Step();
    EXPECT_EQ(progress->currentResourceAmountText->text(), "2");
    EXPECT_FLOAT_EQ(progress->timerFillImage->fillAmount(), 0.25f);
    // Guarded: no period and no minimum give a full bar and 0, never NaN.
    machine->SetConversionFrequency(0.0f);
    machine->minAmountNeededForConversion = 0;
    Step();
    EXPECT_EQ(progress->currentResourceAmountText->text(), "0");
    EXPECT_FLOAT_EQ(progress->timerFillImage->fillAmount(), 1.0f);
}

}  // namespace
