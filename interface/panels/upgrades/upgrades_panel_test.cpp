/*
 * Drives the upgrades panel through a whole small scene rather than through mocks of its parts.
 * The fixture builds a save store, a resource store, an upgrade manager with three upgrades, data
 * for two planets and a panel with category and row templates. A test sets levels, held resources
 * and the current planet, opens the panel, then reads the rows or taps their buttons. What a tap
 * does is checked in four places: resources held, upgrade level, applied events and the redrawn
 * row. Levels and resources live in the shared managers, so the tests that loop over cases put
 * them back before each case.
 */
#include "interface/panels/upgrades/upgrades_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "economy/testing/economy_fixture.h"
#include "engine/core/game_object.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "interface/testing/panels_fixture.h"
#include "interface/widgets/money_button.h"
#include "interface/widgets/rewarded_button.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "progression/upgrades/upgrade.h"
#include "services/testing/fake_game_state.h"
#include "world/planet/planet_data_manager.h"

namespace {

using Brindle::UIManager::PanelType;
using engine::testing::UiBuilder;

using economytest::Cost;

// Turns down whatever upgrade it is given, which drives a row into its not-valid look without
// setting up a real game condition.
class Refuses : public UpgradeValidityChecker {
public:
    bool IsValid(const Upgrade&) const override { return false; }
};

// Level i of every upgrade costs 40 Money (level 3 also 5 Iron); at most level 4.
std::shared_ptr<Upgrade> MakeUpgrade(UpgradeTargetId target, UpgradeType kind, const std::string& name) {
    auto u = std::make_shared<Upgrade>();
    u->targetId = target;
    u->upgradeType = kind;
    u->upgradeName = name;
    // The row fills {x} with the value at the current level and {y} with the value at the next
    // one.
    u->upgradeDescription = "from {x} to {y}";
    u->upgradeDescriptionMax = "at its best";
    u->upgradeDescriptionNotValid = "not now";
    u->maxLevel = 4;
    // Indexed by level, so it holds maxLevel + 1 entries. Each value equals its index, which makes
    // the texts easy to predict: at level 1 the description reads "from 1 to 2".
    u->upgradeValues = {0, 1, 2, 3, 4};
    // Indexed by the level being bought, not by the one held. At level 1 the row asks for entry 2
    // (40 Money), at level 2 for entry 3 (40 Money and 5 Iron), at level 3 for entry 4 (1500
    // Money). Entries 0 and 1 are empty because a reset upgrade already stands at level 1.
    u->upgradeResourceRequirements = {Cost({}), Cost({}), Cost({{ResourceType::Money, 40}}),
                                      Cost({{ResourceType::Money, 40}, {ResourceType::Iron, 5}}),
                                      Cost({{ResourceType::Money, 1500}})};
    return u;
}

// Describes one section of the panel: a header, the target its upgrades belong to and the kinds to
// list. The order of the kinds matters, since the rows are expected in the same order.
UpgradeCategoryUpgradeCategoryInfoEntry Category(const std::string& header, UpgradeTargetId target,
                                                 std::vector<UpgradeType> kinds) {
    UpgradeCategoryUpgradeCategoryInfoEntry e;
    e.categoryHeaderName = header;
    e.upgradeTargetId = target;
    e.upgradeTypes = std::move(kinds);
    return e;
}

// Holds the scene shared by the tests below. GoogleTest constructs a new fixture for each test, so
// changes to fields such as the current planet or the recorded events don't carry over from one
// test to the next.
class UpgradesPanelTest : public interfacetest::PanelsTest {
protected:
    // Template heights from which the expected size of a category is worked out: one category
    // height plus one row height per row made.
    static constexpr float kCategoryHeight = 100.0f;
    static constexpr float kRowHeight = 150.0f;

