/*
 * Plays the offer panels as the HUD template builds them: it presses their buttons and checks bus
 * events, Money and whether the panel closed. The fixture places the template, then adds one
 * power-up of 30 seconds and a Money offer of 300 for planet 0. Open() fetches a panel by type,
 * shows it and lets 0.2 seconds pass before the test goes on. What the power-up and Money panels
 * offer is set before they are first opened.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "interface/panels/offers/player_revive_panel.h"
#include "interface/panels/offers/power_up_offer_panel.h"
#include "interface/panels/offers/special_offer_panel.h"
#include "interface/panels/ui_manager.h"
#include "interface/testing/content_templates.h"
#include "progression/offers/special_offer_data.h"
#include "progression/offers/testing/offers_fixture.h"
#include "progression/testing/progression_fixture.h"

namespace {

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;
using progression::testing::BusSpy;

// The offer pop-ups as the HUD file gives them, played through the pointer.
class OfferPanelsContentTest : public offers::testing::OffersTest {
protected:
    OfferPanelsContentTest() {
        EXPECT_NE(interfacetest::PlaceFromContent(interfacetest::kHudTemplate), nullptr);
        Step(2);
        AddPowerUp(PowerUpID::LaserPower, 30.0f);
        auto* data = engine::GameObject::Create("Special Offers")->AddComponent<SpecialOfferDataManager>();
        auto infos = std::make_shared<PlanetIdMoneyOfferActivatorInfos>();
        infos->planetId = 0;
        // Only MoneyOffer1 gets an amount; the text "GET MONEY +300" and the payment of 300 both
        // come from this entry.
        infos->offerAmountEntries = {{SpecialOfferActivatorId::MoneyOffer1, 300}};
        data->moneyOfferActivatorInfos = {engine::AssetRef<PlanetIdMoneyOfferActivatorInfos>(infos)};
    }
    template <class P>
    P* Open(PanelType type) {
        P* panel = UIManager::Get<P>(type);
        // A failed EXPECT does not stop the helper, so it can still return null; the tests assert
        // the pointer before they use it.
        EXPECT_NE(panel, nullptr);
        UIManager::Show(type, false);
        RunSeconds(0.2f);
        return panel;
    }
};

TEST_F(OfferPanelsContentTest, TheRevivePanelRevivesForAnAdOrForFree) {
    // One spy covers both passes, so each pass reads the last call and the total at the end is 2.
    BusSpy<ReviveButtonClicked, bool> revived;
    for (bool withAd : {true, false}) {
        SCOPED_TRACE(withAd ? "ad" : "free");
        auto* panel = Open<PlayerRevivePanel>(PanelType::Revive);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(withAd ? Press(panel->rewardedButton.get()) : Press(panel->getFreeButton.get()));
        ASSERT_FALSE(revived.calls.empty());
        EXPECT_EQ(std::get<0>(revived.calls.back()), withAd);
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
    EXPECT_EQ(revived.count(), 2u);
}

TEST_F(OfferPanelsContentTest, ThePowerUpPanelGrantsForAnAdAndDeclinesWithNoThanks) {
    BusSpy<PowerUpCollected, PowerUpID, float> collected;
    auto* panel = UIManager::Get<PowerUpOfferPanel>(PanelType::PowerUpOffer);
    ASSERT_NE(panel, nullptr);
    panel->SetOfferedPowerUp(PowerUpID::LaserPower);
    Open<PowerUpOfferPanel>(PanelType::PowerUpOffer);
    EXPECT_EQ(panel->powerUpDescriptionText->text(), "Power for 30 SEC.");
    ASSERT_TRUE(Press(panel->rewardedButton.get()));
    ASSERT_EQ(collected.count(), 1u);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // Opened a second time for the decline: the count must stay at the 1 that came from the ad.
    Open<PowerUpOfferPanel>(PanelType::PowerUpOffer);
    ASSERT_TRUE(Press(panel->noThanksButton.get()));
    EXPECT_EQ(collected.count(), 1u);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(OfferPanelsContentTest, TheMoneyPanelPaysItsAmountForAnAdAndNothingForNoThanks) {
    auto* panel = UIManager::Get<MoneySpecialOfferPanel>(PanelType::MoneySpecialOffer);
    ASSERT_NE(panel, nullptr);
    struct Case {
        bool withAd;
        int paid;
    };
    for (const Case& c : {Case{true, 300}, Case{false, 0}}) {
        SCOPED_TRACE(c.withAd ? "ad" : "no thanks");
        // Money carries over from pass to pass, so the payment is measured against what was held
        // at the start of each.
        const int before = resources->GetResourceAmount(ResourceType::Money);
        panel->InitializeSpecialOfferPanel(SpecialOfferType::Money, SpecialOfferActivatorId::MoneyOffer1);
        Open<MoneySpecialOfferPanel>(PanelType::MoneySpecialOffer);
        // The offer reads +300 in both passes; the pressed button decides whether it is paid.
        EXPECT_EQ(panel->descriptionText->text(), "GET MONEY +300");
        ASSERT_TRUE(c.withAd ? Press(panel->rewardedButton.get()) : Press(panel->noThanksButton.get()));
        EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), before + c.paid);
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
}

}  // namespace
