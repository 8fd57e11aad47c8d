/*
 * Drives an upgrade panel on a test canvas and checks what a player would see and trigger: cost
 * colours, which button shows, the shortage warning, the rewarded offer, the level text and the
 * max-level picture. The fixture wires the panel by hand to a store with Iron 10, Wood 5 and no
 * Money, and records the panel's two events in vectors. Apart from the level test, each test calls
 * UpdatePanel with a cost and an optional offer, then reads the widgets or taps them through the
 * pointer script. Expected colours and buttons follow from those store amounts, so changing them
 * in the constructor changes the results.
 */
#include "interface/panels/upgrade_building/upgrade_building_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/testing/economy_fixture.h"
#include "engine/core/game_object.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "interface/indicators/resource_amount_holder.h"
#include "interface/testing/panels_fixture.h"
#include "interface/widgets/rewarded_button.h"

namespace {

using engine::testing::UiBuilder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vendor::HapticPreset;

using economytest::Cost;

// GoogleTest constructs this fixture anew for each test, so bought and offersTaken start empty
// every time. Within one test they keep growing until the test clears them.
class UpgradeBuildingPanelTest : public interfacetest::PanelsTest {
protected:
    UpgradeBuildingPanelTest() {
        MakeSaveStore();
        // Iron 10, Wood 5; Copper has no settings row.
        std::vector<ResourceTypeResourceInfoEntry> infos = DefaultInfos();
        for (auto& e : infos) e.resourceInfo->resourceSprite = engine::AssetRef<engine::Sprite>(std::make_shared<engine::Sprite>());
        MakeResourceStore({{ResourceType::Money, 0}, {ResourceType::Iron, 10}, {ResourceType::Wood, 5}}, infos);

        engine::RectTransform* root = UiBuilder::MakeRect(canvas->transform(), "Upgrade Panel", {0, 0}, {800, 800});
        // The root stays inactive while its component is added and its references are filled in,
        // and is switched on only afterwards. The panel therefore never becomes active with half
        // of its widgets still null; the warning and the offer button below are assembled in the
        // same order.
        root->gameObject()->SetActive(false);
        panel = root->gameObject()->AddComponent<UpgradeBuildingPanelWithImageAndLevelText>();
        panel->upgradeButton = MakeButton(root, "Upgrade");
        panel->inActiveUpgradeButton = MakeButton(root, "Upgrade Grey");
        panel->levelText = MakeText(root, "Level");
        panel->upgradeImage = UiBuilder::MakeImage(root, "Picture", {0, 200}, {100, 100});
        panel->resourceAmountHoldersParent = UiBuilder::MakeRect(root, "Holders", {0, 0}, {600, 100});
        panel->resourceOfferRewardedButton = MakeOfferButton(root);
        panel->resourceAmountHolderTemplate = MakeHolderTemplate();
        engine::RectTransform* warningRoot = UiBuilder::MakeRect(root, "Warning", {0, 100}, {400, 60});
        warningRoot->gameObject()->SetActive(false);
        warning = warningRoot->gameObject()->AddComponent<UpgradeBuildingResourceWarningText>();
        warning->warningText = MakeText(warningRoot, "Warning Text");
        warning->warningText->SetText("Not enough resources");
        warningRoot->gameObject()->SetActive(true);
        panel->resourceWarningText = warning;
        root->gameObject()->SetActive(true);
        // Both handlers capture the fixture and only append, so a test can check how often an
        // event was raised as well as what it carried.
        panel->UpgradeButtonClicked.Connect([this](ResourceTypesAndAmounts c) { bought.push_back(c); });
        panel->RewardedResourceOfferButtonClicked.Connect(
            [this](ResourceTypeResourceAmountEntry e) { offersTaken.push_back(e); });
        // Starts the haptic log empty after the setup, so a test can compare the whole log with
        // what its own taps caused.
        Haptics().clear();
    }