    UpgradesPanelTest() {
        MakeSaveStore();
        // Both resources start at 0, so a test that wants an affordable row has to call SetMoney
        // first.
        MakeResourceStore({{ResourceType::Money, 0}, {ResourceType::Iron, 0}}, DefaultInfos());
        speed = MakeUpgrade(UpgradeTargetId::Player, UpgradeType::PlayerMovementSpeed, "Speed");
        range = MakeUpgrade(UpgradeTargetId::Player, UpgradeType::PlayerMovementRangeOutsideDome, "Range");
        damage = MakeUpgrade(UpgradeTargetId::LaserGun, UpgradeType::WeaponDamage, "Damage");
        // Created switched off and turned on only after allUpgrades is filled, so whatever the
        // manager does on activation already finds the three upgrades.
        engine::GameObject* go = engine::GameObject::Create("Upgrades", nullptr, false);
        upgrades = go->AddComponent<GameUpgradesManager>();
        for (const auto& u : {speed, range, damage}) upgrades->allUpgrades.emplace_back(u);
        go->SetActive(true);

        // Planet 1 covers several categories, two targets and a kind for which no upgrade was
        // made.
        auto first = std::make_shared<PlanetDataEntry>();
        // The bag kind has no asset: its row is left out.
        first->planetUpgradeInfo = {
            Category("Explorer", UpgradeTargetId::Player,
                     {UpgradeType::PlayerMovementSpeed, UpgradeType::PlayerResourceBagCapacity,
                      UpgradeType::PlayerMovementRangeOutsideDome}),
            Category("Laser", UpgradeTargetId::LaserGun, {UpgradeType::WeaponDamage})};
        auto second = std::make_shared<PlanetDataEntry>();
        // The header differs from both headers of planet 1, so a test can tell from the text alone
        // whose data is on screen.
        second->planetUpgradeInfo = {Category("Gun Only", UpgradeTargetId::LaserGun, {UpgradeType::WeaponDamage})};
        engine::GameObject* planets = engine::GameObject::Create("Planets", nullptr, false);
        auto* data = planets->AddComponent<PlanetDataManager>();
        // Keyed by planet id, which is looked up with state.currentLevelId. Only 1 and 2 have an
        // entry; another id, such as 9, stands for a planet without data.
        data->planetDataEntries = {{1, engine::AssetRef<PlanetDataEntry>(first)},
                                   {2, engine::AssetRef<PlanetDataEntry>(second)}};
        planets->SetActive(true);
        state.currentLevelId = 1;

        engine::GameObject* panelObject = MakePanelObject("Upgrades Panel");
        panel = panelObject->AddComponent<UpgradesPanel>();
        panel->panelType = PanelType::Upgrade;
        panel->isAlwaysPopup = true;
        panel->closeButton = MakeButton(panelObject->transform(), "Close");
        // The panel puts its category holders under this rect, so counting its children shows
        // whether old holders are gone.
        panel->upgradeCategoryHoldersContainer = UiBuilder::MakeRect(panelObject->transform(), "Categories", {0, 0}, {900, 1500});
        panel->upgradeCategoryHolderPrefab = MakeCategoryTemplate();
        MakeUi({panel});
        // Listens for the same event that the panel's rows refresh on, so a test can count how
        // many upgrades were really applied.
        Brindle::EventManager::Get<UpgradeApplied>().AddListener(this, &UpgradesPanelTest::OnApplied);
    }
    ~UpgradesPanelTest() override {
        // The listener points at this fixture, so it has to come off before the fixture is gone.
        // The arguments match those given to AddListener.
        Brindle::EventManager::Get<UpgradeApplied>().RemoveListener(this, &UpgradesPanelTest::OnApplied);
    }

    // Keeps the names in the order of the events. A name that appears twice would mean that one
    // tap was applied twice.
    void OnApplied(UpgradeTargetId, std::shared_ptr<Upgrade> u) { applied.push_back(u->upgradeName); }

    // Builds the two nested templates the panel works from: a category and, inside it by
    // reference, a row. Changing the heights here changes the sizes expected in the first test.
    UpgradeCategoryHolder* MakeCategoryTemplate() {
        engine::RectTransform* r = UiBuilder::MakeRect(canvas->transform(), "Category", {0, 0}, {900, kCategoryHeight});
        // Switched off before the components are added, so their fields are set while the object
        // is inactive and the template itself doesn't show as a category.
        r->gameObject()->SetActive(false);
        auto* c = r->gameObject()->AddComponent<UpgradeCategoryHolder>();
        c->categoryHeaderText = MakeText(r, "Header");
        c->backgroundImage = r->gameObject()->AddComponent<engine::Image>();
        c->upgradeHoldersContainer = UiBuilder::MakeRect(r, "Rows", {0, 0}, {900, 600});
        engine::RectTransform* row = UiBuilder::MakeRect(canvas->transform(), "Upgrade Row", {0, 0}, {900, kRowHeight});
        // Off for the same reason as the category: it is a pattern for rows, not a row.
        row->gameObject()->SetActive(false);
        auto* h = row->gameObject()->AddComponent<UpgradeHolder>();
        h->backgroundImage = row->gameObject()->AddComponent<engine::Image>();
        h->upgradeIconImage = UiBuilder::MakeImage(row, "Icon", {-400, 0}, {80, 80});
        h->upgradeNameText = MakeText(row, "Name");
        h->upgradeDescriptionText = MakeText(row, "Description");
        h->upgradeLevelText = MakeText(row, "Level");
        h->upgradeWithMoneyButton = MakeMoneyButton(row, "Money");
        h->upgradeWithRwButton = MakeRewardedButton(row, "Rewarded");
        h->maxLevelIndicator = UiBuilder::MakeRect(row, "Max", {0, 0}, {100, 50})->gameObject();
        // The panel is given only the category template, so the row template has to travel with
        // it.
        c->upgradeHolderPrefab = h;
        return c;
    }

