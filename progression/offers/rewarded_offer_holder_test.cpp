/*
 * Tests of the rewarded offers: what the player is paid, what is reported to analytics, when an
 * offer leaves and returns, and what a restart preserves. The Make helpers build an offer, fill
 * its fields and only then activate it. Each test then drives it through its interaction area, its
 * panel or a direct OfferAccepted call. Time is advanced with Step and RunSeconds, so expectations
 * on either side of a tween or the regeneration timer depend on the exact sums of those calls.
 * Resources, ads, analytics and log come from the base fixture, and tests that loop over cases
 * reset or allow for what earlier rounds left behind.
 */
#include "progression/offers/rewarded_offer_holder.h"

#include <gtest/gtest.h>

#include "actors/player/backpacks/back_pack_data_manager.h"
#include "economy/areas/interaction_area.h"
#include "engine/core/transform.h"
#include "framework/savable/savable_object.h"
#include "interface/panels/offers/rewarded_offer_panels.h"
#include "progression/offers/testing/offers_fixture.h"
#include "progression/powerups/power_ups_controller.h"
#include "progression/testing/progression_fixture.h"
#include "services/remote_config/game_data_manager.h"
#include "world/records/game_save_data_controller.h"

namespace {

using Answer = services::testing::ScriptedRewardedAds::Answer;
using economytest::CollectorParts;
using progression::testing::BusSpy;

// How the ad layer treats one press of an offer's rewarded button.
struct AdScript {
    const char* name;
    bool online;          // what the rewarded button reports
    Answer hasRewarded;
    Answer showRewarded;
    // The expected outcome, which is true only when the button is online and both answers are
    // Succeed.
    bool granted;
};

// The first row is the one that pays; each later row changes a single condition of it, so a
// failure points at the step that was ignored. In the Hold row no answer arrives, so the test has
// to release the request itself before moving on.
const AdScript kAdScripts[] = {
    {"watched", true, Answer::Succeed, Answer::Succeed, true},
    {"no ad ready", true, Answer::Fail, Answer::Succeed, false},
    {"failed or closed early", true, Answer::Succeed, Answer::Fail, false},
    {"readiness never answered", true, Answer::Hold, Answer::Succeed, false},
    {"offline", false, Answer::Succeed, Answer::Succeed, false},
};

class RewardedOfferHolderTest : public offers::testing::OffersTest {
protected:
    // A new fixture object is built for each test, so the player and bag start afresh every time.
    // The money sums further down count on a starting balance of 50.
    RewardedOfferHolderTest() { player = MakePlayer(); }

    // The panel and header are children of the offer object, so they shrink with it and are
    // destroyed with it. The default of 120 seconds lies far beyond the few seconds most tests
    // run, which keeps a taken offer from returning midway.
    ResourceRewardedOfferHolder* MakeResourceOffer(ResourceType type, int amount, int id, float regen = 120.0f) {
        engine::GameObject* go = MakeOfferObject("Resource Offer", {0, 0, 0});
        engine::GameObject* p = engine::GameObject::Create("Panel", go->transform());
        auto* panel = p->AddComponent<ResourceOfferHolderPanel>();
        engine::GameObject* h = engine::GameObject::Create("Header", go->transform());
        auto* header = h->AddComponent<ResourceRewardedOfferHeader>();
        header->resourceAmountText = h->AddComponent<engine::Text>();
        auto* offer = go->AddComponent<ResourceRewardedOfferHolder>();
        offer->interactionArea = AreaOf(go);
        offer->resourceType = type;
        offer->resourceAmount = amount;
        offer->offerId = id;
        offer->regenDuration = regen;
        offer->panel = panel;
        offer->header = header;
        // Activation comes last because the offer initializes itself from its fields: type,
        // amount, panel and header must already be in place.
        go->SetActive(true);
        return offer;
    }

    // With immediate set, the offer gets no panel although one is still built under its object, so
    // entering the area is the only way to start its ad.
    PowerUpRewardedOfferHolder* MakePowerUpOffer(PowerUpID id, int offerId, bool immediate = false) {
        engine::GameObject* go = MakeOfferObject("Power-up Offer", {0, 0, 0});
        auto* panel = MakePowerUpPanel(go);
        auto* offer = go->AddComponent<PowerUpRewardedOfferHolder>();
        offer->interactionArea = AreaOf(go);
        offer->powerUpID = id;
        offer->offerId = offerId;
        offer->activateImmediately = immediate;
        offer->panel = immediate ? nullptr : panel;
        go->SetActive(true);
        return offer;
    }

