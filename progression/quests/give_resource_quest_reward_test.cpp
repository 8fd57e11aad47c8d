/*
 * Checks when a resource reward reaches the store: on landing when the icons fly, at once when
 * they cannot. The fixture adds a store with 50 Money and no Iron to the HUD, and a reward of 30
 * Iron, so a change in Iron comes from a claim.
 */
#include "progression/quests/give_resource_quest_reward.h"

#include <gtest/gtest.h>

#include "economy/resources/resource_controller.h"
#include "economy/resources/resource_records.h"
#include "economy/resources/resource_type.h"
#include "engine/core/game_object.h"
#include "interface/currency/currency_amount_holder.h"
#include "interface/hud/game_panel.h"
#include "interface/testing/hud_fixture.h"

namespace {

class GiveResourceQuestRewardTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Created inactive so that the starting amounts are in place before activation wakes the
        // store.
        engine::GameObject* go = engine::GameObject::Create("ResourceController", nullptr, false);
        store = go->AddComponent<ResourceController>();
        store->resources = {{ResourceType::Money, 50}, {ResourceType::Iron, 0}};
        go->SetActive(true);
        reward = engine::GameObject::Create("Quest")->AddComponent<GiveResourceQuestReward>();
        reward->resourceType = ResourceType::Iron;
        reward->amount = 30;
        reward->SetRectForFlyingCurrencies(flightStart);
    }
    CurrencyAmountHolder* IronSlot() const { return Slot(CurrencyAmountHolderID::Iron); }

    ResourceController* store = nullptr;
    GiveResourceQuestReward* reward = nullptr;
};

TEST_F(GiveResourceQuestRewardTest, StoreIsPaidWhenTheIconsLandAndAHiddenSlotIsShownFirst) {
    IronSlot()->gameObject()->SetActive(false);
    reward->GiveReward({});
    EXPECT_TRUE(IronSlot()->gameObject()->activeSelf());
    EXPECT_EQ(store->GetResourceAmount(ResourceType::Iron), 0);
    // Stops at the first payment and gives up after 240 steps, so a flight that never lands fails
    // instead of hanging.
    for (int i = 0; i < 240 && store->GetResourceAmount(ResourceType::Iron) == 0; ++i) Step();
    EXPECT_EQ(store->GetResourceAmount(ResourceType::Iron), 30);
    // Further steps show that the landing icons do not pay a second time.
    Step(120);
    EXPECT_EQ(store->GetResourceAmount(ResourceType::Iron), 30);
}

TEST_F(GiveResourceQuestRewardTest, AClaimIsPaidAtOnceWhenTheIconsCannotFly) {
    struct Case {
        const char* name;
        bool busySlot;
        bool noHud;
    };
    // The busy slot has to come first, because the second case destroys the HUD.
    for (const Case& c : {Case{"busy slot", true, false}, Case{"no HUD", false, true}}) {
        SCOPED_TRACE(c.name);
        // The store keeps its Iron between the cases, so each is measured from its own start: 0 to
        // 30, then 30 to 60.
        const int before = store->GetResourceAmount(ResourceType::Iron);
        IronSlot()->SetIsAnimating(c.busySlot);
        if (c.noHud) engine::Destroy(ui->gameObject());
        Step();
        reward->GiveReward({});
        EXPECT_EQ(store->GetResourceAmount(ResourceType::Iron), before + 30);
        IronSlot()->SetIsAnimating(false);
    }
}

}  // namespace
