/*
 * Drives a UIManager through its public calls and checks what is open, how the navigation stack
 * reads and where its markers point. SetUp builds fresh recording panels and one manager, and its
 * last step empties the shared journal, so a test sees just the entries made by its own calls.
 * State is turned into short strings by OpenSet, Stack and NameOf, which lets a table of expected
 * strings stand for whole sequences of shows and closes. The remaining tests cover cases where
 * order or timing matters: reshowing the main panel, closing from inside an enable handler, and
 * living without a manager.
 */
#include "interface/panels/ui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "interface/testing/recording_panel.h"

namespace {

using Brindle::UIManager::Panel;
using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

// Gives the name of the panel's type, not of its object, so both Game panels read the same. A null
// panel gives "-", the mark the table uses for an empty marker.
std::string NameOf(const Panel* p) { return p ? std::string(engine::EnumName(p->panelType)) : "-"; }

// Game is a main panel, Settings always opens as a popup, Shop is plain (its caller asks for a popup).
class UIManagerTest : public engine::testing::EngineTest {
protected:
    // The manager's panel list is filled before its object is activated, because waking registers
    // and closes the panels found there. The duplicate comes after game in the list, so game is
    // the one registered for the type.
    void SetUp() override {
        RecordingPanel::Journal().clear();
        game = MakePanel("Game", PanelType::Game, false);
        settings = MakePanel("Settings", PanelType::Settings, true);
        shop = MakePanel("Shop", PanelType::Shop, false);
        duplicate = MakePanel("Second Game", PanelType::Game, false);
        engine::GameObject* go = engine::GameObject::Create("UI", nullptr, false);
        manager = go->AddComponent<UIManager>();
        manager->_allPanels = {game, settings, shop, duplicate};
        go->SetActive(true);
        // Building the scene may already have written entries; counts in the tests must start from
        // nothing.
        RecordingPanel::Journal().clear();
    }
    void TearDown() override { RecordingPanel::Journal().clear(); }

    // Sets the type and popup flag before activation, so both are in place when the panel first
    // runs its enable handlers.
    RecordingPanel* MakePanel(const std::string& name, PanelType type, bool alwaysPopup) {
        engine::GameObject* go = engine::GameObject::Create(name, nullptr, false);
        auto* p = go->AddComponent<RecordingPanel>();
        p->panelType = type;
        p->isAlwaysPopup = alwaysPopup;
        go->SetActive(true);
        return p;
    }

    // Lists the open panels in the fixed order game, settings, shop, whatever order they were
    // shown in, with "^" after a popup: a main Game under a Settings popup gives "Game,Settings^".
    // It also checks that each panel's own flag agrees with its object's activity. The duplicate
    // is left out, as it is not registered.
    std::string OpenSet() const {
        std::string s;
        for (const RecordingPanel* p : {game, settings, shop}) {
            EXPECT_EQ(p->isOpen, p->gameObject()->activeSelf()) << NameOf(p);
            if (p->isOpen) s += (s.empty() ? "" : ",") + NameOf(p) + (p->isCurrentlyPopup ? "^" : "");
        }
        return s;
    }
    // Reads top first, the reverse of the order shown: Game and then Settings gives
    // "Settings,Game". A panel that sits on the stack twice is listed twice.
    std::string Stack() const {
        std::string s;
        for (PanelType t : manager->GetPreviousPanelTypes()) s += (s.empty() ? "" : ",") + std::string(engine::EnumName(t));
        return s;
    }
    // Counts exact matches of a whole entry such as "Shop.Enable".
    int Count(const std::string& entry) const {
        const auto& j = RecordingPanel::Journal();
        return static_cast<int>(std::count(j.begin(), j.end(), entry));
    }