    // Every widget gets its own child object, so the free and the rewarded button can be shown and
    // hidden independently of each other.
    PowerUpOfferHolderPanel* MakePowerUpPanel(engine::GameObject* parent) {
        engine::GameObject* p = engine::GameObject::Create("Panel", parent->transform());
        auto* panel = p->AddComponent<PowerUpOfferHolderPanel>();
        panel->descText = engine::GameObject::Create("Desc", p->transform())->AddComponent<engine::Text>();
        panel->durationText = engine::GameObject::Create("Duration", p->transform())->AddComponent<engine::Text>();
        engine::GameObject* rw = engine::GameObject::Create("Rewarded", p->transform());
        panel->rewardedButton = rw->AddComponent<RewardedButton>();
        panel->getFreeButton = engine::GameObject::Create("Free", p->transform())->AddComponent<engine::Button>();
        return panel;
    }

    // Presses the rewarded button of whatever panel the offer shows.
    static void PressRewarded(RewardedOfferHolder* offer, bool online) {
        // The base class has no panel, so the concrete kind is found by cast. A bag offer matches
        // the second cast because it derives from the power-up offer. The panel is dereferenced
        // unchecked, so an immediate power-up offer must not be passed here.
        if (auto* r = dynamic_cast<ResourceRewardedOfferHolder*>(offer)) r->panel->OnRwButtonClicked(online);
        if (auto* p = dynamic_cast<PowerUpRewardedOfferHolder*>(offer)) p->panel->OnRewardedButtonClicked(online);
    }

    CollectorParts player;
};

TEST_F(RewardedOfferHolderTest, AResourceOfferPaysAfterAWatchedAdOnly) {
    for (const AdScript& s : kAdScripts) {
        SCOPED_TRACE(s.name);
        analytics.Clear();
        ads.hasRewarded = s.hasRewarded;
        ads.showRewarded = s.showRewarded;
        // Read anew in each round because the store keeps what earlier scripts paid: the second
        // round starts with the first round's 40 already in it.
        const int before = resources->GetResourceAmount(ResourceType::Money);
        ResourceRewardedOfferHolder* offer = MakeResourceOffer(ResourceType::Money, 40, 3);
        Enter(AreaOf(offer->gameObject()), player.object);
        EXPECT_TRUE(offer->panel->gameObject()->activeSelf());
        EXPECT_FALSE(offer->header->gameObject()->activeSelf());
        PressRewarded(offer, s.online);
        RunSeconds(3.0f);
        EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), before + (s.granted ? 40 : 0));
        EXPECT_EQ(offer->IsCollected(), s.granted);
        // The item part is the resource name joined to the offer id, so Money with id 3 gives
        // Money_3. A refused ad must leave no report at all.
        EXPECT_EQ(OfferReports(), s.granted ? std::vector<std::string>{"Offer:AcceptedWithRw:ResourcePile:Money_3:0"}
                                            : std::vector<std::string>{});
        // Taken: shrunk away with its area off; otherwise still waiting for the player.
        EXPECT_EQ(AreaIsOn(offer->gameObject()), !s.granted);
        EXPECT_FLOAT_EQ(offer->transform()->localScale().x, s.granted ? 0.0f : 1.0f);
        // Fails every readiness request still on hold, until none is left, so that no callback
        // reaches into the offer after it is destroyed or spills into the next script.
        while (ads.FailHeldHasRewarded("dropped")) {
        }
        engine::Destroy(offer->gameObject());
        Step();
    }
}

TEST_F(RewardedOfferHolderTest, ABagStoredResourceGoesIntoTheBagAsWellAsTheStore) {
    struct Case {
        ResourceType type;
        int store, bag;
    };
    // Iron is stored in the bag, so 25 must show up in both places. Money goes to the store alone:
    // 50 at the start plus 25 makes 75, and the bag stays at 0.
    for (const Case& c : {Case{ResourceType::Iron, 25, 25}, Case{ResourceType::Money, 50 + 25, 0}}) {
        SCOPED_TRACE(engine::EnumName(c.type));
        ResourceRewardedOfferHolder* offer = MakeResourceOffer(c.type, 25, 1);
        Enter(AreaOf(offer->gameObject()), player.object);
        offer->OfferAccepted(true);
        RunSeconds(4.0f);
        EXPECT_EQ(resources->GetResourceAmount(c.type), c.store);
        EXPECT_EQ(player.bag->GetResourceAmount(c.type), c.bag);
    }
}