    ResourceOfferRewardedButton* MakeOfferButton(engine::Transform* parent) {
        engine::Button* b = MakeButton(parent, "Offer");
        b->gameObject()->SetActive(false);
        auto* offer = b->gameObject()->AddComponent<ResourceOfferRewardedButton>();
        offer->button = b;
        offer->resourceImage = UiBuilder::MakeImage(b->transform(), "Offer Icon", {-60, 0}, {50, 50});
        offer->resourceAmountText = MakeText(b->transform(), "Offer Amount");
        offer->loadingImage = UiBuilder::MakeImage(b->transform(), "Loading", {60, 0}, {40, 40});
        b->gameObject()->SetActive(true);
        return offer;
    }

    // The template is left inactive and hangs under the canvas, not under the panel's holder
    // parent. That keeps it out of HolderObjects(), whose count must equal the number of cost
    // entries.
    ResourceAmountHolder* MakeHolderTemplate() {
        engine::RectTransform* r = UiBuilder::MakeRect(canvas->transform(), "Holder Template", {0, 0}, {150, 80});
        r->gameObject()->SetActive(false);
        auto* holder = r->gameObject()->AddComponent<ResourceAmountHolder>();
        holder->resourceImage = UiBuilder::MakeImage(r, "Icon", {-40, 0}, {60, 60});
        holder->resourceAmountText = MakeText(r, "Amount");
        return holder;
    }

    bool LiveShown() const { return panel->upgradeButton->gameObject()->activeSelf(); }
    bool GreyShown() const { return panel->inActiveUpgradeButton->gameObject()->activeSelf(); }
    bool OfferShown() const { return panel->resourceOfferRewardedButton->gameObject()->activeSelf(); }
    // Turns the amount's text colour into a word that reads well in a failure message. "none"
    // means the panel has no holder for the type, while "other" means a holder exists with neither
    // of the two expected colours.
    std::string Colour(ResourceType type) const {
        ResourceAmountHolder* h = panel->HolderOf(type);
        if (!h) return "none";
        const engine::Color c = h->resourceAmountText->color();
        if (c == UpgradeBuildingPanel::kShortColor) return "red";
        if (c == UpgradeBuildingPanel::kCoveredColor) return "green";
        return "other";
    }
    // Returns the object pointers in child order. Comparing two such lists tells whether the panel
    // kept its holders or made new ones, which the shown text alone could not reveal.
    std::vector<engine::GameObject*> HolderObjects() const {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : panel->resourceAmountHoldersParent->children()) out.push_back(t->gameObject());
        return out;
    }

    UpgradeBuildingPanelWithImageAndLevelText* panel = nullptr;
    UpgradeBuildingResourceWarningText* warning = nullptr;
    std::vector<ResourceTypesAndAmounts> bought;
    std::vector<ResourceTypeResourceAmountEntry> offersTaken;
    engine::testing::PointerScript pointer;
};

