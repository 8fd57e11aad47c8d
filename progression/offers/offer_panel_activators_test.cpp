/*
 * Checks the offer spots by walking a player in and out of their areas and stepping frames, and
 * checks the money amounts looked up for them. The fixture builds a player, the offer panels, a
 * level manager set to planet 1 and spots with two marker objects; the tests then read panel
 * state, the spot's rest, bus events and reports. Time is counted in real seconds, which lets one
 * table cover both the real-time delay and the game-time rest. The last test uses a
 * SpecialOfferDataManager directly, without the fixture.
 */
#include "progression/offers/offer_panel_activators.h"

#include <gtest/gtest.h>

#include "economy/areas/interaction_area.h"
#include "engine/core/time.h"

#include "framework/levels/level_manager_base.h"
#include "interface/panels/offers/power_up_offer_panel.h"
#include "interface/panels/offers/special_offer_panel.h"
#include "interface/panels/ui_manager.h"
#include "progression/offers/testing/offers_fixture.h"
#include "progression/testing/progression_fixture.h"
#include "world/records/planet_save_manager.h"

namespace {

using progression::testing::BusSpy;

// Names the open planet.
class TestLevels : public Brindle::LevelManager::LevelManagerBase {
public:
    using LevelManagerBase::SetCurrentLevelID;
};

// Shared setup for the spot tests. marker and particles point at the objects of the spot made
// last, so MarkersShown speaks for that spot alone, and popUps counts the PopUpPanelShown events
// seen since the fixture was built or the list was cleared.
class OfferPanelActivatorTest : public offers::testing::OffersTest {
protected:
    OfferPanelActivatorTest() {
        MakeOfferPanels();
        AddPowerUp(PowerUpID::LaserPower, 30.0f);
        player = MakePlayer();
        // The object is created inactive so that loadOnAwake is already off when it is switched
        // on.
        engine::GameObject* l = engine::GameObject::Create("Levels", nullptr, false);
        levels = l->AddComponent<TestLevels>();
        levels->loadOnAwake = false;
        l->SetActive(true);
        levels->SetCurrentLevelID(1);
    }

    template <class A>
    A* MakeActivator(float cooldown = 10.0f, float delay = 0.5f) {
        // The spot stays inactive until its fields are filled: OnEnable subscribes through
        // interactionArea, and finding it empty would leave the spot deaf to entries.
        engine::GameObject* go = MakeOfferObject("Spot", {0, 0, 0}, false);
        marker = engine::GameObject::Create("Marker", go->transform());
        particles = engine::GameObject::Create("Particles", go->transform());
        auto* a = go->AddComponent<A>();
        a->interactionArea = AreaOf(go);
        a->cooldownDuration = cooldown;
        a->interactionDelay = delay;
        a->activatorIndicatorModel = marker;
        a->activatorParticleEffect = particles;
        go->SetActive(true);
        return a;
    }
    StandartPowerUpPanelActivator* MakePowerUpSpot(float cooldown = 10.0f, float delay = 0.5f) {
        auto* a = MakeActivator<StandartPowerUpPanelActivator>(cooldown, delay);
        // Set after activation, which is early enough because the spot reads powerUpID only when
        // it opens its panel.
        a->powerUpID = PowerUpID::LaserPower;
        return a;
    }
    StandartSpecialOfferPanelActivator* MakeMoneySpot(SpecialOfferActivatorId id, bool showAgain) {
        auto* a = MakeActivator<StandartSpecialOfferPanelActivator>();
        // Both fields are set after activation but before the next frame step, because Start reads
        // them to decide whether the spot hides itself.
        a->specialOfferActivatorId = id;
        a->showAgainAfterOfferAccepted = showAgain;
        return a;
    }
    // Real seconds, one 60 fps frame at a time, whatever the time scale.
    void RealSeconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
    bool MarkersShown() const { return marker->activeSelf() && particles->activeSelf(); }

