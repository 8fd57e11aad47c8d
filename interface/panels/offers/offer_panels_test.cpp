/*
 * Checks the revive, power-up, Money and world offer panels against scripted ad answers. A typical
 * case opens its panel while an ad is ready, switches to the answers under test, presses a button
 * and compares events, reports, payment and button state. hasRewarded scripts whether an ad is
 * ready, and showRewarded whether it was watched to its end. The ads, analytics and resources
 * belong to the fixture and outlive a single case, so the loops reset them or measure differences.
 * The world panels are made without UIManager and driven mostly through their handlers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "interface/panels/offers/player_revive_panel.h"
#include "interface/panels/offers/power_up_offer_panel.h"
#include "interface/panels/offers/rewarded_offer_panels.h"
#include "interface/panels/offers/special_offer_panel.h"
#include "interface/panels/ui_manager.h"
#include "progression/offers/special_offer_data.h"
#include "progression/offers/testing/offers_fixture.h"
#include "progression/powerups/power_ups_controller.h"
#include "progression/testing/progression_fixture.h"

namespace {

using Answer = services::testing::ScriptedRewardedAds::Answer;
using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;
using progression::testing::BusSpy;

bool Interactable(RewardedButton* b) { return b->Button()->interactable(); }

// ---- revive ----

class PlayerRevivePanelTest : public offers::testing::OffersTest {
protected:
    // Builds the panels just when revivePanel is null: a looping test reuses one panel, and a test
    // that clears the pointer gets a new one with its own choice of free button.
    void Open(bool withFreeButton = true) {
        if (!revivePanel) MakeOfferPanels(withFreeButton);
        UIManager::Show(PanelType::Revive, false);
        RunSeconds(0.2f);
    }
    BusSpy<ReviveButtonClicked, bool> revived;
};

TEST_F(PlayerRevivePanelTest, EachWayOfRevivingRaisesItsEventOnceAndClosesThePanel) {
    struct Case {
        const char* name;
        bool free;             // the free button, else the rewarded one
        Answer hasRewarded, showRewarded;
        std::vector<std::tuple<bool>> events;
        std::vector<std::string> reports;
        bool open, rewardedUsable;
    };
    // A free revive raises the event with false and is reported as a declined ad offer; a watched
    // ad raises it with true. In the last two cases nothing is raised or reported and the panel
    // stays open. After a failed show the rewarded button can be used again, after "no ad ready"
    // it cannot.
    const Case cases[] = {
        {"free", true, Answer::Succeed, Answer::Succeed, {{false}}, {"Offer:Declined:SpecialOffer:Revive:0"}, false, true},
        {"ad watched", false, Answer::Succeed, Answer::Succeed, {{true}}, {"Offer:AcceptedWithRw:SpecialOffer:Revive:0"},
         false, true},
        {"ad failed or closed early", false, Answer::Succeed, Answer::Fail, {}, {}, true, true},
        {"no ad ready", false, Answer::Fail, Answer::Succeed, {}, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        revived.calls.clear();
        analytics.Clear();
        // The panel opens with an ad ready, so the rewarded button is on and can be pressed; the
        // answers of the case are set after that.
        ads.hasRewarded = Answer::Succeed;
        Open();
        ASSERT_TRUE(revivePanel->rewardedButton->gameObject()->activeSelf());
        ads.hasRewarded = c.hasRewarded;
        ads.showRewarded = c.showRewarded;
        if (c.free) {
            ASSERT_TRUE(Press(revivePanel->getFreeButton.get()));
        } else {
            ASSERT_TRUE(Press(revivePanel->rewardedButton.get()));
        }
        // Two more steps give a second event or report the time to appear, so the comparisons
        // below also cover "once".
        Step(2);
        EXPECT_EQ(revived.calls, c.events);
        EXPECT_EQ(OfferReports(), c.reports);
        EXPECT_EQ(revivePanel->gameObject()->activeSelf(), c.open);
        if (c.open) {
            EXPECT_EQ(Interactable(revivePanel->rewardedButton.get()), c.rewardedUsable);
            EXPECT_TRUE(revivePanel->getFreeButton->interactable());
        }
        // Closes the panel for the cases that left it open, so the next Open() shows it afresh.
        UIManager::Close(PanelType::Revive);
    }
}

TEST_F(PlayerRevivePanelTest, AnAdRequestThatNeverAnswersGivesTheButtonBackAfterTenSeconds) {
    for (bool withFree : {true, false}) {
        SCOPED_TRACE(withFree ? "with a free button" : "without a free button");
        revived.calls.clear();
        ads.hasRewarded = Answer::Succeed;
        // Makes Open() build new panels, this time with or without the free button.
        revivePanel = nullptr;
        Open(withFree);
        // Hold leaves the request without an answer, so the panel can get out of the wait just by
        // its own timeout.
        ads.hasRewarded = Answer::Hold;
        ASSERT_TRUE(Press(revivePanel->rewardedButton.get()));
        EXPECT_FALSE(Interactable(revivePanel->rewardedButton.get()));
        EXPECT_TRUE(revivePanel->IsWaitingForAd());
        if (withFree) {
            EXPECT_TRUE(revivePanel->getFreeButton->interactable()) << "the free path stays open";
        }
        // Runs 0.2 seconds past the limit, so the result does not hang on the exact frame of the
        // timeout.
        RunSeconds(PlayerRevivePanel::kAdTimeout + 0.2f);
        EXPECT_FALSE(revivePanel->IsWaitingForAd());
        // The ad layer comes back: the button asks again on its own and an ad can be watched.
        ads.hasRewarded = Answer::Succeed;
        // Covers one full request timeout of the button and the pause before its retry, with a
        // second to spare.
        RunSeconds(RewardedButton::kRequestTimeout + RewardedButton::kRetryInterval + 1.0f);
        ASSERT_TRUE(Interactable(revivePanel->rewardedButton.get()));
        // The late answer of the abandoned request revives nobody.
        while (ads.SucceedHeldHasRewarded()) {
        }
        EXPECT_TRUE(revived.calls.empty());
        // This press must give exactly one event, so the late answers neither revive the player
        // nor block a new request.
        ASSERT_TRUE(Press(revivePanel->rewardedButton.get()));
        EXPECT_EQ(revived.calls, (std::vector<std::tuple<bool>>{{true}}));
        EXPECT_FALSE(revivePanel->gameObject()->activeSelf());
        // Both the parent of the panels and the UI are removed, since the next pass builds its
        // own.
        engine::Destroy(revivePanel->transform()->parent()->gameObject());
        engine::Destroy(ui->gameObject());
        Step();
    }
}

TEST_F(PlayerRevivePanelTest, PressingWithTheNetworkOffStillAsksTheAdPolicy) {
    Open();
    engine::Platform::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Opening the panel may already have asked for an ad, so the press is judged by the rise above
    // this count.
    const int asked = ads.hasRewardedCalls;
    ASSERT_TRUE(Press(revivePanel->rewardedButton.get()));
    EXPECT_GT(ads.hasRewardedCalls, asked);
}

// ---- power-up offer ----

class PowerUpOfferPanelTest : public offers::testing::OffersTest {
protected:
    PowerUpOfferPanelTest() {
        MakeOfferPanels();
        // The last argument makes the first use free; the test of the ad path switches that off on
        // the record.
        record = AddPowerUp(PowerUpID::UnlimitedBagCapacity, 60.0f, true);
        controller = MakePowerUpsController();
    }
    void Open(PowerUpID id) {
        // The id goes in before the panel is shown, because opening already depends on it: an id
        // without a record closes the panel at once.
        powerUpPanel->SetOfferedPowerUp(id);
        UIManager::Show(PanelType::PowerUpOffer, false);
        Step();
    }
    std::shared_ptr<PowerUpData> record;
    PowerUpsController* controller = nullptr;
};

// One journal of the grant: the bus events with what had happened by then.
struct GrantJournal {
    GrantJournal(offers::testing::OffersTest* t, PowerUpsController* c, PowerUpOfferPanel* p)
        : test(t), controller(c), panel(p) {
        Brindle::EventManager::Get<PowerUpCollected>().AddListener(this, &GrantJournal::Collected);
        Brindle::EventManager::Get<PowerUpOfferPanelClosed>().AddListener(this, &GrantJournal::Closed);
    }
    // Both listeners point at this object, so they must leave the bus before it is gone.
    ~GrantJournal() {
        Brindle::EventManager::Get<PowerUpCollected>().RemoveListener(this, &GrantJournal::Collected);
        Brindle::EventManager::Get<PowerUpOfferPanelClosed>().RemoveListener(this, &GrantJournal::Closed);
    }
    void Collected(PowerUpID, float d) { Write(fmt::format("collected {}", d)); }
    void Closed() { Write("closed"); }
    // Each line freezes the number of reports, the state of the controller and the visibility of
    // the panel at the moment of the event, for example "collected 60 reports=2 recorded=false
    // open=true".
    void Write(const std::string& what) {
        lines.push_back(fmt::format("{} reports={} recorded={} open={}", what, Reports(),
                                    controller->IsPowerUpActivated(PowerUpID::UnlimitedBagCapacity),
                                    panel->gameObject()->activeSelf()));
    }
    size_t Reports() const;
    offers::testing::OffersTest* test;
    PowerUpsController* controller;
    PowerUpOfferPanel* panel;
    std::vector<std::string> lines;
};

// Offers OfferReports() as a public method, so that GrantJournal, which stands outside the
// fixture, can call it.
class PowerUpOfferPanelJournalTest : public PowerUpOfferPanelTest {
public:
    std::vector<std::string> Reports() const { return OfferReports(); }
};

// Defined down here because it needs the complete class above. The cast holds only for a journal
// that was given a PowerUpOfferPanelJournalTest.
size_t GrantJournal::Reports() const {
    return static_cast<PowerUpOfferPanelJournalTest*>(test)->Reports().size();
}

TEST_F(PowerUpOfferPanelJournalTest, AFreeFirstUseShowsOnlyTheFreeButtonAndGrantsInOrder) {
    Open(PowerUpID::UnlimitedBagCapacity);
    EXPECT_TRUE(powerUpPanel->getFreeButton->gameObject()->activeSelf());
    EXPECT_FALSE(powerUpPanel->rewardedButton->gameObject()->activeSelf());
    EXPECT_EQ(powerUpPanel->powerUpDescriptionText->text(), "Power for 60 SEC.");
    EXPECT_EQ(OfferReports(), std::vector<std::string>{"OfferPopUpShown:PowerUp:UnlimitedBagCapacity:0"});

    // Created after the panel opened, so the 2 reports in its lines are the one for showing the
    // offer and the one for accepting it.
    GrantJournal journal(this, controller, powerUpPanel);
    ASSERT_TRUE(Press(powerUpPanel->getFreeButton.get()));
    // The order is the accept report, the collected event, then the closed event. During both
    // events the controller has not recorded the power-up and the panel is still open; both change
    // by the time the press returns.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"collected 60 reports=2 recorded=false open=true",
                                                       "closed reports=2 recorded=false open=true"}));
    EXPECT_TRUE(controller->IsPowerUpActivated(PowerUpID::UnlimitedBagCapacity));
    EXPECT_FALSE(powerUpPanel->gameObject()->activeSelf());
    EXPECT_EQ(OfferReports().back(), "OfferPopUpAccepted:PowerUp:UnlimitedBagCapacity:0");

    // The next offer of the id asks for an ad.
    Open(PowerUpID::UnlimitedBagCapacity);
    EXPECT_FALSE(powerUpPanel->getFreeButton->gameObject()->activeSelf());
    EXPECT_TRUE(powerUpPanel->rewardedButton->gameObject()->activeSelf());
}

TEST_F(PowerUpOfferPanelTest, TheRewardedButtonGrantsOnlyForAWatchedAd) {
    // With a free first use the rewarded button would be hidden, so the record is switched to the
    // ad path.
    record->isFreeForFirstUsage = false;
    struct Case {
        const char* name;
        bool online;
        Answer hasRewarded, showRewarded;
        bool granted, warning, usableAfter;
    };
    // The warning appears when no ad can be started, not when a started one fails. Offline is the
    // one case that leaves the button unusable.
    const Case cases[] = {
        {"watched", true, Answer::Succeed, Answer::Succeed, true, false, true},
        {"no ad ready", true, Answer::Fail, Answer::Succeed, false, true, true},
        {"failed or closed early", true, Answer::Succeed, Answer::Fail, false, false, true},
        {"offline", false, Answer::Succeed, Answer::Succeed, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusSpy<PowerUpCollected, PowerUpID, float> collected;
        // The panel opens online with an ad ready and gets the state of the case afterwards, so
        // the press starts from the same button in each pass.
        ads.hasRewarded = Answer::Succeed;
        Open(PowerUpID::UnlimitedBagCapacity);
        engine::Platform::SetInternetReachability(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                           : engine::NetworkReachability::NotReachable);
        ads.hasRewarded = c.hasRewarded;
        ads.showRewarded = c.showRewarded;
        const int shows = ads.showRewardedCalls;
        ASSERT_TRUE(Press(powerUpPanel->rewardedButton.get()));
        EXPECT_EQ(collected.count(), c.granted ? 1u : 0u);
        // An ad is shown when the network is up and one is ready, so the difference is 1 for
        // "watched" and "failed or closed early" and 0 for the other two.
        EXPECT_EQ(ads.showRewardedCalls - shows, c.online && c.hasRewarded == Answer::Succeed ? 1 : 0);
        EXPECT_EQ(powerUpPanel->gameObject()->activeSelf(), !c.granted);
        EXPECT_EQ(powerUpPanel->warningText->IsActive(), c.warning);
        // A grant closes the panel, so the button is checked just where the panel stays open.
        if (!c.granted) {
            EXPECT_EQ(Interactable(powerUpPanel->rewardedButton.get()), c.usableAfter);
        }
        // The reachability is a platform-wide setting and would carry over into the next pass.
        engine::Platform::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        UIManager::Close(PanelType::PowerUpOffer);
        RunSeconds(3.0f);  // the warning fades
    }
}

TEST_F(PowerUpOfferPanelTest, NoThanksDeclinesAndClosesWithoutAGrant) {
    BusSpy<PowerUpOfferPanelClosed> closed;
    BusSpy<PowerUpCollected, PowerUpID, float> collected;
    Open(PowerUpID::UnlimitedBagCapacity);
    ASSERT_TRUE(Press(powerUpPanel->noThanksButton.get()));
    // Opening the panel writes a report of its own first, so the last one is compared.
    EXPECT_EQ(OfferReports().back(), "OfferPopUpDeclined:PowerUp:UnlimitedBagCapacity:0");
    EXPECT_EQ(closed.count(), 1u);
    EXPECT_EQ(collected.count(), 0u);
    EXPECT_FALSE(powerUpPanel->gameObject()->activeSelf());
}

TEST_F(PowerUpOfferPanelTest, AnIdWithoutACatalogueRecordClosesAtOnceAndLeavesNoTraceInTheManager) {
    BusSpy<PowerUpOfferPanelOpened, PowerUpID> opened;
    BusSpy<PowerUpOfferPanelClosed> closed;
    // The fixture added a record for UnlimitedBagCapacity alone, so this id has nothing to offer.
    Open(PowerUpID::GoldenPickaxe);
    // Opened and closed are raised once each, so a listener that pairs the two events stays in
    // balance even though there was no offer.
    EXPECT_EQ(opened.count(), 1u);
    EXPECT_EQ(closed.count(), 1u);
    EXPECT_FALSE(powerUpPanel->gameObject()->activeSelf());
    EXPECT_FALSE(powerUpPanel->isOpen);
    // The manager must not keep the panel as its last shown one, or it would go on pointing at a
    // panel that is already closed.
    EXPECT_NE(ui->LastShownPopUpPanel(), powerUpPanel);
    EXPECT_NE(ui->LastShownPanel(), powerUpPanel);
    EXPECT_TRUE(OfferReports().empty());
}

// ---- money special offer ----

class MoneySpecialOfferPanelTest : public offers::testing::OffersTest {
protected:
    MoneySpecialOfferPanelTest() {
        MakeOfferPanels();
        auto* data = engine::GameObject::Create("Special Offers")->AddComponent<SpecialOfferDataManager>();
        auto infos = std::make_shared<PlanetIdMoneyOfferActivatorInfos>();
        infos->planetId = 0;
        // Planet 0 has amounts for two ids; the "no entry" case relies on MoneyOffer3 being
        // absent.
        infos->offerAmountEntries = {{SpecialOfferActivatorId::MoneyOffer1, 250}, {SpecialOfferActivatorId::MoneyOffer2, 75}};
        data->moneyOfferActivatorInfos = {engine::AssetRef<PlanetIdMoneyOfferActivatorInfos>(infos)};
        // Connected once for the whole test, so the loops set the counter back to 0 themselves.
        moneyPanel->SpecialOfferAccepted.Connect([this] { ++accepted; });
    }
    void Open(SpecialOfferActivatorId id) {
        // The type and id are set before the panel is shown, so it opens with the right amount.
        moneyPanel->InitializeSpecialOfferPanel(SpecialOfferType::Money, id);
        UIManager::Show(PanelType::MoneySpecialOffer, false);
        Step();
    }
    int Money() const { return resources->GetResourceAmount(ResourceType::Money); }
    int accepted = 0;
};

TEST_F(MoneySpecialOfferPanelTest, AWatchedAdPaysThePlanetsAmountOnce) {
    struct Case {
        const char* name;
        SpecialOfferActivatorId id;
        const char* text;
        int paid;
    };
    // An id without an entry offers 0: the ad is still accepted, reported and followed by closing,
    // but Money stays the same.
    const Case cases[] = {
        {"250", SpecialOfferActivatorId::MoneyOffer1, "GET MONEY +250", 250},
        {"75", SpecialOfferActivatorId::MoneyOffer2, "GET MONEY +75", 75},
        {"no entry", SpecialOfferActivatorId::MoneyOffer3, "GET MONEY +0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accepted = 0;
        analytics.Clear();
        BusSpy<SpecialOfferPanelClosed> closed;
        // Payments of earlier cases stay in the store, so each is measured as a difference: the
        // second case starts 250 higher and must add 75.
        const int before = Money();
        Open(c.id);
        EXPECT_EQ(moneyPanel->descriptionText->text(), c.text);
        ASSERT_TRUE(Press(moneyPanel->rewardedButton.get()));
        // Five more steps give a second payment or event the time to appear before the counts are
        // compared.
        Step(5);
        EXPECT_EQ(Money(), before + c.paid);
        EXPECT_EQ(accepted, 1);
        EXPECT_EQ(closed.count(), 1u);
        EXPECT_FALSE(moneyPanel->gameObject()->activeSelf());
        // After the report for opening, a watched ad writes two: the general acceptance and the
        // rewarded one.
        EXPECT_EQ(OfferReports(), (std::vector<std::string>{"OfferPopUpShown:SpecialOffer:Money:0",
                                                            "OfferPopUpAccepted:SpecialOffer:Money:0",
                                                            "OfferPopUpAcceptedRewarded:SpecialOffer:Money:0"}));
    }
}

TEST_F(MoneySpecialOfferPanelTest, DecliningARefusedOrFailedAdPaysNothing) {
    struct Case {
        const char* name;
        bool decline;
        Answer hasRewarded, showRewarded;
        bool open, warning;
    };
    // Of these cases just the decline closes the panel. A missing ad brings up the warning, while
    // a show that fails leaves the panel open without one.
    const Case cases[] = {
        {"no thanks", true, Answer::Succeed, Answer::Succeed, false, false},
        {"no ad ready", false, Answer::Fail, Answer::Succeed, true, true},
        {"failed or closed early", false, Answer::Succeed, Answer::Fail, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accepted = 0;
        const int before = Money();
        ads.hasRewarded = Answer::Succeed;
        Open(SpecialOfferActivatorId::MoneyOffer1);
        ads.hasRewarded = c.hasRewarded;
        ads.showRewarded = c.showRewarded;
        // Button() unwraps the rewarded button, so both sides of the choice have the same pointer
        // type.
        ASSERT_TRUE(Press(c.decline ? moneyPanel->noThanksButton.get() : moneyPanel->rewardedButton->Button()));
        EXPECT_EQ(Money(), before);
        EXPECT_EQ(accepted, 0);
        EXPECT_EQ(moneyPanel->gameObject()->activeSelf(), c.open);
        EXPECT_EQ(moneyPanel->warningText->IsActive(), c.warning);
        if (c.decline) {
            EXPECT_EQ(OfferReports().back(), "OfferPopUpDeclined:SpecialOffer:Money:0");
        }
        UIManager::Close(PanelType::MoneySpecialOffer);
        // Three seconds let the warning fade, so it is not taken for a warning of the next case.
        RunSeconds(3.0f);
    }
}

// ---- world offer panels ----

class PowerUpOfferHolderPanelTest : public offers::testing::OffersTest {
protected:
    // The object stays inactive until a test activates it, which keeps opening apart from
    // pressing. Each accepted offer lands in the list, true for an ad and false for the free
    // choice.
    template <class P>
    P* MakeWorldPanel() {
        engine::GameObject* go = engine::GameObject::Create("World Panel", nullptr, false);
        auto* panel = go->AddComponent<P>();
        panel->RewardedOfferAccepted.Connect([this](bool withRw) { accepted.push_back(withRw); });
        return panel;
    }
    std::vector<bool> accepted;
};

TEST_F(PowerUpOfferHolderPanelTest, TheDurationReadsAsPlainSecondsOrPermanent) {
    struct Case {
        float duration;
        const char* text;
    };
    // 45 is written without a fraction and 12.5 keeps its own; 0 and negative values both read as
    // permanent.
    for (const Case& c : {Case{45, "For 45sec."}, Case{12.5f, "For 12.5sec."}, Case{0, "Permanent"},
                          Case{-3, "Permanent"}}) {
        EXPECT_EQ(PowerUpOfferHolderPanel::DurationText(c.duration), c.text) << c.duration;
    }
}

TEST_F(PowerUpOfferHolderPanelTest, TheFreeChoiceAndAWatchedAdReachTheOfferAsTheyCame) {
    struct Case {
        const char* name;
        bool free, online;
        Answer hasRewarded, showRewarded;
        std::vector<bool> accepted;
    };
    const Case cases[] = {
        {"free", true, true, Answer::Succeed, Answer::Succeed, {false}},
        {"watched", false, true, Answer::Succeed, Answer::Succeed, {true}},
        {"no ad ready", false, true, Answer::Fail, Answer::Succeed, {}},
        {"failed or closed early", false, true, Answer::Succeed, Answer::Fail, {}},
        {"offline", false, false, Answer::Succeed, Answer::Succeed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accepted.clear();
        ads.hasRewarded = c.hasRewarded;
        ads.showRewarded = c.showRewarded;
        auto* panel = MakeWorldPanel<PowerUpOfferHolderPanel>();
        const int shows = ads.showRewardedCalls;
        // The handlers are called directly, so the online flag is passed as their argument and the
        // platform's network setting is left alone.
        if (c.free) panel->OnGetFreeButtonClicked();
        else panel->OnRewardedButtonClicked(c.online);
        EXPECT_EQ(accepted, c.accepted);
        if (!c.online) {
            // Both scripted answers are success here, so the flag alone must stop the ad from
            // being shown.
            EXPECT_EQ(ads.showRewardedCalls, shows);
        }
        auto* resource = MakeWorldPanel<ResourceOfferHolderPanel>();
        // Both panels write into the same list, so it is emptied before the resource panel takes
        // its turn with the ad cases.
        accepted.clear();
        if (!c.free) {
            resource->OnRwButtonClicked(c.online);
            EXPECT_EQ(accepted, c.accepted) << "resource panel";
        }
    }
}

TEST_F(PowerUpOfferHolderPanelTest, OnlyTheResourcePanelRefreshesItsButtonWhenItOpens) {
    // The second argument carries just a type, from which the lambda picks the component to add;
    // the null pointer itself is not read.
    auto makeButton = [](engine::GameObject* parent, auto* tag) {
        using B = std::remove_pointer_t<decltype(tag)>;
        engine::GameObject* go = engine::GameObject::Create("Button", parent->transform());
        return go->AddComponent<B>();
    };
    auto* power = MakeWorldPanel<PowerUpOfferHolderPanel>();
    power->rewardedButton = makeButton(power->gameObject(), static_cast<RewardedButton*>(nullptr));
    auto* resource = MakeWorldPanel<ResourceOfferHolderPanel>();
    resource->rewardedButton = makeButton(resource->gameObject(), static_cast<ResourceOfferRewardedButton*>(nullptr));
    // Taken after both buttons exist, so requests made while they were built do not count.
    int asked = ads.hasRewardedCalls;
    power->gameObject()->SetActive(true);
    EXPECT_EQ(ads.hasRewardedCalls, asked);
    resource->gameObject()->SetActive(true);
    // Activating the power-up panel left the count alone, so this one request comes from opening
    // the resource panel.
    EXPECT_EQ(ads.hasRewardedCalls, asked + 1);
}

}  // namespace

namespace {

TEST_F(PowerUpOfferHolderPanelTest, TheResourceHeaderAndPanelShowTheAmountWithTheTypesSpriteOrTheirOwn) {
    const engine::AssetRef<engine::Sprite> own(std::make_shared<engine::Sprite>(), "own.json");
    const engine::AssetRef<engine::Sprite> coin(std::make_shared<engine::Sprite>(), "coin.json");
    struct Case {
        const char* name;
        engine::AssetRef<engine::Sprite> given;
        int amount;
        engine::AssetRef<engine::Sprite> shown;
        const char* text;
    };
    // An empty sprite must leave the icon that is already on the image, so the second case expects
    // own. Its amount is written in full as 1250, not shortened with a K.
    const Case cases[] = {
        {"the type's sprite", coin, 60, coin, "60"},
        {"a type without a sprite", engine::AssetRef<engine::Sprite>(), 1250, own, "1250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* h = engine::GameObject::Create("Header");
        auto* header = h->AddComponent<ResourceRewardedOfferHeader>();
        header->resourceImage = engine::GameObject::Create("Icon", h->transform())->AddComponent<engine::Image>();
        // Set before Initialize, so there is an icon to keep when no sprite is given.
        header->resourceImage->SetSprite(own);
        header->resourceAmountText = engine::GameObject::Create("Amount", h->transform())->AddComponent<engine::Text>();
        header->Initialize(c.given, c.amount);
        EXPECT_EQ(header->resourceImage->sprite(), c.shown);
        EXPECT_EQ(header->resourceAmountText->text(), c.text);

        // The same inputs now go through the panel, which passes them on to its button and must
        // end with the same icon and text as the header.
        auto* panel = MakeWorldPanel<ResourceOfferHolderPanel>();
        auto* button = engine::GameObject::Create("Button", panel->transform())->AddComponent<ResourceOfferRewardedButton>();
        button->resourceImage = engine::GameObject::Create("Icon", button->transform())->AddComponent<engine::Image>();
        button->resourceImage->SetSprite(own);
        button->resourceAmountText = engine::GameObject::Create("Amount", button->transform())->AddComponent<engine::Text>();
        // The button must be in place before Initialize, which fills its icon and amount.
        panel->rewardedButton = button;
        panel->Initialize(c.given, c.amount);
        EXPECT_EQ(button->resourceImage->sprite(), c.shown);
        EXPECT_EQ(button->resourceAmountText->text(), c.text);
    }
}

}  // namespace