TEST_F(UpgradeBuildingPanelTest, EachAmountIsColouredByTheStoreAndExactlyOneButtonShowsWhileThereIsACost) {
    struct Case {
        const char* name;
        std::vector<ResourceTypeResourceAmountEntry> cost;
        bool live;
        bool grey;
        std::string iron;
        std::string wood;
    };
    // The amounts sit on the edge of what is held: Iron 10 against 10 counts as covered, 11
    // against 10 is short. In the mixed case Iron 10 is green and Wood 6 against 5 is red, and
    // that single shortage is enough to bring up the grey button.
    const Case cases[] = {
        {"all held", {{ResourceType::Iron, 10}}, true, false, "green", "none"},
        {"one short", {{ResourceType::Iron, 11}}, false, true, "red", "none"},
        {"two, one short", {{ResourceType::Iron, 10}, {ResourceType::Wood, 6}}, false, true, "green", "red"},
        {"two, both held", {{ResourceType::Iron, 3}, {ResourceType::Wood, 5}}, true, false, "green", "green"},
        {"nothing to buy", {}, false, false, "none", "none"},
    };
    // One panel serves all the cases in turn, so each case also checks that the holders and
    // buttons of the previous one are gone. The last case, an empty cost, follows one with two
    // holders and must leave none.
    for (const Case& c : cases) {
        const ResourceTypesAndAmounts cost = Cost(c.cost);
        panel->UpdatePanel(&cost, nullptr);
        EXPECT_EQ(LiveShown(), c.live) << c.name;
        EXPECT_EQ(GreyShown(), c.grey) << c.name;
        EXPECT_EQ(panel->IsUpgradeButtonEnabled(), c.live) << c.name;
        EXPECT_EQ(Colour(ResourceType::Iron), c.iron) << c.name;
        EXPECT_EQ(Colour(ResourceType::Wood), c.wood) << c.name;
        EXPECT_EQ(HolderObjects().size(), c.cost.size()) << c.name;
    }
    // A null cost is a separate input from an empty one, but must also clear the holders and hide
    // both buttons.
    panel->UpdatePanel(nullptr, nullptr);
    EXPECT_FALSE(LiveShown());
    EXPECT_FALSE(GreyShown());
    EXPECT_TRUE(HolderObjects().empty()) << "a stale cost does not stay on show";
}

TEST_F(UpgradeBuildingPanelTest, HoldersShowEachAmountAndAreKeptForTheSameSingleCostButRemadeForTwoOrMore) {
    const ResourceTypesAndAmounts single = Cost({{ResourceType::Iron, 4}});
    panel->UpdatePanel(&single, nullptr);
    const std::vector<engine::GameObject*> first = HolderObjects();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(panel->HolderOf(ResourceType::Iron)->resourceAmountText->text(), "4");
    panel->UpdatePanel(&single, nullptr);
    // Equal pointers prove that the holder was reused for an unchanged single cost, not replaced
    // by one that looks alike.
    EXPECT_EQ(HolderObjects(), first);

    const ResourceTypesAndAmounts other = Cost({{ResourceType::Iron, 5}});
    panel->UpdatePanel(&other, nullptr);
    // Going from 4 to 5 of the same resource already counts as a different cost, so the holder is
    // a new object with a new text.
    EXPECT_NE(HolderObjects(), first);
    EXPECT_EQ(panel->HolderOf(ResourceType::Iron)->resourceAmountText->text(), "5");

    const ResourceTypesAndAmounts two = Cost({{ResourceType::Iron, 4}, {ResourceType::Wood, 2}});
    panel->UpdatePanel(&two, nullptr);
    const std::vector<engine::GameObject*> pair = HolderObjects();
    ASSERT_EQ(pair.size(), 2u);
    panel->UpdatePanel(&two, nullptr);
    // Step() runs before the children are counted, and the count must be 2, not 4: the replaced
    // pair may not pile up beside the new one. The old pointers in pair are only compared, never
    // dereferenced.
    Step();
    EXPECT_EQ(HolderObjects().size(), 2u);
    EXPECT_NE(HolderObjects(), pair);
}

TEST_F(UpgradeBuildingPanelTest, TheLiveButtonRaisesTheCostShownWithASuccessHapticAndTheGreyOneNothing) {
    const ResourceTypesAndAmounts short_ = Cost({{ResourceType::Iron, 20}});
    panel->UpdatePanel(&short_, nullptr);
    // Calls the handler directly, because with Iron 20 asked and 10 held the live button is
    // hidden. It shows that the handler itself refuses an uncovered cost and does not rely on the
    // button being out of sight.
    panel->ClickUpgradeButton();
    EXPECT_TRUE(bought.empty());
    const ResourceTypesAndAmounts held = Cost({{ResourceType::Iron, 10}});
    panel->UpdatePanel(&held, nullptr);
    ASSERT_TRUE(pointer.Click(panel->upgradeButton->gameObject()));
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].resourceTypeResourceAmountEntries, held.resourceTypeResourceAmountEntries);
    // The log was last cleared in the constructor, so exactly one Success entry also proves that
    // the refused call above left no haptic.
    EXPECT_THAT(Haptics(), ElementsAre(HapticPreset::Success));
}

