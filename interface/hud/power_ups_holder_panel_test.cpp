/*
 * Drives the HUD panel through the real event channels and checks what its entries show. The
 * fixture builds a catalogue of three power-ups, a panel and an inactive entry template; each test
 * then grants power-ups and advances the clock. Expiries are left to the power-ups themselves,
 * apart from one raised by hand with an empty reference. The population indicator is built inside
 * its own test, as it shares nothing with the panel but the canvas.
 */
#include "interface/hud/power_ups_holder_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "progression/powerups/power_up.h"
#include "progression/powerups/power_up_data.h"
#include "progression/powerups/power_ups_data_manager.h"

namespace {

using engine::testing::UiBuilder;

class PowerUpsHolderPanelTest : public engine::testing::EngineTest {
protected:
    PowerUpsHolderPanelTest() {
        engine::GameObject* catalogueObject = engine::GameObject::Create("Power Ups", nullptr, false);
        auto* catalogue = catalogueObject->AddComponent<PowerUpsDataManager>();
        // All three entries are in place before the catalogue object is activated, so whatever it
        // does on waking sees them. Each gets its own sprite, and icons follows the same order,
        // which makes icons[0] the one for LaserPower.
        for (PowerUpID id : {PowerUpID::LaserPower, PowerUpID::GoldenPickaxe, PowerUpID::HoverBoard}) {
            PowerUpIDPowerUpDataEntry e;
            e.powerUpID = id;
            e.powerUpData->infoHolderIcon = engine::AssetRef<engine::Sprite>(std::make_shared<engine::Sprite>());
            icons.push_back(e.powerUpData->infoHolderIcon);
            catalogue->powerUpIDInfoEntries.push_back(e);
        }
        catalogueObject->SetActive(true);

        canvas = UiBuilder::MakeOverlayCanvas("HUD");
        engine::RectTransform* list = UiBuilder::MakeRect(canvas->transform(), "Power Ups", {0, 0}, {300, 600});
        // The list stays inactive until its panel is wired, so the panel is first enabled with
        // both references set.
        list->gameObject()->SetActive(false);
        panel = list->gameObject()->AddComponent<PowerUpsHolderPanel>();
        panel->powerUpInfosHolder = list;
        panel->powerUpInfoHolderPrefab = MakeEntryTemplate();
        list->gameObject()->SetActive(true);
    }

    // Builds the entry that the panel copies. It hangs under the canvas and not under the list, so
    // that the list's children are the copies alone. The 280 x 90 size of the contents sets where
    // the slide starts.
    PowerUpInfoHolder* MakeEntryTemplate() {
        engine::RectTransform* r = UiBuilder::MakeRect(canvas->transform(), "Entry", {0, 0}, {300, 100});
        r->gameObject()->SetActive(false);
        auto* e = r->gameObject()->AddComponent<PowerUpInfoHolder>();
        engine::RectTransform* items = UiBuilder::MakeRect(r, "Items", {0, 0}, {280, 90});
        e->powerUpInfoHolderItemsRect = items;
        e->powerUpIconImage = UiBuilder::MakeImage(items, "Icon", {-100, 0}, {80, 80});
        e->remainingDurationText = items->gameObject()->AddComponent<engine::Text>();
        e->fillerImage = UiBuilder::MakeImage(items, "Fill", {50, 0}, {150, 20});
        return e;
    }

    // Each call makes a new PowerUp object, so two grants of one ID count as different power-ups.
    // The event follows Initialize because the panel reads the duration as soon as it arrives.
    PowerUp* Grant(PowerUpID id, float duration) {
        auto* p = engine::GameObject::Create("PowerUp")->AddComponent<PowerUp>();
        p->powerUpID = id;
        p->Initialize(duration, nullptr);
        Brindle::EventManager::Get<PowerUpActivated>().Execute(engine::Ref<PowerUp>(p));
        return p;
    }
    // Turns the entries into the power-ups they hold, in entry order, so that one comparison
    // covers identity, count and order.
    std::vector<PowerUp*> Shown() const {
        std::vector<PowerUp*> out;
        for (PowerUpInfoHolder* h : panel->Holders()) out.push_back(h->HoldedPowerUp());
        return out;
    }