TEST_F(RewardedOfferHolderTest, AResourceOfferTakenWithNobodyInItsAreaStillPaysTheStore) {
    ResourceRewardedOfferHolder* offer = MakeResourceOffer(ResourceType::Iron, 12, 1);
    // Accepted without a preceding Enter, so there is no collector whose bag could be filled; the
    // store must still receive the full 12.
    offer->OfferAccepted(true);
    RunSeconds(4.0f);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 12);
    EXPECT_EQ(player.bag->GetResourceAmount(ResourceType::Iron), 0);
}

TEST_F(RewardedOfferHolderTest, ASecondAcceptanceWhileTakenIsIgnored) {
    ResourceRewardedOfferHolder* offer = MakeResourceOffer(ResourceType::Money, 40, 3);
    Enter(AreaOf(offer->gameObject()), player.object);
    offer->OfferAccepted(true);
    // A double ad callback, or stepping in again during the shrink.
    Step(5);
    Enter(AreaOf(offer->gameObject()), player.object);
    offer->OfferAccepted(true);
    RunSeconds(4.0f);
    // A second payment would show as 130 instead of 90. The report count is checked as well, since
    // a repeat could be reported without being paid.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 50 + 40);
    EXPECT_EQ(OfferReports().size(), 1u);
}

TEST_F(RewardedOfferHolderTest, ATakenOfferComesBackAfterItsRegenerationTimeAndOnlyThenTakesPlayersAgain) {
    ResourceRewardedOfferHolder* offer = MakeResourceOffer(ResourceType::Money, 40, 3, 120.0f);
    Enter(AreaOf(offer->gameObject()), player.object);
    offer->OfferAccepted(true);
    // The player leaves, so that the area coming back on has nobody to report and the later Enter
    // is a fresh entry.
    Exit(AreaOf(offer->gameObject()), player.object);
    RunSeconds(0.2f);
    EXPECT_TRUE(AreaIsOn(offer->gameObject())) << "the area goes off when the shrink has ended";
    RunSeconds(0.1f);
    EXPECT_FALSE(AreaIsOn(offer->gameObject()));
    RunSeconds(119.5f);
    EXPECT_TRUE(offer->IsCollected());
    // Fails only if the header is active while the offer is more than half its size, which would
    // mean that it stands there visibly before its time.
    EXPECT_FALSE(offer->header->gameObject()->activeSelf() && offer->transform()->localScale().x > 0.5f);
    RunSeconds(0.3f);  // 120.0 s: back, growing
    EXPECT_FALSE(offer->IsCollected());
    EXPECT_TRUE(offer->header->gameObject()->activeSelf());
    EXPECT_FALSE(AreaIsOn(offer->gameObject()));
    RunSeconds(0.3f);  // the growth has ended
    EXPECT_TRUE(AreaIsOn(offer->gameObject()));
    EXPECT_FLOAT_EQ(offer->transform()->localScale().x, 1.0f);

    // Taken again the same way.
    Enter(AreaOf(offer->gameObject()), player.object);
    offer->OfferAccepted(true);
    RunSeconds(4.0f);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 50 + 80);
}

TEST_F(RewardedOfferHolderTest, AnOfferWithoutRegenerationNeverComesBack) {
    // A duration of 0 means no return, and the 300 seconds run below are more than twice the
    // default duration.
    ResourceRewardedOfferHolder* offer = MakeResourceOffer(ResourceType::Money, 40, 3, 0.0f);
    offer->OfferAccepted(true);
    RunSeconds(300.0f);
    EXPECT_TRUE(offer->IsCollected());
    EXPECT_FALSE(AreaIsOn(offer->gameObject()));
}