TEST_F(UpgradeBuildingPanelTest, TheWarningWaitsThenRisesAndFadesAndGreyTapsWhileItPlaysAreIgnored) {
    const ResourceTypesAndAmounts cost = Cost({{ResourceType::Iron, 20}});
    panel->UpdatePanel(&cost, nullptr);
    const float startY = warning->warningText->rectTransform()->anchoredPosition().y;
    // The warning is hidden by a zero scale while its object stays active; showing it sets the
    // scale to 1 at once.
    EXPECT_EQ(warning->transform()->localScale().x, 0.0f);
    ASSERT_TRUE(pointer.Click(panel->inActiveUpgradeButton->gameObject()));
    EXPECT_FALSE(warning->IsAnimCompleted());
    EXPECT_EQ(warning->transform()->localScale().x, 1.0f);
    RunSeconds(0.2f);
    // This second tap comes at 0.2 s, during the first show. The checks at 0.4 s then find the
    // text still at its start height and fully opaque.
    ASSERT_TRUE(pointer.Click(panel->inActiveUpgradeButton->gameObject()));
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(warning->warningText->rectTransform()->anchoredPosition().y, startY) << "still in its wait";
    EXPECT_FLOAT_EQ(warning->warningText->color().a, 1.0f);
    // Now 1.0 s after the first tap, the text is part of the way up and part faded. The bounds are
    // loose on purpose, so the test fixes the direction and the limit of the motion but not its
    // curve.
    RunSeconds(0.6f);
    const float y = warning->warningText->rectTransform()->anchoredPosition().y;
    EXPECT_GT(y, startY);
    EXPECT_LT(y, startY + UpgradeBuildingResourceWarningText::kRise);
    EXPECT_LT(warning->warningText->color().a, 1.0f);
    // One show ends 1.5 s after the first tap; a second one started at 0.2 s would still play.
    RunSeconds(0.6f);
    // The clock stands at 1.6 s, between the 1.5 s end of the first show and the 1.7 s at which a
    // show restarted by the second tap would end. Only that window can tell an ignored tap from a
    // restart, so the run times above must be changed together.
    EXPECT_TRUE(warning->IsAnimCompleted());
    EXPECT_EQ(warning->transform()->localScale().x, 0.0f);
    // A new show must begin from the original height and full opacity, not from where the last one
    // finished.
    ASSERT_TRUE(pointer.Click(panel->inActiveUpgradeButton->gameObject()));
    EXPECT_FALSE(warning->IsAnimCompleted()) << "a tap after it ended shows it again";
    EXPECT_FLOAT_EQ(warning->warningText->rectTransform()->anchoredPosition().y, startY);
    EXPECT_FLOAT_EQ(warning->warningText->color().a, 1.0f);
}

TEST_F(UpgradeBuildingPanelTest, TheOfferButtonShowsOnlyForAKnownResourceAndFollowsThePanelsActivity) {
    const ResourceTypesAndAmounts cost = Cost({{ResourceType::Iron, 20}});
    // Copper has no settings row in the fixture, so the panel must drop this offer altogether: no
    // button, and nothing kept in CurrentOffer().
    const ResourceTypeResourceAmountEntry unknown{ResourceType::Copper, 3};
    panel->UpdatePanel(&cost, &unknown);
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(panel->CurrentOffer().has_value());
    panel->UpdatePanel(&cost, nullptr);
    EXPECT_FALSE(OfferShown());
    const ResourceTypeResourceAmountEntry iron{ResourceType::Iron, 4};
    panel->UpdatePanel(&cost, &iron);
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(panel->resourceOfferRewardedButton->resourceAmountText->text(), "4");
    // Switching the panel off takes the offer button's own active flag with it, and switching it
    // on brings the button back without another UpdatePanel call, so the offer has to be
    // remembered in between.
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(OfferShown());
    panel->gameObject()->SetActive(true);
    EXPECT_TRUE(OfferShown());
    panel->CloseResourceRewardedOfferButton();
    EXPECT_FALSE(OfferShown());
}