    RecordingPanel* game = nullptr;
    RecordingPanel* settings = nullptr;
    RecordingPanel* shop = nullptr;
    RecordingPanel* duplicate = nullptr;
    UIManager* manager = nullptr;
};

TEST_F(UIManagerTest, WakingClosesEveryRegisteredPanelAndLeavesDuplicatesAlone) {
    EXPECT_EQ(UIManager::Instance(), manager);
    EXPECT_EQ(OpenSet(), "");
    // The second panel of a type is not registered and keeps the activity the scene gave it.
    EXPECT_TRUE(duplicate->gameObject()->activeSelf());
    EXPECT_EQ(manager->GetPanelByType<RecordingPanel>(PanelType::Game), game);
    EXPECT_EQ(manager->GetPanelByType<RecordingPanel>(PanelType::Revive), nullptr);
    // Asked as the wrong class, a panel is not handed out.
    EXPECT_EQ(manager->GetPanelByType<UIManager>(PanelType::Game), nullptr);
}

TEST_F(UIManagerTest, SequencesOfShowsAndClosesKeepTheStackAndMarkers) {
    enum Op { Show, Popup, Close, CloseAll, Back };
    struct Step {
        Op op;
        PanelType type;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The expected results of OpenSet and Stack, then the three markers as NameOf writes them.
        std::string open, stack, main, lastPopup, last;
    };
    // In the second case the stack grows, bottom first, to Game, Shop, Settings, Shop. Closing
    // Shop takes out both of its entries, so Game and Settings remain, and both last-shown markers
    // fall back to Settings. Steps that close all or go back carry the type None, which the switch
    // below does not use.
    const std::vector<Case> table = {
        {"main then always-popup", {{Show, PanelType::Game}, {Show, PanelType::Settings}},
         "Game,Settings^", "Settings,Game", "Game", "Settings", "Settings"},
        {"popup twice sits twice; one close takes both",
         {{Show, PanelType::Game}, {Popup, PanelType::Shop}, {Show, PanelType::Settings}, {Popup, PanelType::Shop},
          {Close, PanelType::Shop}},
         "Game,Settings^", "Settings,Game", "Game", "Settings", "Settings"},
        {"popup without a main panel becomes main", {{Popup, PanelType::Shop}}, "Shop", "Shop", "Shop", "-", "Shop"},
        {"a later plain show closes that main", {{Popup, PanelType::Shop}, {Show, PanelType::Game}}, "Game", "Game",
         "Game", "-", "Game"},
        {"closing the main type closes the popups too",
         {{Show, PanelType::Game}, {Show, PanelType::Settings}, {Close, PanelType::Game}}, "", "", "-", "-", "-"},
        {"closing a middle popup keeps the order of the others",
         {{Show, PanelType::Game}, {Popup, PanelType::Shop}, {Show, PanelType::Settings}, {Close, PanelType::Shop}},
         "Game,Settings^", "Settings,Game", "Game", "Settings", "Settings"},
        {"closing the top popup makes the one below last",
         {{Show, PanelType::Game}, {Popup, PanelType::Shop}, {Show, PanelType::Settings}, {Close, PanelType::Settings}},
         "Game,Shop^", "Shop,Game", "Game", "Shop", "Shop"},
        {"showing an unregistered type changes nothing",
         {{Show, PanelType::Game}, {Show, PanelType::Settings}, {Show, PanelType::Revive}}, "Game,Settings^",
         "Settings,Game", "Game", "Settings", "Settings"},
        {"closing a type that is not open changes nothing",
         {{Show, PanelType::Game}, {Show, PanelType::Settings}, {Close, PanelType::Shop}}, "Game,Settings^",
         "Settings,Game", "Game", "Settings", "Settings"},
        {"close all", {{Show, PanelType::Game}, {Show, PanelType::Settings}, {CloseAll, PanelType::None}}, "", "", "-",
         "-", "-"},
        {"back from a popup", {{Show, PanelType::Game}, {Show, PanelType::Settings}, {Back, PanelType::None}}, "Game",
         "Game", "Game", "-", "Game"},
        {"back from the last entry closes it", {{Show, PanelType::Game}, {Back, PanelType::None}}, "", "", "-", "-",
         "-"},
        {"back on an empty stack", {{Back, PanelType::None}}, "", "", "-", "-", "-"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // One manager serves the whole table, so each case must start from an empty stack.
        manager->CloseAllPanels();
        for (const Step& s : c.steps) {
            switch (s.op) {
                case Show: manager->ShowPanel(s.type, false); break;
                case Popup: manager->ShowPanel(s.type, true); break;
                case Close: manager->ClosePanel(s.type); break;
                case CloseAll: manager->CloseAllPanels(); break;
                case Back: manager->ReturnToPreviousPanel(); break;
            }
        }
        EXPECT_EQ(OpenSet(), c.open);
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(NameOf(manager->CurrentMainPanel()), c.main);
        EXPECT_EQ(NameOf(manager->LastShownPopUpPanel()), c.lastPopup);
        EXPECT_EQ(NameOf(manager->LastShownPanel()), c.last);
    }
}

// The journal pins the order: the popup goes first, then the main panel is disabled and enabled
// again. The stack must hold Game once, not twice.
TEST_F(UIManagerTest, ReshowingTheOpenMainPanelReopensItAndClosesPopups) {
    manager->ShowPanel(PanelType::Game, false);
    manager->ShowPanel(PanelType::Settings, false);
    RecordingPanel::Journal().clear();
    manager->ShowPanel(PanelType::Game, false);
    EXPECT_EQ(RecordingPanel::Journal(),
              (std::vector<std::string>{"Settings.Disable", "Game.Disable", "Game.Enable"}));
    EXPECT_EQ(OpenSet(), "Game");
    EXPECT_EQ(Stack(), "Game");
}

TEST_F(UIManagerTest, APanelClosedInsideItsOwnEnableHandlerLeavesNoTrace) {
    manager->ShowPanel(PanelType::Game, false);
    // The handler runs while ShowPanel is still at work on Shop, so the manager must not record
    // the panel as shown once its handler has closed it.
    shop->onEnable = [this] { manager->ClosePanel(PanelType::Shop); };
    manager->ShowPanel(PanelType::Shop, true);
    EXPECT_FALSE(shop->isOpen);
    EXPECT_FALSE(shop->gameObject()->activeSelf());
    EXPECT_EQ(Stack(), "Game");
    EXPECT_EQ(NameOf(manager->LastShownPanel()), "Game");
    EXPECT_EQ(NameOf(manager->LastShownPopUpPanel()), "-");
    EXPECT_EQ(NameOf(manager->CurrentMainPanel()), "Game");
    EXPECT_EQ(Count("Shop.Enable"), 1);
    EXPECT_EQ(Count("Shop.Disable"), 1);
}

TEST_F(UIManagerTest, ASecondManagerRemovesItselfAndStaticCallsAreSafeWithoutOne) {
    engine::GameObject* go = engine::GameObject::Create("UI 2");
    auto* second = go->AddComponent<UIManager>();
    // After this step the second component is gone from its object, while the object itself can
    // still be queried. The pointer in second is only compared, not followed.
    Step();
    EXPECT_EQ(UIManager::Instance(), manager);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(go->GetComponent<UIManager>(), nullptr);
    engine::Destroy(manager->gameObject());
    Step();
    EXPECT_EQ(UIManager::Instance(), nullptr);
    UIManager::Show(PanelType::Game);
    UIManager::Close(PanelType::Game);
    UIManager::CloseAll();
    EXPECT_EQ(UIManager::Get<Panel>(PanelType::Game), nullptr);
    // Waking closed this panel, and the static Show above had no manager to open it.
    EXPECT_FALSE(game->isOpen);
}

}  // namespace