    // Closes before showing, so a call on an open panel counts as a new opening. That is how a
    // changed planet, level or price gets into the rows.
    void Open() {
        ui->ClosePanel(PanelType::Upgrade);
        ui->ShowPanel(PanelType::Upgrade, true);
    }
    // Goes through the categories in order and returns the first row whose upgrade has this name,
    // or null when there is none. The three upgrade names differ, so the match is unique. Look the
    // row up again after Open(), as the category holders may have been rebuilt.
    UpgradeHolder* RowOf(const std::string& name) const {
        for (const auto& c : panel->CategoryHolders())
            for (const auto& h : c->UpgradeHolders())
                if (h && h->GetUpgrade()->upgradeName == name) return h.get();
        return nullptr;
    }
    // Sets both amounts outright instead of adding to them. Leaving out the second argument
    // therefore brings Iron down to 0.
    void SetMoney(int money, int iron = 0) {
        SetHeld(ResourceType::Money, money);
        SetHeld(ResourceType::Iron, iron);
    }
    // Every upgrade back at level 1.
    void ResetLevels() {
        // Stores blank save data under the manager's own id and has it loaded, which replaces the
        // levels gained so far.
        saveStore->SaveData(GameUpgradesManager::kSaveId, std::make_shared<GameUpgradesSaveData>());
        upgrades->Load();
    }
    // Only raises: an upgrade already at or above the level is left as it is, so call ResetLevels
    // first to go down. The loop ends only when the level is reached, so keep the argument within
    // maxLevel. No resources are charged here.
    void SetLevel(const std::shared_ptr<Upgrade>& u, int level) {
        while (u->GetCurrentLevel() < level) upgrades->IncreaseUpgradeLevel(u->targetId, u->upgradeType);
    }
    // "money(on)", "money(grey)", "rewarded", "max" of what the row shows, then its texts.
    static std::string Look(UpgradeHolder* h) {
        // Each state word brings its own trailing space, so a row with no button and no indicator
        // starts directly with the bar, as in "| LVL 1 | not now".
        std::string s;
        // A hidden money button leaves no word at all, while a visible one that can't be pressed
        // reads as grey. The cases below depend on that difference.
        if (h->upgradeWithMoneyButton->gameObject()->activeSelf())
            s += h->upgradeWithMoneyButton->button->interactable() ? "money(on) " : "money(grey) ";
        if (h->upgradeWithRwButton->gameObject()->activeSelf()) s += "rewarded ";
        if (h->maxLevelIndicator->activeSelf()) s += "max ";
        return s + "| " + h->upgradeLevelText->text() + " | " + h->upgradeDescriptionText->text();
    }