    economytest::CollectorParts player;
    TestLevels* levels = nullptr;
    engine::GameObject* marker = nullptr;
    engine::GameObject* particles = nullptr;
    BusSpy<PopUpPanelShown> popUps;
};

TEST_F(OfferPanelActivatorTest, SteppingOutBeforeTheDelayOpensNothingAndStartsNoRest) {
    auto* spot = MakePowerUpSpot();
    Enter(spot->interactionArea.get(), player.object);
    // 0.3 s is 18 frames, short of the 30 frames that the 0.5 s delay takes.
    RealSeconds(0.3f);
    Exit(spot->interactionArea.get(), player.object);
    RealSeconds(1.0f);
    EXPECT_FALSE(powerUpPanel->gameObject()->activeSelf());
    EXPECT_FALSE(spot->IsInCooldown());
    EXPECT_TRUE(AreaIsOn(spot->gameObject()));
    EXPECT_TRUE(MarkersShown());
    EXPECT_EQ(popUps.count(), 0u);
}

// Runs a whole visit for each row: entry, wait, opening, exit, rest and return. The checks sit
// just before and just after each expected moment, so both a timer that is too early and one that
// is too late fail.
TEST_F(OfferPanelActivatorTest, AVisitOpensThePanelAfterTheDelayAndLeavingRestsTheSpot) {
    struct Case {
        const char* name;
        float timeScale;
        float cooldown, delay;
        float openAfter;     // real seconds until the panel opens
        float restsFor;      // real seconds the spot stays off after the exit; 0: no rest
    };
    // At half speed a 10 s rest takes 20 real seconds, because Update adds scaled frame time,
    // while the delay still ends after 0.5 s, because its tween ignores the time scale.
    const Case cases[] = {
        {"defaults", 1.0f, 10.0f, 0.5f, 0.5f, 10.0f},
        {"half speed: the delay is real time, the rest game time", 0.5f, 10.0f, 0.5f, 0.5f, 20.0f},
        {"no delay", 1.0f, 10.0f, 0.0f, 0.0f, 10.0f},
        {"no rest", 1.0f, 0.0f, 0.5f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetTimeScale(c.timeScale);
        popUps.calls.clear();
        auto* spot = MakePowerUpSpot(c.cooldown, c.delay);
        Enter(spot->interactionArea.get(), player.object);
        if (c.openAfter > 0.0f) {
            // For 0.5 s this steps 24 frames with the panel still closed, then 9 more, which ends
            // at 0.55 s with the panel open.
            RealSeconds(c.openAfter - 0.1f);
            EXPECT_FALSE(powerUpPanel->gameObject()->activeSelf());
            EXPECT_TRUE(MarkersShown());
            RealSeconds(0.15f);
        }
        EXPECT_TRUE(powerUpPanel->gameObject()->activeSelf());
        EXPECT_EQ(powerUpPanel->OfferedPowerUp(), PowerUpID::LaserPower);
        EXPECT_EQ(popUps.count(), 1u);
        EXPECT_FALSE(MarkersShown());

        Exit(spot->interactionArea.get(), player.object);
        EXPECT_FALSE(powerUpPanel->gameObject()->activeSelf());
        EXPECT_EQ(spot->IsInCooldown(), c.restsFor > 0.0f);
        EXPECT_EQ(AreaIsOn(spot->gameObject()), c.restsFor <= 0.0f);
        if (c.restsFor > 0.0f) {
            // For a 10 s rest the area must still be off at 9.8 s and on again at 10.1 s.
            RealSeconds(c.restsFor - 0.2f);
            EXPECT_FALSE(AreaIsOn(spot->gameObject()));
            RealSeconds(0.3f);
            EXPECT_TRUE(AreaIsOn(spot->gameObject()));
            EXPECT_TRUE(MarkersShown());
        }
        engine::Time::SetTimeScale(1.0f);
        engine::Destroy(spot->gameObject());
        Step();
    }
}

// Closing by walking away is not a refusal: neither PowerUpOfferPanelClosed nor an offer report
// may come from it.
TEST_F(OfferPanelActivatorTest, LeavingTheSpotClosesThePanelWithoutAnyReport) {
    auto* spot = MakePowerUpSpot();
    BusSpy<PowerUpOfferPanelClosed> closed;
    Enter(spot->interactionArea.get(), player.object);
    RealSeconds(0.6f);
    analytics.Clear();
    Exit(spot->interactionArea.get(), player.object);
    EXPECT_FALSE(powerUpPanel->gameObject()->activeSelf());
    EXPECT_EQ(closed.count(), 0u);
    EXPECT_TRUE(OfferReports().empty());
}

// Follows the amount from the planet's list to the text: planet 1 and MoneyOffer2 lead to 250, and
// the panel writes it into its description.
TEST_F(OfferPanelActivatorTest, AMoneySpotOpensItsPanelWithThePlanetsAmount) {
    auto* data = engine::GameObject::Create("Special Offers")->AddComponent<SpecialOfferDataManager>();
    auto infos = std::make_shared<PlanetIdMoneyOfferActivatorInfos>();
    infos->planetId = 1;
    infos->offerAmountEntries = {{SpecialOfferActivatorId::MoneyOffer2, 250}};
    data->moneyOfferActivatorInfos = {engine::AssetRef<PlanetIdMoneyOfferActivatorInfos>(infos)};
    auto* spot = MakeMoneySpot(SpecialOfferActivatorId::MoneyOffer2, true);
    Enter(spot->interactionArea.get(), player.object);
    RealSeconds(0.6f);
    EXPECT_TRUE(moneyPanel->gameObject()->activeSelf());
    EXPECT_EQ(moneyPanel->specialOfferActivatorId, SpecialOfferActivatorId::MoneyOffer2);
    EXPECT_EQ(moneyPanel->descriptionText->text(), "GET MONEY +250");
    EXPECT_EQ(popUps.count(), 1u);
}

// Takes an offer with showAgainAfterOfferAccepted off, then builds the same spot anew on two
// planets. The record is kept per planet, so the spot hides on planet 1 and stays on planet 2.
TEST_F(OfferPanelActivatorTest, ASpotThatDoesNotShowAgainIsGoneOnItsPlanetOnceTaken) {
    auto* records = engine::GameObject::Create("Planet Records")->AddComponent<PlanetSaveManager>();
    engine::GameObject::Create("Special Offers")->AddComponent<SpecialOfferDataManager>();
    auto* spot = MakeMoneySpot(SpecialOfferActivatorId::MoneyOffer1, false);
    Enter(spot->interactionArea.get(), player.object);
    RealSeconds(0.6f);
    ASSERT_TRUE(moneyPanel->gameObject()->activeSelf());
    BusSpy<SpecialOfferPanelClosed> closed;
    ASSERT_TRUE(Press(moneyPanel->rewardedButton.get()));
    // The spot switched itself off during the acceptance; the panel still finished it.
    EXPECT_FALSE(spot->gameObject()->activeSelf());
    EXPECT_FALSE(moneyPanel->gameObject()->activeSelf());
    EXPECT_EQ(closed.count(), 1u);
    EXPECT_EQ(OfferReports().back(), "OfferPopUpAcceptedRewarded:SpecialOffer:Money:0");
    EXPECT_TRUE(records->IsAcceptedSpecialOfferPanelActivatorIdExists(1, "MoneyOffer1"));

    struct Case {
        int planet;
        bool present;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.planet);
        levels->SetCurrentLevelID(c.planet);
        auto* again = MakeMoneySpot(SpecialOfferActivatorId::MoneyOffer1, false);
        Step(2);
        EXPECT_EQ(again->gameObject()->activeSelf(), c.present);
        engine::Destroy(again->gameObject());
        Step();
    }
}

// With showAgainAfterOfferAccepted on, the acceptance returns early in the spot, so it neither
// hides nor leaves a record.
TEST_F(OfferPanelActivatorTest, ASpotThatShowsAgainStaysAfterItsOfferWasTaken) {
    auto* records = engine::GameObject::Create("Planet Records")->AddComponent<PlanetSaveManager>();
    engine::GameObject::Create("Special Offers")->AddComponent<SpecialOfferDataManager>();
    auto* spot = MakeMoneySpot(SpecialOfferActivatorId::MoneyOffer3, true);
    Enter(spot->interactionArea.get(), player.object);
    RealSeconds(0.6f);
    ASSERT_TRUE(Press(moneyPanel->rewardedButton.get()));
    EXPECT_TRUE(spot->gameObject()->activeSelf());
    EXPECT_FALSE(records->IsAcceptedSpecialOfferPanelActivatorIdExists(1, "MoneyOffer3"));
}

TEST(SpecialOfferDataManagerTest, TheMoneyAmountComesFromTheFirstListOfThePlanetAndIsZeroWhenMissing) {
    auto list = [](int planet, std::vector<MoneyOfferActivatorIdOfferAmountEntry> entries) {
        auto infos = std::make_shared<PlanetIdMoneyOfferActivatorInfos>();
        infos->planetId = planet;
        infos->offerAmountEntries = std::move(entries);
        return engine::AssetRef<PlanetIdMoneyOfferActivatorInfos>(infos);
    };
    SpecialOfferDataManager data;
    // The second list for planet 1 holds MoneyOffer3 with 777, yet the expected amount is 0, since
    // the search ends at the planet's first list. The empty reference stands before planet 2's
    // list, so the search must step over it to find 400.
    data.moneyOfferActivatorInfos = {
        list(1, {{SpecialOfferActivatorId::MoneyOffer1, 100}, {SpecialOfferActivatorId::MoneyOffer1, 999},
                 {SpecialOfferActivatorId::MoneyOffer2, 250}}),
        list(1, {{SpecialOfferActivatorId::MoneyOffer3, 777}}),
        engine::AssetRef<PlanetIdMoneyOfferActivatorInfos>(),
        list(2, {{SpecialOfferActivatorId::MoneyOffer3, 400}}),
    };
    struct Case {
        const char* name;
        int planet;
        SpecialOfferActivatorId id;
        int amount;
    };
    const Case cases[] = {
        {"found", 1, SpecialOfferActivatorId::MoneyOffer2, 250},
        {"the first entry of the spot", 1, SpecialOfferActivatorId::MoneyOffer1, 100},
        {"only the planet's first list counts", 1, SpecialOfferActivatorId::MoneyOffer3, 0},
        {"another planet", 2, SpecialOfferActivatorId::MoneyOffer3, 400},
        {"planet missing", 5, SpecialOfferActivatorId::MoneyOffer1, 0},
        {"spot missing", 2, SpecialOfferActivatorId::MoneyOffer1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(data.GetMoneyOfferAmountForSpecialOfferPanelActivator(c.planet, c.id), c.amount);
        auto offer = std::dynamic_pointer_cast<MoneySpecialOfferData>(
            data.GetSpecialOfferDataForSpecialOfferPanelActivator(c.planet, c.id, SpecialOfferType::Money));
        // A missing amount still yields a money offer, carrying 0, and not a null pointer.
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->offerAmount, c.amount);
    }
}

}  // namespace
