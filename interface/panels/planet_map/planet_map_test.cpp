/*
 * Checks the planet map piece by piece: the panel and its cards, the civilization card, the HUD
 * button, the parallax background and the marker. Most tests write a past run with Store, build
 * the game and its interface with StartGame, open the map, and then act by raising clicks and
 * stepping frames before they read texts, flags and saved records. The order matters, as the game
 * takes its records from the store when it starts. Tests that loop over cases end the run and
 * delete the preferences first, so that no case sees the records of the one before. The background
 * and marker tests need no game and build just the objects they move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/render/sprite.h"
#include "engine/storage/preferences.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "economy/resources/resource_controller.h"
#include "framework/events/game_events.h"
#include "framework/save/save_manager.h"
#include "interface/panels/planet_map/planet_civilization_holder.h"
#include "interface/panels/planet_map/planet_map_holder.h"
#include "interface/panels/planet_map/planet_select_panel_background_mover.h"
#include "interface/panels/planet_map/planet_selection_button.h"
#include "interface/panels/planet_map/planet_selection_panel.h"
#include "interface/panels/planet_map/saga_map_location_indicator.h"
#include "interface/panels/ui_manager.h"
#include "interface/widgets/rewarded_button.h"
#include "interface/widgets/warning_text.h"
#include "services/testing/fake_vendors.h"
#include "services/testing/tessera_recorder.h"
#include "world/civilization/planet_civilization_controller.h"
#include "world/civilization/testing/civilization_fixture.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet_data_entry.h"
#include "world/records/game_save_data.h"
#include "world/records/game_save_data_controller.h"
#include "world/records/planet_save_manager.h"

namespace {

using Brindle::EventManager::Get;
using Brindle::UIManager::Panel;
using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;
using engine::testing::UiBuilder;

// The listener is a plain function with no fixture to write to, so the count lives in a static. It
// outlasts a test, which is why the test that uses it sets it to 0 first.
int& MapOpenings() {
    static int count = 0;
    return count;
}
void CountMapOpening() { ++MapOpenings(); }

engine::Text* MakeText(engine::Transform* parent, const std::string& name) {
    return UiBuilder::MakeRect(parent, name, {0, 0}, {300, 60})->gameObject()->AddComponent<engine::Text>();
}

// What the last run left stored.
struct Stored {
    // Keyed by planet id, like the timers and ad counts below, and not by place in the order.
    std::map<int, float> fills = {};
    std::vector<int> started = {};
    std::map<int, float> timers = {};
    std::map<int, int> adCounts = {};
    // True by default, so that a test meets the first opening's pointer and its held-back move
    // button only when it asks for them.
    bool firstOpeningDone = true;
    bool mapActivated = false;
};

// A headless game with the planet map built in code: the HUD with the map button, the map panel with
// its card templates, the records, the catalogue, the level manager and the civilization.
class PlanetMapTest : public world::testing::CivilizationTest {
protected:
    // Only prepares the surroundings. The game itself waits for StartGame, so that each test can
    // store its records first.
    void SetUp() override {
        engine::Platform::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The two sprites are told apart by their paths alone, which the test of the level-up
        // button compares.
        green = engine::AssetRef<engine::Sprite>(std::make_shared<engine::Sprite>(), "green");
        gray = engine::AssetRef<engine::Sprite>(std::make_shared<engine::Sprite>(), "gray");
    }

    // Writes the planet records, the started planets and the general game record as a finished run
    // would leave them. It has to come before StartGame; written later, the values would miss the
    // loading.
    void Store(const Stored& s) {
        // A test that loops has already made a fresh store for its case; this covers the tests
        // that call Store first.
        if (!Brindle::SaveManager::SaveManager::Instance()) MakeSaveStore();
        std::map<int, PlanetSaveData> records;
        // Indexing creates the record on first use, so a planet named in just one of the three
        // maps gets default values for the rest.
        for (auto [id, fill] : s.fills) records[id].DomeFillRatio = fill;
        for (auto [id, timer] : s.timers) records[id].CivilizationTimer = timer;
        for (auto [id, count] : s.adCounts) records[id].CivilizationRewardedAdCount = count;
        StorePlanetRecords(records);
        StoreStartedPlanets(s.started);
        auto game = std::make_shared<GameSaveData>();
        // The last exit is stamped with the test clock's present time, so the new run finds no
        // time away to add, and a stored timer of 99.5 goes on from 99.5.
        game->applicationLastExitTime = clock.Now();
        game->isPlanetSelectionPanelFirstTimeOpened = s.firstOpeningDone;
        game->isPlanetSelectionButtonActivated = s.mapActivated;
        Brindle::SaveManager::SaveManager::Instance()->SaveData(GameSaveDataController::kSaveId, game);
    }

    // Starts on `startId` (the first of the order when 0) and opens the HUD.
    void StartGame(const std::vector<int>& order, int startId = 0) {
        if (!Brindle::SaveManager::SaveManager::Instance()) MakeSaveStore();
        MakeGameData();
        MakeGameRecords();
        MakeResourceStore();
        MakeCatalogue(order);
        // `startId` is captured by value and applied to the level manager only when it is not 0;
        // otherwise the manager keeps its own choice, the first planet of the order.
        MakePlanetLevelManager(order, [startId](LevelManager& m) {
            if (startId == 0) return;
            m.startWithStartLevel = true;
            m.startLevelID = startId;
        });
        MakePlanetRecords();
        civilization = MakeCivilization();
        MakeInterface();
        // The civilization works through its catch-up over some frames. Waiting for it keeps the
        // cards from showing values that are about to change.
        ASSERT_TRUE(StepUntil([this] { return civilization->IsCatchUpDone(); }, 3.0f));
        UIManager::Show(PanelType::Game, false);
        Step();
    }

    // Opens the panel through the manager and not through the HUD button, so the card tests do not
    // depend on the button being switched on. The step gives the panel a frame to settle.
    void OpenMap() {
        UIManager::Show(PanelType::PlanetSelection, false);
        Step();
    }
    void CloseMap() {
        UIManager::Close(PanelType::PlanetSelection);
        Step();
    }
    // An index past the end records a failure and gives null. EXPECT is used because ASSERT
    // returns without a value and so cannot stand in a function that returns a pointer.
    PlanetMapHolder* Card(size_t i) const {
        EXPECT_LT(i, panel->Cards().size());
        return i < panel->Cards().size() ? panel->Cards()[i].get() : nullptr;
    }
    // Counts the ways out of the map: with none, the player could not leave it.
    int InteractableMoveButtons() const {
        int n = 0;
        for (const auto& card : panel->Cards()) n += card->IsMoveButtonInteractable() ? 1 : 0;
        return n;
    }
    // An unset reference gives a text that no test expects, so it fails as a plain mismatch
    // instead of a null dereference.
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }
    // Valid only while a game is running, as it dereferences the instance unchecked.
    static PlanetSaveManager& Records() { return *PlanetSaveManager::Instance(); }

    // The raw pointers here own nothing. StartGame sets them anew for each run, so after EndRun
    // they must not be used until the next StartGame.
    PlanetCivilizationController* civilization = nullptr;
    PlanetSelectionPanel* panel = nullptr;
    PlanetSelectionButton* mapButton = nullptr;
    engine::GameObject* levelUpIndicator = nullptr;
    engine::RectTransform* cards = nullptr;
    engine::AssetRef<engine::Sprite> green, gray;
    vendor::testing::FakeVendors vendors;
    services::testing::TesseraRecorder analytics;
    // Answers the ad requests as the test sets it. It belongs to the fixture and not to the run,
    // so a changed answer outlives EndRun.
    services::testing::ScriptedRewardedAds ads;

private:
    // Builds the civilization part of a card with each reference the tests read, and leaves it
    // switched off.
    engine::GameObject* MakeCivilizationCard(engine::Transform* parent) {
        engine::RectTransform* rect = UiBuilder::MakeRect(parent, "Civilization", {0, 0}, {500, 600});
        auto* holder = rect->gameObject()->AddComponent<PlanetCivilizationHolder>();
        holder->planetNameText = MakeText(rect, "Name");
        holder->citizenCountText = MakeText(rect, "Citizens");
        holder->civilizationLevelText = MakeText(rect, "Level");
        holder->civilizationLevelFiller = UiBuilder::MakeImage(rect, "Filler", {0, 0}, {300, 20});
        holder->civilizationTimerText = MakeText(rect, "Timer");
        holder->nextLevelRewardText = MakeText(rect, "Reward Title");
        holder->incomeResourceImage = UiBuilder::MakeImage(rect, "Income", {0, 0}, {40, 40});
        holder->incomeResourceAmountText = MakeText(rect, "Income Amount");
        holder->normalLevelUpButton = UiBuilder::MakeButton(rect, "Level Up", {-120, -200}, {200, 90});
        engine::Button* watch = UiBuilder::MakeButton(rect, "Level Up With Ads", {120, -200}, {200, 90});
        auto* rewarded = watch->gameObject()->AddComponent<RewardedButton>();
        rewarded->button = watch;
        // One text is enough for the count; AdText reads it at index 0.
        rewarded->buttonTexts = {engine::Ref<engine::Text>(MakeText(watch->transform(), "Count"))};
        rewarded->loadingImage = UiBuilder::MakeImage(watch->transform(), "Loading", {0, 0}, {40, 40});
        rewarded->loadingImage->gameObject()->SetActive(false);
        holder->rewardedLevelUpButton = rewarded;
        auto* warning = UiBuilder::MakeRect(rect, "Warning", {0, 250}, {400, 60})->gameObject()->AddComponent<WarningText>();
        warning->warningText = MakeText(warning->transform(), "Warning Text");
        holder->warningText = warning;
        holder->greenButtonSprite = green;
        holder->grayButtonSprite = gray;
        // PlanetMapHolder::Initialize switches it on for a full planet, after handing it the
        // planet's id. Left on here, it would be enabled before it has a planet.
        rect->gameObject()->SetActive(false);
        return rect->gameObject();
    }

    // Builds the card pattern that the panel fills its list from. The size of 900 matters: the
    // tests expect the cards to stand 900 apart.
    engine::GameObject* MakeCardTemplate(engine::Transform* parent) {
        engine::RectTransform* rect = UiBuilder::MakeRect(parent, "Planet Card", {0, 0}, {1000, 900});
        auto* card = rect->gameObject()->AddComponent<PlanetMapHolder>();
        engine::RectTransform* items = UiBuilder::MakeRect(rect, "Items", {0, 0}, {400, 400});
        // The picture, the button and the marks hang under their own holder, while the
        // civilization hangs under the card itself. That lets Initialize move the two to opposite
        // sides.
        card->itemsHolder = items;
        card->planetEmptyImage = UiBuilder::MakeImage(items, "Empty", {0, 0}, {300, 300});
        card->planetFillImage = UiBuilder::MakeImage(items, "Fill", {0, 0}, {300, 300});
        card->percentageText = MakeText(items, "Percent");
        card->moveButton = UiBuilder::MakeButton(items, "Move", {0, -200}, {250, 100});
        auto* location = UiBuilder::MakeRect(items, "You Are Here", {0, 200}, {60, 60});
        location->gameObject()->AddComponent<SagaMapLocationIndicator>();
        card->locationIndicator = location->gameObject();
        auto* tutorial = UiBuilder::MakeRect(items, "Tutorial Hand", {0, -260}, {60, 60});
        tutorial->gameObject()->SetActive(false);
        card->tutorialIndicator = tutorial->gameObject();
        card->civilizationHolder = MakeCivilizationCard(rect)->GetComponent<PlanetCivilizationHolder>();
        return rect->gameObject();
    }

    // Lays out the canvas in three parts: switched-off templates, the HUD with its map button, and
    // the map panel. The manager then gets the two panels it can show.
    void MakeInterface() {
        engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas("Map Canvas");
        auto* templates = UiBuilder::MakeRect(canvas->transform(), "Templates", {0, 0}, {0, 0});
        // Switched off before anything is put under it, so the templates are never active in the
        // scene and do not react to clicks.
        templates->gameObject()->SetActive(false);
        engine::GameObject* cardTemplate = MakeCardTemplate(templates);
        engine::GameObject* comingSoon = UiBuilder::MakeRect(templates, "Coming Soon", {0, 0}, {1000, 900})->gameObject();

        auto* root = engine::GameObject::Create("Interface", nullptr, false);
        auto* ui = root->AddComponent<UIManager>();

        engine::RectTransform* hudRect = UiBuilder::MakeRect(canvas->transform(), "HUD", {0, 0}, {1080, 1920});
        auto* hud = hudRect->gameObject()->AddComponent<Panel>();
        // The manager's Show and Close name a panel by this type, so each panel needs its own.
        hud->panelType = PanelType::Game;
        engine::Button* button = UiBuilder::MakeButton(hudRect, "Map Button", {400, 800}, {150, 150});
        levelUpIndicator = UiBuilder::MakeRect(button->transform(), "Level Up Indicator", {50, 50}, {40, 40})->gameObject();
        mapButton = button->gameObject()->AddComponent<PlanetSelectionButton>();
        mapButton->civilizationLevelUpIndicator = levelUpIndicator;

        engine::RectTransform* mapRect = UiBuilder::MakeRect(canvas->transform(), "Planet Map", {0, 0}, {1080, 1920});
        panel = mapRect->gameObject()->AddComponent<PlanetSelectionPanel>();
        panel->panelType = PanelType::PlanetSelection;
        // Placed 40 below rest on purpose: the first panel test expects 0 after opening, which
        // proves that the panel resets the background.
        panel->background = UiBuilder::MakeRect(mapRect, "Background", {0, -40}, {1080, 4000});
        cards = UiBuilder::MakeRect(mapRect, "Cards", {0, 0}, {1080, 900});
        panel->planetMapsHolder = cards;
        panel->planetMapHolderTemplate = cardTemplate;
        panel->comingSoonHolderTemplate = comingSoon;

        ui->_allPanels = {engine::Ref<Panel>(hud), engine::Ref<Panel>(panel)};
        // Switched on last, when the panel list is complete, so that the manager wakes with both
        // panels known.
        root->SetActive(true);
    }
};

// ---- the map panel and its planet cards ----

class PlanetSelectionPanelTest : public PlanetMapTest {};

// A card's move button depends on the planet before it. Planet 1 is full, so planet 2 is open at a
// half; planet 2 is not full, so planet 3 is closed. Planet 1 is the start planet and therefore
// carries the location mark.
TEST_F(PlanetSelectionPanelTest, EachCardShowsItsDomeAndOpensWhenThePlanetBeforeItIsFull) {
    Store({.fills = {{1, 1.0f}, {2, 0.5f}, {3, 0.0f}}});
    StartGame({1, 2, 3});
    OpenMap();
    ASSERT_TRUE(panel->IsActive());
    ASSERT_EQ(panel->Cards().size(), 3u);

    struct Row {
        const char* percent;
        float fill;
        bool move;
        bool civilization;
        float itemsX;
        engine::Vector2 civilizationAt;
        bool here;
    };
    // The sides alternate by place: cards 0 and 2 have their items at +175, card 1 at -175, and
    // the civilization is on the other side each time. It shows only on the full planet.
    const Row rows[] = {
        {"%100", 1.0f, true, true, 175.0f, {-325.0f, 125.0f}, true},
        {"%50", 0.5f, true, false, -175.0f, {325.0f, 125.0f}, false},
        {"%0", 0.0f, false, false, 175.0f, {-325.0f, 125.0f}, false},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        PlanetMapHolder* card = Card(i);
        EXPECT_EQ(card->PlanetLevelId(), static_cast<int>(i) + 1);
        // Cards are stacked upward by their place in the order: 0, 900, 1800.
        EXPECT_FLOAT_EQ(card->GetComponent<engine::RectTransform>()->anchoredPosition().y, 900.0f * i);
        EXPECT_EQ(TextOf(card->percentageText), r.percent);
        EXPECT_FLOAT_EQ(card->planetFillImage->fillAmount(), r.fill);
        EXPECT_EQ(card->IsMoveButtonInteractable(), r.move);
        EXPECT_EQ(card->civilizationHolder->gameObject()->activeSelf(), r.civilization);
        EXPECT_FLOAT_EQ(card->itemsHolder->anchoredPosition().x, r.itemsX);
        EXPECT_EQ(card->civilizationHolder->GetComponent<engine::RectTransform>()->anchoredPosition(), r.civilizationAt);
        EXPECT_EQ(card->locationIndicator->activeSelf(), r.here);
        EXPECT_FALSE(card->tutorialIndicator->activeSelf());
    }
    // The coming-soon card after the last planet; the current planet's card in view.
    EXPECT_EQ(cards->transform()->childCount(), 4);
    EXPECT_FLOAT_EQ(cards->anchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(panel->background->anchoredPosition().y, 0.0f);

    // Reopening builds the map afresh: no card of the last opening is left.
    CloseMap();
    EXPECT_FALSE(panel->IsActive());
    OpenMap();
    Step();
    // Cards left over from the first opening would bring the count to 8.
    EXPECT_EQ(cards->transform()->childCount(), 4);
}

// Ids 5, 6 and 7 differ from their places 0, 1 and 2, so a panel that mixed up the two would
// scroll to the wrong spot.
TEST_F(PlanetSelectionPanelTest, TheMapScrollsToTheCurrentPlanetByItsPlaceInTheOrder) {
    Store({.fills = {{5, 1.0f}, {6, 1.0f}}, .firstOpeningDone = false});
    StartGame({5, 6, 7}, 6);
    OpenMap();
    // Planet 6 is at place 1, and the list moves down by one card: 1 x 900. Going by the id would
    // give -5400.
    EXPECT_FLOAT_EQ(cards->anchoredPosition().y, -900.0f);
    EXPECT_TRUE(Card(1)->locationIndicator->activeSelf());
    EXPECT_FALSE(Card(0)->locationIndicator->activeSelf());
    // The first opening points at the planet after the current one in the order.
    EXPECT_FALSE(Card(1)->IsMoveButtonInteractable());
    // Planet 6 is full, so planet 7 is open. With a way onward, the current card's button is held
    // back.
    EXPECT_TRUE(Card(2)->tutorialIndicator->activeSelf());
}

// On the first opening the card after the current one is marked, and the current move button is
// held back only if another card can be chosen. Without a next planet nothing is marked and the
// flag stays unset, so the hint is still to come.
TEST_F(PlanetSelectionPanelTest, TheFirstOpeningPointsOnwardButAlwaysLeavesAWayOut) {
    struct Case {
        const char* name;
        std::vector<int> order;
        int start;
        std::map<int, float> fills;
        // An index into the cards, not a planet id, as is `tutorialCard`.
        int currentCard;
        bool currentMove;
        int tutorialCard;  // -1: none
        // Whether the first opening counts as used up, which needs a card to point at.
        bool flagAfter;
    };
    const Case cases[] = {
        {"the next planet is open", {1, 2, 3}, 1, {{1, 1.0f}}, 0, false, 1, true},
        {"nothing else is open: the current card stays the way out", {1, 2}, 1, {{1, 0.5f}}, 0, true, 1, true},
        {"a single planet", {1}, 1, {{1, 1.0f}}, 0, true, -1, false},
        {"the last planet: nothing to point at, nothing held back", {1, 2}, 2, {{1, 1.0f}, {2, 1.0f}}, 1, true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing: the old run ends, its preferences are deleted and a new
        // store is made. Otherwise the flag set by one case would decide the next.
        EndRun();
        engine::Preferences::DeleteAll();
        MakeSaveStore();
        Store({.fills = c.fills, .firstOpeningDone = false});
        StartGame(c.order, c.start);
        OpenMap();
        EXPECT_EQ(Card(c.currentCard)->IsMoveButtonInteractable(), c.currentMove);
        for (size_t i = 0; i < panel->Cards().size(); ++i)
            EXPECT_EQ(Card(i)->tutorialIndicator->activeSelf(), static_cast<int>(i) == c.tutorialCard) << i;
        // Holds in all cases, whichever card it is: the player can always leave.
        EXPECT_GE(InteractableMoveButtons(), 1);
        EXPECT_EQ(GameSaveDataController::Instance()->IsPlanetSelectionPanelFirstTimeOpened(), c.flagAfter);

        // The next opening: pointed out once, and the flag was saved.
        CloseMap();
        OpenMap();
        // The current card is free again. In the last two cases the flag is still unset, but with
        // no next planet there is again nothing to hold back or mark.
        EXPECT_TRUE(Card(c.currentCard)->IsMoveButtonInteractable());
        for (size_t i = 0; i < panel->Cards().size(); ++i) EXPECT_FALSE(Card(i)->tutorialIndicator->activeSelf()) << i;
        EXPECT_EQ(GameSaveDataController::Instance()->IsPlanetSelectionPanelFirstTimeOpened(), c.flagAfter);
    }
}

// ---- the civilization card ----

class PlanetCivilizationHolderTest : public PlanetMapTest {
protected:
    // Gives planet 1 four levels of data. The tests find a new civilization at level 1 using the
    // third entries (600 seconds, 1500 iron, 3 ads) and at level 2 the fourth (40 iron, 5 ads).
    // Changing these numbers changes the expected texts below.
    void SetUpPlanet() {
        PlanetData(1)->planetName = "Verdant";
        PlanetData(1)->civilizationLevelDurations = {100, 200, 600, 900};
        PlanetData(1)->civilizationIncomeList = {{ResourceType::Money, 1}, {ResourceType::Money, 2},
                                                 {ResourceType::Iron, 1500}, {ResourceType::Iron, 40}};
        PlanetData(1)->requiredRewardedListForCivilizationLevelUp = {1, 1, 3, 5};
    }
    // Looked up on each call, because reopening the map builds new cards and a kept pointer would
    // go stale. Planet 1 comes first in the order of all these tests, hence card 0.
    PlanetCivilizationHolder* Civilization() { return Card(0)->civilizationHolder.get(); }
    RewardedButton* Rewarded() { return Civilization()->rewardedLevelUpButton.get(); }
    std::string AdText() { return TextOf(Rewarded()->buttonTexts[0]); }
    // Raising the click skips the pointer and would work on a hidden button too, so the button's
    // visibility is asserted first. The step lets the ad's answer be handled.
    void WatchAd() {
        ASSERT_TRUE(Rewarded()->gameObject()->activeInHierarchy());
        Rewarded()->Button()->onClick.Raise();
        Step();
    }
};

TEST_F(PlanetCivilizationHolderTest, TheCardShowsTheLevelTheRewardAndTheCountdown) {
    struct Case {
        float timer;
        bool completed;
        const char* countdown;
        float fill;
    };
    // 99.5 of 600 seconds leaves 500.5. A few frames later it is still above 500, and cut to whole
    // seconds that is 8 minutes 20. The half second keeps those frames from reaching 499.
    const Case cases[] = {
        {99.5f, false, "00:08:20", 99.5f / 600.0f},
        {600.0f, true, "00:00:00", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        EndRun();
        engine::Preferences::DeleteAll();
        MakeSaveStore();
        SetUpPlanet();
        Store({.fills = {{1, 1.0f}}, .started = {1}, .timers = {{1, c.timer}}});
        StartGame({1, 2});
        OpenMap();
        Step();
        PlanetCivilizationHolder* civ = Civilization();
        EXPECT_EQ(TextOf(civ->planetNameText), "Verdant");
        EXPECT_EQ(TextOf(civ->civilizationLevelText), "Level 1");
        EXPECT_EQ(TextOf(civ->nextLevelRewardText), "Level 2 Reward:");
        EXPECT_EQ(TextOf(civ->incomeResourceAmountText), "+1.5K");
        EXPECT_EQ(TextOf(civ->civilizationTimerText), c.countdown);
        // The tolerance of 0.001 equals 0.6 seconds of the 600, room for the frames that pass
        // while the map opens.
        EXPECT_NEAR(civ->civilizationLevelFiller->fillAmount(), c.fill, 1e-3f);
        EXPECT_EQ(civ->normalLevelUpButton->interactable(), c.completed);
        EXPECT_EQ(civ->normalLevelUpButton->GetComponent<engine::Image>()->sprite().path(),
                  c.completed ? "green" : "gray");
        // The two buttons exclude each other: the ad is offered only while the level is still
        // running.
        EXPECT_EQ(Rewarded()->gameObject()->activeSelf(), !c.completed);
        EXPECT_EQ(AdText(), "0/3");
    }
}

// Feeds UpdateUI values that a running game rarely or never gives, to check that the fill stays
// within 0 and 1 and the countdown between 0 and the full duration.
TEST_F(PlanetCivilizationHolderTest, TheCountdownAndFillStayInsideTheLevel) {
    SetUpPlanet();
    Store({.fills = {{1, 1.0f}}});
    StartGame({1});
    OpenMap();
    PlanetCivilizationHolder* civ = Civilization();
    struct Case {
        float timer, duration;
        bool completed;
        float fill;
        const char* countdown;
    };
    // Unclamped, the timer of -5 would leave 65 seconds and read 00:01:05. In the last row 3600 of
    // 10800 seconds are left, which also shows the hours.
    const Case cases[] = {
        {30.0f, 60.0f, false, 0.5f, "00:00:30"},
        {90.0f, 60.0f, true, 1.0f, "00:00:00"},      // one frame past the level
        {-5.0f, 60.0f, false, 0.0f, "00:01:00"},     // a damaged record
        {0.0f, 0.0f, true, 1.0f, "00:00:00"},        // a zero-second level is full, not undefined
        {7200.0f, 10800.0f, false, 2.0f / 3.0f, "01:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        // Called directly and read with no step between, so no frame of the game can overwrite the
        // values.
        civ->UpdateUI(c.timer, c.duration, c.completed);
        EXPECT_NEAR(civ->civilizationLevelFiller->fillAmount(), c.fill, 1e-4f);
        EXPECT_EQ(TextOf(civ->civilizationTimerText), c.countdown);
        EXPECT_EQ(civ->normalLevelUpButton->interactable(), c.completed);
        EXPECT_EQ(Rewarded()->gameObject()->activeSelf(), !c.completed);
    }
}

// The stored timer equals the level's 600 seconds, so the free button is ready at once. One click
// pays the 1500 iron, raises the level and starts the next one, whose card shows the fourth reward
// and offers ads again.
TEST_F(PlanetCivilizationHolderTest, AReadyCivilizationLevelsUpForFreeAndTheCardIsRebuilt) {
    SetUpPlanet();
    Store({.fills = {{1, 1.0f}}, .started = {1}, .timers = {{1, 600.0f}}});
    StartGame({1});
    OpenMap();
    Step();
    ASSERT_TRUE(Civilization()->normalLevelUpButton->interactable());
    Civilization()->normalLevelUpButton->onClick.Raise();
    Step();
    EXPECT_EQ(ResourceController::Instance()->GetResourceAmount(ResourceType::Iron), 1500);
    EXPECT_EQ(Records().GetCivilizationLevel(1), 2);
    EXPECT_EQ(TextOf(Civilization()->civilizationLevelText), "Level 2");
    EXPECT_EQ(TextOf(Civilization()->incomeResourceAmountText), "+40");
    EXPECT_FALSE(Civilization()->normalLevelUpButton->interactable());
    EXPECT_TRUE(Rewarded()->gameObject()->activeSelf());
}

// The timer stands at 10 of 600 seconds, so only the ads can raise the level here. The third one
// does it, pays the same 1500 iron as the free way and sets the count back to 0.
TEST_F(PlanetCivilizationHolderTest, RewardedAdsLevelUpEarlyAndTheirCountSurvivesARestart) {
    SetUpPlanet();
    Store({.fills = {{1, 1.0f}}, .started = {1}, .timers = {{1, 10.0f}}});
    StartGame({1});
    OpenMap();
    Step();
    ASSERT_EQ(AdText(), "0/3");
    WatchAd();
    WatchAd();
    EXPECT_EQ(AdText(), "2/3");
    EXPECT_EQ(Records().GetCivilizationLevel(1), 1);

    // Two ads, saved with the records, are still there in the next run.
    EndRun();
    // The preferences are kept and Store is not called again, so the 2 can come only from what the
    // first run saved.
    MakeSaveStore();
    StartGame({1});
    OpenMap();
    Step();
    EXPECT_EQ(AdText(), "2/3");

    WatchAd();
    EXPECT_EQ(Records().GetCivilizationLevel(1), 2);
    EXPECT_EQ(Records().GetCivilizationRewardedAdCount(1), 0);
    EXPECT_EQ(ResourceController::Instance()->GetResourceAmount(ResourceType::Iron), 1500);
    EXPECT_EQ(AdText(), "0/5");
    const auto keys = analytics.DesignKeys();
    // The key names the level that was left, 1, and not the one reached.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "CivilizationLevelUpWithRewarded:Planet_1:Level_1"), keys.end());
}

// A missing ad and a failed one both leave the count and the level alone, but only the missing one
// brings up the warning text.
TEST_F(PlanetCivilizationHolderTest, AnAdThatIsNotThereCountsNothing) {
    struct Case {
        const char* name;
        services::testing::ScriptedRewardedAds::Answer has;
        services::testing::ScriptedRewardedAds::Answer show;
        bool warned;
    };
    using A = services::testing::ScriptedRewardedAds::Answer;
    // In the first row showing would succeed, so a count of 0 proves that the ready check alone
    // stops the reward.
    const Case cases[] = {
        {"no ad ready", A::Fail, A::Succeed, true},
        {"the ad fails", A::Succeed, A::Fail, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndRun();
        engine::Preferences::DeleteAll();
        MakeSaveStore();
        SetUpPlanet();
        Store({.fills = {{1, 1.0f}}, .started = {1}, .timers = {{1, 10.0f}}});
        StartGame({1});
        OpenMap();
        Step();
        // Set only now, after the game has started, so that just this click meets the scripted
        // answer.
        ads.hasRewarded = c.has;
        ads.showRewarded = c.show;
        Rewarded()->Button()->onClick.Raise();
        Step();
        EXPECT_EQ(AdText(), "0/3");
        EXPECT_EQ(Records().GetCivilizationRewardedAdCount(1), 0);
        EXPECT_EQ(Civilization()->warningText->IsActive(), c.warned);
        EXPECT_EQ(Records().GetCivilizationLevel(1), 1);
        // Put back because the next case starts its game with the same `ads` object.
        ads.hasRewarded = A::Succeed;
        ads.showRewarded = A::Succeed;
    }
}

// ---- the HUD button ----

class PlanetSelectionButtonTest : public PlanetMapTest {};

// Two conditions have to be met: the wait after the HUD opens and the saved switch. The first
// check runs before the wait is over and expects a hidden button even when it is switched on.
TEST_F(PlanetSelectionButtonTest, TheButtonShowsOnlyOnceTheMapIsSwitchedOn) {
    struct Case {
        const char* name;
        bool activated;
    };
    const Case cases[] = {{"a new record", false}, {"switched on", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndRun();
        engine::Preferences::DeleteAll();
        MakeSaveStore();
        Store({.mapActivated = c.activated});
        StartGame({1});
        EXPECT_FALSE(mapButton->IsShown()) << "shown before its wait";
        RunSeconds(1.1f);
        EXPECT_EQ(mapButton->IsShown(), c.activated);
        EXPECT_EQ(mapButton->GetComponent<engine::Image>()->enabled(), c.activated);
        // No planet is full in these records, so no civilization can call for the indicator.
        EXPECT_FALSE(levelUpIndicator->activeSelf());
    }
}

// The wait is over before the switch is touched, so the button has to answer the switch at once,
// both on and off.
TEST_F(PlanetSelectionButtonTest, TheDeveloperSwitchShowsAndHidesTheButtonAndIsSaved) {
    Store({});
    StartGame({1});
    RunSeconds(1.1f);
    ASSERT_FALSE(mapButton->IsShown());
    PlanetSelectionButton::SetPlanetMapActivated(true);
    EXPECT_TRUE(mapButton->IsShown());
    // Read back from the store while the game is still running, which shows that the switch saves
    // by itself and does not rely on the run ending.
    auto stored = Brindle::SaveManager::SaveManager::Instance()->LoadSaveData<GameSaveData>(GameSaveDataController::kSaveId);
    ASSERT_TRUE(stored.value());
    EXPECT_TRUE(stored.value()->isPlanetSelectionButtonActivated);

    MapOpenings() = 0;
    Get<PlanetSelectionTransitionStarted>().AddListener(&CountMapOpening);
    engine::testing::PointerScript pointer;
    // A real click, so the button must also be reachable by the pointer, not just report itself as
    // shown.
    EXPECT_TRUE(pointer.Click(mapButton->gameObject()));
    Step();
    // The listener is not tied to any object, so it is removed by hand; left in place, it would go
    // on counting later openings.
    Get<PlanetSelectionTransitionStarted>().RemoveListener(&CountMapOpening);
    EXPECT_EQ(MapOpenings(), 1);

    PlanetSelectionButton::SetPlanetMapActivated(false);
    EXPECT_FALSE(mapButton->IsShown());
    EXPECT_FALSE(PlanetSelectionButton::IsPlanetMapActivated());
}

// The timer starts at 58 of 60, and after the 1.1 seconds of waiting it is past 59. The loop then
// samples the animation frame by frame, while the signal keeps coming.
TEST_F(PlanetSelectionButtonTest, TheIndicatorWobblesWhileACivilizationCanLevelUp) {
    PlanetData(1)->civilizationLevelDurations = {60};
    // In its last second when the button shows: the civilization signals every frame from then on.
    Store({.fills = {{1, 1.0f}}, .started = {1}, .timers = {{1, 58.0f}}, .mapActivated = true});
    StartGame({1});
    RunSeconds(1.1f);
    ASSERT_TRUE(mapButton->IsShown());
    ASSERT_TRUE(levelUpIndicator->activeSelf());
    // Restarted on every signal, the animation would never get past its first steps: no wobble.
    float biggest = 0.0f, widestTurn = 0.0f;
    for (int frame = 0; frame < 36; ++frame) {
        Step();
        engine::Transform* t = levelUpIndicator->transform();
        biggest = std::max(biggest, t->localScale().x);
        float z = t->localEulerAngles().z;
        // Angles are reported from 0 to 360, so a small turn the other way reads as 359. Taking
        // off 360 makes it -1, and its size can be compared.
        if (z > 180.0f) z -= 360.0f;
        widestTurn = std::max(widestTurn, std::abs(z));
    }
    EXPECT_GT(widestTurn, 0.05f);
    // The component's own strength is the limit, so the check follows if that setting is changed.
    EXPECT_LE(widestTurn, mapButton->indicatorShakeStrength + 0.01f);
    EXPECT_NEAR(biggest, 1.2f, 0.01f);
    EXPECT_TRUE(mapButton->IsIndicatorAnimating());
    // Guards the test itself: with the timer at 60 the level would be complete, and the frames
    // above would not have been sampled during its last second.
    EXPECT_LT(PlanetSaveManager::Instance()->GetCivilizationTimer(1), 60.0f) << "the signal was over too soon";
}

// Ten seconds into a level of 600, three more change nothing. The button is shown, so the hidden
// indicator is not just a result of a hidden button.
TEST_F(PlanetSelectionButtonTest, TheIndicatorStaysHiddenWhileNoCivilizationIsNearItsLevel) {
    PlanetData(1)->civilizationLevelDurations = {600};
    Store({.fills = {{1, 1.0f}}, .started = {1}, .timers = {{1, 10.0f}}, .mapActivated = true});
    StartGame({1});
    RunSeconds(3.0f);
    EXPECT_TRUE(mapButton->IsShown());
    EXPECT_FALSE(levelUpIndicator->activeSelf());
    EXPECT_FALSE(mapButton->IsIndicatorAnimating());
}

// ---- the parallax background and the marker ----

class PlanetSelectPanelBackgroundMoverTest : public engine::testing::EngineTest {};

TEST_F(PlanetSelectPanelBackgroundMoverTest, TheBackgroundFollowsTheScrollALittleAndNeverRisesAboveRest) {
    engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    auto* root = UiBuilder::MakeRect(canvas->transform(), "Map", {0, 0}, {1080, 1920});
    // Kept off until the references and the ratio are set, so that the mover finds them when it is
    // enabled.
    root->gameObject()->SetActive(false);
    auto* scroll = root->gameObject()->AddComponent<engine::ScrollRect>();
    engine::RectTransform* background = UiBuilder::MakeRect(root, "Background", {0, 0}, {1080, 4000});
    auto* mover = root->gameObject()->AddComponent<PlanetSelectPanelBackgroundMover>();
    mover->backgroundRect = background;
    mover->scrollRect = scroll;
    mover->moveRatio = 10.0f;
    root->gameObject()->SetActive(true);
    // The odd x of 25 is there to be corrected: after the first scroll the tests expect 0.
    background->SetAnchoredPosition({25.0f, 0.0f});

    struct Move {
        engine::Vector2 scroll;
        float y;
    };
    // Each step moves the background by the distance from the last scroll position times 10, down
    // if y grew and up if it fell. The diagonal goes 0.3 across and 0.4 down, so 0.5 long: -6 + 5
    // = -1. The next step of 0.2 would reach +1 and is capped at 0. The cut part is not
    // remembered, so the last step of 0.1 gives -1.
    const Move steps[] = {
        {{0.0f, 0.5f}, -5.0f},  // scrolled up: the background goes down by the distance x ratio
        {{0.0f, 0.8f}, -8.0f},
        {{0.0f, 0.6f}, -6.0f},  // back down: it comes back up
        {{0.3f, 0.2f}, -1.0f},  // a diagonal step counts its whole length
        {{0.3f, 0.0f}, 0.0f},   // capped at rest
        {{0.3f, 0.1f}, -1.0f},
    };
    for (const Move& s : steps) {
        scroll->onValueChanged.Raise(s.scroll);
        EXPECT_NEAR(background->anchoredPosition().y, s.y, 1e-4f) << s.scroll.x << "," << s.scroll.y;
        EXPECT_FLOAT_EQ(background->anchoredPosition().x, 0.0f);
    }
    root->gameObject()->SetActive(false);
    // Hidden, it no longer follows.
    scroll->onValueChanged.Raise(engine::Vector2(0.0f, 1.0f));
    // A mover still listening would have gone on by about 9.5, to roughly -10.5.
    EXPECT_NEAR(background->anchoredPosition().y, -1.0f, 1e-4f);
}

class SagaMapLocationIndicatorTest : public engine::testing::EngineTest {};

// The marker rises 30 from its placed height in five seconds and is back after five more. Half a
// unit of tolerance covers the frames that do not fall exactly on the turning points.
TEST_F(SagaMapLocationIndicatorTest, TheMarkerBobsUpAndBackWhileShown) {
    engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas();
    auto* rect = UiBuilder::MakeRect(canvas->transform(), "Marker", {10, 100}, {60, 60});
    // Off while the component is added, so the bobbing starts with the activation below and the
    // five seconds are counted from there.
    rect->gameObject()->SetActive(false);
    auto* marker = rect->gameObject()->AddComponent<SagaMapLocationIndicator>();
    rect->gameObject()->SetActive(true);
    RunSeconds(5.0f);
    EXPECT_NEAR(rect->anchoredPosition().y, 130.0f, 0.5f);
    RunSeconds(5.0f);
    EXPECT_NEAR(rect->anchoredPosition().y, 100.0f, 0.5f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 10.0f);
    rect->gameObject()->SetActive(false);
    // Hiding the marker has to end its animation as well, not just its picture.
    EXPECT_FALSE(marker->IsBobbing());
}

}  // namespace