TEST_F(RewardedOfferHolderTest, ATypeWithoutResourceInfoHidesItsOfferWithAConfigurationError) {
    ResourceRewardedOfferHolder* offer = MakeResourceOffer(ResourceType::Artifact1, 5, 9);
    // Checked without a Step in between: the offer has to hide itself during the activation inside
    // the helper.
    EXPECT_FALSE(offer->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ResourceRewardedOfferHolder => Artifact1 has no resource info"));
}

TEST_F(RewardedOfferHolderTest, TheRemoteSwitchDecidesWhetherATakenOfferStandsAgainAfterARestart) {
    struct Case {
        const char* name;
        const char* remote;      // "rwOfferRegen"; empty: the remote configuration says nothing
        // Taken and regrown are separate because the record keeps whether the offer was ever
        // taken, while IsCollected turns false again once it is back. The fourth row depends on
        // this difference: the offer had returned, yet stays hidden after the restart.
        bool taken, regrown;     // before the restart
        bool standsAfterRestart;
    };
    const Case cases[] = {
        {"regen on: taken", "true", true, false, true},
        {"no remote value: taken", "", true, false, true},
        {"regen off: taken", "false", true, false, false},
        {"regen off: taken and back before the restart", "false", true, true, false},
        {"regen off: never taken", "false", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vendors.analytics.remoteConfigsReady = true;
        vendors.analytics.remoteConfigs.clear();
        // An empty string leaves the key out altogether, which is not the same as storing an empty
        // value; it exercises the default, under which a taken offer stands again.
        if (*c.remote) vendors.analytics.remoteConfigs["rwOfferRegen"] = c.remote;
        GameDataManager* data = MakeGameData(true);

        ResourceRewardedOfferHolder* first = MakeResourceOffer(ResourceType::Money, 10, 1, 5.0f);
        if (c.taken) first->OfferAccepted(true);
        // With a regeneration time of 5 s, 6 s is enough for the offer to come back and 1 s leaves
        // it taken. The remote switch does not stop this return within a session.
        RunSeconds(c.regrown ? 6.0f : 1.0f);
        EXPECT_EQ(first->IsCollected(), c.taken && !c.regrown);
        // The shared pointer keeps the record alive after its offer is destroyed, standing in for
        // the save file.
        std::shared_ptr<ObjectSaveData> record = first->GetComponent<SavableObject>()->GetObjectSaveData();

        // The game closes and opens again: the offer gets its stored record back.
        engine::Destroy(first->gameObject());
        engine::Destroy(data->gameObject());
        Step();
        data = MakeGameData(true);
        ResourceRewardedOfferHolder* again = MakeResourceOffer(ResourceType::Money, 10, 1, 5.0f);
        // The record arrives after the new offer is already active, so the offer must be able to
        // hide itself late, on loading.
        again->GetComponent<SavableObject>()->Load(record);
        Step(3);
        EXPECT_EQ(again->gameObject()->activeSelf(), c.standsAfterRestart);
        engine::Destroy(again->gameObject());
        engine::Destroy(data->gameObject());
        Step();
    }
}

// The free use belongs to the power-up and not to the single offer: taking it at offer 2 makes
// offer 5 ask for an ad. The two reports differ in the same way, Accepted for the free grant and
// AcceptedWithRw for the watched ad.
TEST_F(RewardedOfferHolderTest, APowerUpOfferIsFreeUntilItsPowerUpWasFirstGranted) {
    AddPowerUp(PowerUpID::LaserPower, 30.0f, true);
    PowerUpsController* controller = MakePowerUpsController();
    BusSpy<PowerUpCollected, PowerUpID, float> collected;
    PowerUpRewardedOfferHolder* offer = MakePowerUpOffer(PowerUpID::LaserPower, 2);
    PowerUpOfferHolderPanel* panel = offer->panel.get();
    EXPECT_FALSE(panel->gameObject()->activeSelf());

    Enter(AreaOf(offer->gameObject()), player.object);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->getFreeButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->rewardedButton->gameObject()->activeSelf());
    EXPECT_EQ(panel->durationText->text(), "For 30sec.");
    panel->OnGetFreeButtonClicked();
    EXPECT_EQ(OfferReports(), std::vector<std::string>{"Offer:Accepted:PowerUp:LaserPower_2:0"});
    ASSERT_EQ(collected.count(), 1u);
    EXPECT_EQ(collected.calls[0], std::make_tuple(PowerUpID::LaserPower, 30.0f));
    EXPECT_TRUE(controller->IsPowerUpActivated(PowerUpID::LaserPower));
    EXPECT_FALSE(panel->gameObject()->activeSelf());

    // Any other offer of the id now asks for an ad.
    PowerUpRewardedOfferHolder* second = MakePowerUpOffer(PowerUpID::LaserPower, 5);
    Enter(AreaOf(second->gameObject()), player.object);
    EXPECT_FALSE(second->panel->getFreeButton->gameObject()->activeSelf());
    EXPECT_TRUE(second->panel->rewardedButton->gameObject()->activeSelf());
    second->panel->OnRewardedButtonClicked(true);
    EXPECT_EQ(OfferReports().back(), "Offer:AcceptedWithRw:PowerUp:LaserPower_5:0");
    EXPECT_EQ(collected.count(), 2u);
}

TEST_F(RewardedOfferHolderTest, AnImmediatePowerUpOfferGrantsOnlyForAWatchedAd) {
    AddPowerUp(PowerUpID::GoldenPickaxe, 45.0f);
    MakePowerUpsController();
    for (const AdScript& s : kAdScripts) {
        if (!s.online) continue;  // no button: the ad starts on entry
        SCOPED_TRACE(s.name);
        analytics.Clear();
        ads.hasRewarded = s.hasRewarded;
        ads.showRewarded = s.showRewarded;
        // Created inside the loop so that its count starts at zero for each script.
        BusSpy<PowerUpCollected, PowerUpID, float> collected;
        PowerUpRewardedOfferHolder* offer = MakePowerUpOffer(PowerUpID::GoldenPickaxe, 4, true);
        Enter(AreaOf(offer->gameObject()), player.object);
        Step();
        EXPECT_EQ(collected.count(), s.granted ? 1u : 0u);
        EXPECT_EQ(offer->IsCollected(), s.granted);
        EXPECT_EQ(OfferReports().size(), s.granted ? 1u : 0u);
        while (ads.FailHeldHasRewarded("dropped")) {
        }
        engine::Destroy(offer->gameObject());
        Step();
    }
}

TEST_F(RewardedOfferHolderTest, SteppingIntoATakenImmediateOfferShowsNoAdThatCouldNotPay) {
    AddPowerUp(PowerUpID::GoldenPickaxe, 45.0f);
    MakePowerUpsController();
    PowerUpRewardedOfferHolder* offer = MakePowerUpOffer(PowerUpID::GoldenPickaxe, 4, true);
    Enter(AreaOf(offer->gameObject()), player.object);
    // No Step is needed before this check, because the scripted ad answers while Enter is still
    // running.
    ASSERT_TRUE(offer->IsCollected());
    EXPECT_EQ(ads.showRewardedCalls, 1);
    // Out and in again while it shrinks away.
    Exit(AreaOf(offer->gameObject()), player.object);
    Step(3);
    Enter(AreaOf(offer->gameObject()), player.object);
    // Still 1: the taken offer has to turn the player away before an ad is requested, since an ad
    // watched now would earn nothing.
    EXPECT_EQ(ads.showRewardedCalls, 1);
    EXPECT_EQ(OfferReports().size(), 1u);
}

TEST_F(RewardedOfferHolderTest, AnAreaSwitchedOnUnderAStandingPlayerReportsItsEntry) {
    AddPowerUp(PowerUpID::GoldenPickaxe, 45.0f);
    MakePowerUpsController();
    PowerUpRewardedOfferHolder* offer = MakePowerUpOffer(PowerUpID::GoldenPickaxe, 4, true);
    offer->regenDuration = 2.0f;
    // The player is moved onto the offer instead of calling Enter, so the area has to notice them
    // by itself, both now and when it is switched on again later.
    player.object->transform()->SetPosition({0, 0, 0});
    Step(3);
    EXPECT_TRUE(offer->IsCollected());
    EXPECT_EQ(ads.showRewardedCalls, 1);
    // The player stays; the offer shrinks, comes back and grows under them.
    RunSeconds(2.1f);
    EXPECT_FALSE(offer->IsCollected());
    EXPECT_EQ(ads.showRewardedCalls, 1);
    RunSeconds(0.3f);  // grown: its area is on again
    EXPECT_EQ(ads.showRewardedCalls, 2) << "an offer that comes back under the player offers itself again";
    EXPECT_TRUE(offer->IsCollected());
}

TEST_F(RewardedOfferHolderTest, ABagOfferPicksItsBackpackFromTheCycleAndReportsItOnce) {
    engine::GameObject* records = engine::GameObject::Create("Records");
    auto* game = records->AddComponent<GameSaveDataController>();
    // Four bag upgrades already collected. This count selects both the backpack, 4 mod 3 = 1 and
    // so Fluid, and the capacity, where index 4 of the increases is 50.
    for (int i = 0; i < 4; ++i) game->IncreaseCollectedBagCapacityPowerUpAmount();
    // Created inactive so that the increases and the models are listed before the manager wakes
    // up.
    engine::GameObject* bags = engine::GameObject::Create("Backpacks", nullptr, false);
    auto* backpacks = bags->AddComponent<BackPackDataManager>();
    backpacks->backPackIncreaseOrdered = {10, 20, 30, 40, 50};
    for (BackPackType t : {BackPackType::Dino, BackPackType::Fluid, BackPackType::Heart}) {
        engine::GameObject* model = engine::GameObject::Create(std::string(engine::EnumName(t)), bags->transform());
        backpacks->backPackOffers.push_back({t, model, std::string(engine::EnumName(t)) + " Pack"});
    }
    bags->SetActive(true);
    auto data = AddPowerUp(PowerUpID::IncreaseBagCapacityChangeBag, 0.0f);
    data->description = "+{value} bag space";
    MakePowerUpsController();

    engine::GameObject* go = MakeOfferObject("Bag Offer", {0, 0, 0});
    PowerUpOfferHolderPanel* panel = MakePowerUpPanel(go);
    engine::GameObject* shown = engine::GameObject::Create("Backpack Model", go->transform());
    shown->transform()->SetLocalPosition({0, 2, 0});
    auto* offer = go->AddComponent<BagUpgradeRewardedOfferHolder>();
    offer->interactionArea = AreaOf(go);
    offer->powerUpID = PowerUpID::IncreaseBagCapacityChangeBag;
    offer->offerId = 1;
    offer->panel = panel;
    offer->backpackTypeOrdered = {BackPackType::Dino, BackPackType::Fluid, BackPackType::Heart};
    offer->backPackObject = shown;
    offer->_bagNameTmp = engine::GameObject::Create("Name", go->transform())->AddComponent<engine::Text>();
    go->SetActive(true);

    EXPECT_EQ(offer->CurrentBackPackType(), BackPackType::Fluid);  // 4 mod 3
    EXPECT_EQ(data->value, 50);
    EXPECT_EQ(offer->_bagNameTmp->text(), "Fluid Pack");
    ASSERT_TRUE(offer->backPackObject);
    // The model on show must stand where the placeholder object was put, two units above the
    // offer.
    EXPECT_EQ(offer->backPackObject->transform()->localPosition(), engine::Vector3(0, 2, 0));
    RunSeconds(4.0f);
    EXPECT_NEAR(offer->backPackObject->transform()->localEulerAngles().y, 50.0f, 0.5f);

    BusSpy<BackPackChanged, BackPackType> changed;
    Enter(AreaOf(go), player.object);
    panel->OnRewardedButtonClicked(true);
    // The bag report comes before the general offer report and names the backpack that was on show
    // when the ad was watched, not the next one in the cycle.
    EXPECT_EQ(OfferReports(), (std::vector<std::string>{"BackPackOffer:Fluid:50:0:IncreaseBagCapacityChangeBag_1",
                                                        "Offer:AcceptedWithRw:PowerUp:IncreaseBagCapacityChangeBag_1:0"}));
    ASSERT_EQ(changed.count(), 1u);
    EXPECT_EQ(std::get<0>(changed.calls[0]), BackPackType::Fluid);
}

// The cycle index is a remainder by the list's length, and in C++ an integer remainder by zero is
// undefined behaviour. The empty list must be caught during activation, with an error in the log.
TEST_F(RewardedOfferHolderTest, ABagOfferWithAnEmptyCycleLogsInsteadOfDividingByZero) {
    AddPowerUp(PowerUpID::IncreaseBagCapacityChangeBag, 0.0f);
    engine::GameObject* go = MakeOfferObject("Bag Offer", {0, 0, 0});
    auto* offer = go->AddComponent<BagUpgradeRewardedOfferHolder>();
    offer->interactionArea = AreaOf(go);
    offer->powerUpID = PowerUpID::IncreaseBagCapacityChangeBag;
    go->SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "lists no backpack types"));
}

}  // namespace