    // Supplies the id of the current planet; changing it takes effect at the next Open().
    services::testing::FakeGameState state;
    GameUpgradesManager* upgrades = nullptr;
    std::shared_ptr<Upgrade> speed, range, damage;
    UpgradesPanel* panel = nullptr;
    // Filled by OnApplied and never cleared by the fixture itself, so a test with several cases
    // clears it.
    std::vector<std::string> applied;
    engine::testing::PointerScript pointer;
};

// The Explorer category names three kinds, but only two of them have an upgrade in the manager, so
// two rows are expected.
TEST_F(UpgradesPanelTest, OpeningListsThePlanetsCategoriesWithARowPerKindThatHasAnAsset) {
    Open();
    ASSERT_EQ(panel->CategoryHolders().size(), 2u);
    UpgradeCategoryHolder* explorer = panel->CategoryHolders()[0].get();
    UpgradeCategoryHolder* laser = panel->CategoryHolders()[1].get();
    EXPECT_EQ(explorer->categoryHeaderText->text(), "Explorer");
    EXPECT_EQ(laser->categoryHeaderText->text(), "Laser");
    ASSERT_EQ(explorer->UpgradeHolders().size(), 2u);
    // Compares pointers: the row has to hold the very upgrade object the manager was given, not an
    // equal one.
    EXPECT_EQ(explorer->UpgradeHolders()[0]->GetUpgrade(), speed);
    EXPECT_EQ(explorer->UpgradeHolders()[1]->GetUpgrade(), range);
    EXPECT_EQ(laser->UpgradeHolders().size(), 1u);
    auto height = [](UpgradeCategoryHolder* c) {
        return static_cast<engine::RectTransform*>(c->transform())->rect().height;
    };
    // Two rows give 100 + 2 * 150 = 400. Had the kind without an upgrade been counted, the height
    // would be 550.
    EXPECT_FLOAT_EQ(height(explorer), kCategoryHeight + 2 * kRowHeight) << "only the rows made count";
    EXPECT_FLOAT_EQ(height(laser), kCategoryHeight + kRowHeight);
    EXPECT_EQ(RowOf("Speed")->upgradeNameText->text(), "Speed");
}

// Goes from planet 1 to planet 2 and then to an id without data, checking that nothing from the
// previous planet stays behind.
TEST_F(UpgradesPanelTest, ReopeningAfterAPlanetChangeShowsOnlyTheNewPlanetsCategories) {
    Open();
    state.currentLevelId = 2;
    Open();
    // Lets a frame run before the children are counted, so holders whose removal waits for the end
    // of a frame are out of the container.
    Step();
    ASSERT_EQ(panel->CategoryHolders().size(), 1u);
    EXPECT_EQ(panel->CategoryHolders()[0]->categoryHeaderText->text(), "Gun Only");
    EXPECT_EQ(panel->upgradeCategoryHoldersContainer->children().size(), 1u);
    state.currentLevelId = 9;
    Open();
    EXPECT_TRUE(panel->CategoryHolders().empty()) << "a planet without data shows no category";
}

// Runs one upgrade through the looks a row can take. Each case sets level, restrictions and held
// resources first and opens the panel afterwards, so the row is drawn from the finished state.
TEST_F(UpgradesPanelTest, EachRowShowsWhatCanBeDoneAtItsLevel) {
    struct Case {
        const char* name;
        int level;
        // Levels at which money is not accepted. They are compared with the level held: the ad
        // case is at level 2 and lists 2, not the level 3 it would buy.
        std::vector<int> onlyRewarded;
        bool refused;
        int money;
        int iron;
        std::string look;
        // An empty price means that the money button is hidden and its text is not checked.
        std::string price;
    };
    // 40 and 39 Money sit on either side of the price of 40, so holding exactly the price is
    // enough. In the two-resource case Money is plentiful and 4 Iron against 5 alone turns the
    // button grey.
    const Case cases[] = {
        {"affordable", 1, {}, false, 40, 0, "money(on) rewarded | LVL 1 | from 1 to 2", "40"},
        {"short", 1, {}, false, 39, 0, "money(grey) rewarded | LVL 1 | from 1 to 2", "40"},
        {"two resources, one short", 2, {}, false, 100, 4, "money(grey) rewarded | LVL 2 | from 2 to 3", "40 Money + 5 Iron"},
        {"big price", 3, {}, false, 1500, 0, "money(on) rewarded | LVL 3 | from 3 to 4", "1.5K"},
        {"only for an ad", 2, {2}, false, 500, 9, "rewarded | LVL 2 | from 2 to 3", ""},
        {"at the maximum", 4, {}, false, 5000, 9, "max | LVL 4 | at its best", ""},
        {"refused", 1, {}, true, 5000, 9, "| LVL 1 | not now", ""},
    };
    for (const Case& c : cases) {
        // The cases share the same Speed upgrade, so its level goes back to 1 before SetLevel
        // raises it.
        ResetLevels();
        SetLevel(speed, c.level);
        speed->onlyRewardedLevels = c.onlyRewarded;
        // Assigned in every case, with an empty reference when nothing is refused, so a checker
        // can't leak into a case added after the refused one.
        speed->validityChecker = c.refused ? engine::AssetRef<UpgradeValidityChecker>(std::make_shared<Refuses>())
                                           : engine::AssetRef<UpgradeValidityChecker>();
        SetMoney(c.money, c.iron);
        Open();
        UpgradeHolder* row = RowOf("Speed");
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(Look(row), c.look) << c.name;
        if (!c.price.empty()) {
            EXPECT_EQ(row->upgradeWithMoneyButton->buttonTexts[0]->text(), c.price) << c.name;
        }
    }
}

// Has two halves: a tap that can be paid for, and one where the money has gone since the row was
// drawn.
TEST_F(UpgradesPanelTest, TheMoneyButtonChargesTheCostOnceAndChecksItAgainAtTheTap) {
    SetMoney(100, 0);
    Open();
    UpgradeHolder* row = RowOf("Speed");
    ASSERT_TRUE(Tap(row->upgradeWithMoneyButton->button.get()));
    // 100 - 40 = 60. A cost taken twice would leave 20.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 60);
    EXPECT_EQ(speed->GetCurrentLevel(), 2);
    EXPECT_EQ(applied, std::vector<std::string>{"Speed"});
    EXPECT_EQ(row->upgradeLevelText->text(), "LVL 2") << "the category refreshes on the applied event";
    EXPECT_EQ(Look(row), "money(grey) rewarded | LVL 2 | from 2 to 3") << "level 3 wants Iron too";

    // The row was drawn with enough; Money falls before the tap.
    SetMoney(100, 5);
    // Redraws by hand so that the row is known to show an enabled button before the money drops.
    row->UpdateHolderState();
    EXPECT_EQ(Look(row), "money(on) rewarded | LVL 2 | from 2 to 3");
    // Leaves 30 of the 100 Money, below the price of 40, while the 5 Iron would still be enough.
    resources->DecreaseResourceAmount(ResourceType::Money, 70);
    // Calls the handler itself, which stands for a tap on a button drawn as affordable. The
    // handler has to compare the price with what is held now.
    row->OnUpgradeButtonWithMoneyClicked();
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 30);
    // Iron stays at 5 although there was enough of it: a cost that can't be paid in full takes
    // nothing.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 5);
    EXPECT_EQ(speed->GetCurrentLevel(), 2);
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(Look(row), "money(grey) rewarded | LVL 2 | from 2 to 3") << "the refused tap redraws the row";
}