TEST_F(UpgradeBuildingPanelTest, AWatchedAdRaisesTheRememberedOfferAndNothingElseDoes) {
    struct Case {
        const char* name;
        bool online;
        bool ready;
        bool watched;
        bool taken;
        int adsShown;
    };
    // The last two cases keep watched at true, so only the missing ad or the missing connection
    // can explain why no offer is taken. Closing early differs from them in that an ad was shown,
    // hence the count of 1.
    const Case cases[] = {
        {"watched", true, true, true, true, 1},
        {"closed early", true, true, false, false, 1},
        {"no ad ready", true, false, true, false, 0},
        {"offline", false, true, true, false, 0},
    };
    const ResourceTypesAndAmounts cost = Cost({{ResourceType::Iron, 20}});
    const ResourceTypeResourceAmountEntry iron{ResourceType::Iron, 4};
    for (const Case& c : cases) {
        // Every case draws the panel online with an ad ready and changes the conditions only
        // afterwards, so the tap meets the case's state on a button that was set up normally.
        // Resetting ads also returns the shown count to zero.
        SetOnline(true);
        ads = {};
        ads.ready = true;
        panel->UpdatePanel(&cost, &iron);
        SetOnline(c.online);
        ads.ready = c.ready;
        ads.watched = c.watched;
        offersTaken.clear();
        Haptics().clear();
        ASSERT_TRUE(pointer.Click(panel->resourceOfferRewardedButton->gameObject())) << c.name;
        EXPECT_EQ(ads.shown, c.adsShown) << c.name;
        // An assertion that stops the test, since the next block reads element 0 of the list.
        ASSERT_EQ(offersTaken.size(), c.taken ? 1u : 0u) << c.name;
        if (c.taken) {
            EXPECT_EQ(offersTaken[0], iron);
            // Looks only at the last haptic, which leaves room for others earlier in the same tap.
            EXPECT_EQ(Haptics().back(), HapticPreset::Success) << c.name;
        }
    }
}

TEST_F(UpgradeBuildingPanelTest, TheLevelKindWritesTheNextLevelAndTheMaxPanelHidesWithoutAPicture) {
    // The number passed in is written as it stands, with nothing added: 3 gives "Lvl 3".
    panel->Initialize(3, engine::AssetRef<engine::Sprite>(std::make_shared<engine::Sprite>()));
    EXPECT_EQ(panel->levelText->text(), "Lvl 3");
    engine::RectTransform* r = UiBuilder::MakeRect(canvas->transform(), "Max", {0, 0}, {100, 100});
    auto* maxPanel = r->gameObject()->AddComponent<UpgradeBuildingMaxLevelPanel>();
    maxPanel->maxLevelImage = UiBuilder::MakeImage(r, "Max Image", {0, 0}, {50, 50});
    // An empty sprite reference hides the image object. The call with a sprite below must show it
    // again, so the panel can be initialised repeatedly in either order.
    maxPanel->Initialize({});
    EXPECT_FALSE(maxPanel->maxLevelImage->gameObject()->activeSelf());
    const engine::AssetRef<engine::Sprite> sprite(std::make_shared<engine::Sprite>());
    maxPanel->Initialize(sprite);
    EXPECT_TRUE(maxPanel->maxLevelImage->gameObject()->activeSelf());
    EXPECT_EQ(maxPanel->maxLevelImage->sprite(), sprite);
}

}  // namespace