    engine::Canvas* canvas = nullptr;
    PowerUpsHolderPanel* panel = nullptr;
    std::vector<engine::AssetRef<engine::Sprite>> icons;
};

// Durations of 0 and -1 both fall under the panel's cut-off, so the laser's entry stays alone
// after each of those grants.
TEST_F(PowerUpsHolderPanelTest, TimedPowerUpsGetOneEntryEachAndOneShotsNone) {
    PowerUp* laser = Grant(PowerUpID::LaserPower, 60.0f);
    Grant(PowerUpID::GoldenPickaxe, 0.0f);
    EXPECT_EQ(Shown(), std::vector<PowerUp*>{laser});
    Grant(PowerUpID::HoverBoard, -1.0f);
    EXPECT_EQ(Shown(), std::vector<PowerUp*>{laser});
    PowerUpInfoHolder* entry = panel->Holders()[0];
    EXPECT_EQ(entry->powerUpIconImage->sprite(), icons[0]);
    EXPECT_EQ(entry->transform()->parent(), panel->powerUpInfosHolder.get());
}

TEST_F(PowerUpsHolderPanelTest, TheTimeReadsAsMinutesAndSecondsAndTheFillIsWhatIsLeftOfTheWhole) {
    Grant(PowerUpID::HoverBoard, 100.0f);
    RunSeconds(24.6f);
    EXPECT_EQ(panel->Holders()[0]->remainingDurationText->text(), "01:15") << "75.4 s left";

    PowerUp* laser = Grant(PowerUpID::LaserPower, 60.0f);
    // The hoverboard still has 75.4 s to run and keeps index 0, so the laser's entry is the
    // second.
    PowerUpInfoHolder* entry = panel->Holders()[1];
    // No frame has passed since the grant: the text comes from Initialize and not from LateUpdate.
    EXPECT_EQ(entry->remainingDurationText->text(), "01:00");
    RunSeconds(30.0f);
    EXPECT_NEAR(entry->fillerImage->fillAmount(), 0.5f, 0.01f);
    // Granted again while running: the same entry, its time and fill follow the longer run.
    laser->AddDuration(30.0f);
    Brindle::EventManager::Get<PowerUpActivated>().Execute(engine::Ref<PowerUp>(laser));
    Step();
    ASSERT_EQ(panel->Holders().size(), 2u);
    EXPECT_EQ(panel->Holders()[1], entry);
    EXPECT_NEAR(entry->fillerImage->fillAmount(), laser->RemainingDuration() / 90.0f, 1e-4f);
    EXPECT_NEAR(entry->fillerImage->fillAmount(), 60.0f / 90.0f, 0.01f);
}

// The slide takes one second. At 0.5 s x lies strictly between -280 and 0, and at 1.1 s it has
// arrived; the repeated event puts it back at the start at once, without a frame in between.
TEST_F(PowerUpsHolderPanelTest, EachInitializationSlidesTheContentsInFromTheLeft) {
    PowerUp* laser = Grant(PowerUpID::LaserPower, 60.0f);
    engine::RectTransform* items = panel->Holders()[0]->powerUpInfoHolderItemsRect.get();
    EXPECT_FLOAT_EQ(items->anchoredPosition().x, -280.0f);
    EXPECT_FLOAT_EQ(items->anchoredPosition().y, 90.0f);
    RunSeconds(0.5f);
    EXPECT_GT(items->anchoredPosition().x, -280.0f);
    EXPECT_LT(items->anchoredPosition().x, 0.0f);
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(items->anchoredPosition().x, 0.0f);
    Brindle::EventManager::Get<PowerUpActivated>().Execute(engine::Ref<PowerUp>(laser));
    EXPECT_FLOAT_EQ(items->anchoredPosition().x, -280.0f) << "granted again, it slides in again";
}

// The 5 s power-ups sit first, in the middle and last, so removal is tried at each position. All
// five share one ID, which means the entries can be told apart by object alone.
TEST_F(PowerUpsHolderPanelTest, ExpiriesRemoveTheirEntriesAndKeepTheOthersInOrder) {
    std::vector<PowerUp*> granted;
    const float durations[] = {5.0f, 60.0f, 5.0f, 60.0f, 5.0f};
    for (float d : durations) granted.push_back(Grant(PowerUpID::LaserPower, d));
    ASSERT_EQ(panel->Holders().size(), 5u);
    RunSeconds(6.0f);
    EXPECT_EQ(Shown(), (std::vector<PowerUp*>{granted[1], granted[3]}));
    // Counting the children shows that the entry objects were destroyed too, and not merely
    // dropped from the panel's list.
    EXPECT_EQ(panel->powerUpInfosHolder->children().size(), 2u);
    Brindle::EventManager::Get<PowerUpExpired>().Execute(engine::Ref<PowerUp>());
    EXPECT_EQ(panel->Holders().size(), 2u) << "an expiry of nothing removes nothing";
}

TEST_F(PowerUpsHolderPanelTest, ThePopulationCountShowsOnlyWhileThereIsCapacity) {
    engine::RectTransform* r = UiBuilder::MakeRect(canvas->transform(), "Population", {0, 0}, {200, 60});
    // The object is inactive while it is put together, so the CanvasGroup is already there when
    // the indicator's Awake looks for it.
    r->gameObject()->SetActive(false);
    auto* group = r->gameObject()->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    auto* indicator = r->gameObject()->AddComponent<PopulationIndicator>();
    indicator->populationAmountText = r->gameObject()->AddComponent<engine::Text>();
    r->gameObject()->SetActive(true);
    EXPECT_EQ(group->alpha(), 0.0f) << "nothing raised yet: the scene's look stays";
    struct Case {
        int amount;
        int capacity;
        const char* text;
        float alpha;
    };
    // A capacity of 0 or below hides the count whatever the amount, yet the text still follows the
    // event. A full 12/12 stays visible.
    const Case cases[] = {{3, 10, "3/10", 1.0f}, {3, 0, "3/0", 0.0f}, {0, -2, "0/-2", 0.0f}, {12, 12, "12/12", 1.0f}};
    for (const Case& c : cases) {
        Brindle::EventManager::Get<PopulationChanged>().Execute(c.amount, c.capacity);
        EXPECT_EQ(indicator->populationAmountText->text(), c.text);
        EXPECT_EQ(group->alpha(), c.alpha) << c.text;
    }
}

}  // namespace