// A level is gained only when the ad was shown and watched to the end. In the other cases level,
// money and events stay as they were.
TEST_F(UpgradesPanelTest, TheRewardedButtonGivesTheLevelForAWatchedAdWithoutCharging) {
    struct Case {
        const char* name;
        bool online;
        bool ready;
        bool watched;
        int levelAfter;
        // How many ads were started, which separates an ad closed early (1) from one that never
        // began (0).
        int shown;
    };
    const Case cases[] = {
        {"watched", true, true, true, 2, 1},
        {"closed early", true, true, false, 1, 1},
        {"no ad ready", true, false, true, 1, 0},
        {"offline", false, true, true, 1, 0},
    };
    for (const Case& c : cases) {
        ResetLevels();
        SetMoney(100, 0);
        // The panel opens while online, and the connection of the case is set only afterwards.
        // This way the offline case tests the tap and not the drawing of the row.
        SetOnline(true);
        // Clears the counter of shown ads from the previous case along with the other settings.
        ads = {};
        Open();
        UpgradeHolder* row = RowOf("Damage");
        SetOnline(c.online);
        ads.ready = c.ready;
        ads.watched = c.watched;
        // Drops the events of earlier cases, so the count below belongs to this tap alone.
        applied.clear();
        ASSERT_TRUE(Tap(row->upgradeWithRwButton->button.get())) << c.name;
        EXPECT_EQ(damage->GetCurrentLevel(), c.levelAfter) << c.name;
        EXPECT_EQ(ads.shown, c.shown) << c.name;
        EXPECT_EQ(applied.size(), c.levelAfter == 2 ? 1u : 0u) << c.name;
        // The same level costs 40 Money through the other button, so an unchanged 100 shows that
        // the ad path doesn't charge.
        EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 100) << c.name;
        EXPECT_EQ(row->upgradeLevelText->text(), fmt::format("LVL {}", c.levelAfter)) << c.name;
    }
}

// Covers a change that doesn't come from a tap in the panel, and then closing with a real click.
TEST_F(UpgradesPanelTest, AnUpgradeAppliedElsewhereRefreshesTheOpenRowsAndCloseLeavesTheHud) {
    SetMoney(0, 0);
    Open();
    upgrades->IncreaseUpgradeLevel(UpgradeTargetId::Player, UpgradeType::PlayerMovementRangeOutsideDome);
    // The event is raised by hand after the level has gone up; the open row redraws on it and so
    // must find the new level already in place.
    Brindle::EventManager::Get<UpgradeApplied>().Execute(UpgradeTargetId::Player, range);
    EXPECT_EQ(RowOf("Range")->upgradeLevelText->text(), "LVL 2");
    ASSERT_TRUE(pointer.Click(panel->closeButton->gameObject()));
    EXPECT_FALSE(panel->isOpen);
    // Closing takes away the panel alone; the HUD stays open behind it.
    EXPECT_TRUE(hud->isOpen);
}

}  // namespace
