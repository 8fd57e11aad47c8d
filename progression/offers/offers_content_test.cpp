/*
 * Loads the real templates and checks how offers are placed, saved and wired up. The fixture loads
 * planet 1 for each test, and All gathers the components of one type below a root, so the checks
 * follow the content as it grows instead of naming objects. One test covers the kinds of offer and
 * their save groups, one the distance between offers and the places the player works at, and one
 * the money amounts, the registered pop-ups and the revive buttons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "economy/areas/interaction_area.h"
#include "economy/providers/breakable_resource_provider.h"
#include "engine/content/content_library.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/source_content.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controller.h"
#include "interface/panels/offers/player_revive_panel.h"
#include "interface/panels/ui_manager.h"
#include "progression/offers/mount_rewarded_offer_holder.h"
#include "progression/offers/offer_panel_activators.h"
#include "progression/offers/rewarded_offer_holder.h"
#include "progression/offers/special_offer_data.h"

namespace {

// Planet 1's offers and the game's offer pop-ups, read as the game reads them.
class OffersContentTest : public engine::testing::EngineTest {
protected:
    OffersContentTest() {
        engine::testing::UseSourceContent();
        planet = engine::ContentLibrary::Current().LoadTemplate("templates/world/planet_1.json");
    }
    // A null root gives an empty list, so callers can loop without a check; tests that need
    // content assert on the planet first.
    template <class T>
    std::vector<T*> All(engine::GameObject* root) const {
        return root ? root->GetComponentsInChildren<T>(true) : std::vector<T*>{};
    }
    engine::GameObject* planet = nullptr;
};

TEST_F(OffersContentTest, PlanetOneHasAnOfferOfEachKindEachKeptInItsOwnGroup) {
    ASSERT_NE(planet, nullptr);
    const std::vector<RewardedOfferHolder*> offers = All<RewardedOfferHolder>(planet);
    int resource = 0, powerUp = 0, bag = 0, mount = 0;
    std::set<std::string> guids;
    for (RewardedOfferHolder* o : offers) {
        SCOPED_TRACE(o->gameObject()->name());
        if (dynamic_cast<ResourceRewardedOfferHolder*>(o)) ++resource;
        // A bag offer is also a power-up offer, so it is tested first; in the other order it would
        // count as a power-up and bag would stay 0.
        if (dynamic_cast<BagUpgradeRewardedOfferHolder*>(o)) ++bag;
        else if (dynamic_cast<PowerUpRewardedOfferHolder*>(o)) ++powerUp;
        if (dynamic_cast<MountRewardedOfferHolder*>(o)) ++mount;
        EXPECT_TRUE(o->interactionArea);
        auto* savable = o->GetComponent<SavableObject>();
        ASSERT_NE(savable, nullptr) << "an offer keeps whether it was taken";
        // insert reports false for a guid already in the set, so a repeated guid fails here on its
        // second holder.
        EXPECT_TRUE(guids.insert(savable->GetGuid()).second) << "a guid used twice";
        // Its group lists it, so its record is loaded and saved with the planet.
        bool listed = false;
        // The link must hold in both directions: the savable names the group's id, and the group
        // lists the savable among its pre-placed objects. Either half alone leaves listed false.
        for (auto* group : All<SavableObjectsController>(planet))
            if (group->savableObjectsControllerId == savable->GetSavableControllerId())
                for (const auto& ref : group->prePlacedSavableObjects) listed = listed || ref.get() == savable;
        EXPECT_TRUE(listed);
    }
    EXPECT_GE(resource, 1);
    EXPECT_GE(powerUp, 1);
    EXPECT_GE(bag, 1);
    EXPECT_GE(mount, 1);
    EXPECT_FALSE(All<StandartPowerUpPanelActivator>(planet).empty());
    EXPECT_FALSE(All<StandartSpecialOfferPanelActivator>(planet).empty());
    for (MountRewardedOfferHolder* m : All<MountRewardedOfferHolder>(planet)) {
        // Nothing can take the mount before it has walked in.
        const auto* trigger = m->interactionArea->GetComponent<engine::Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_FALSE(trigger->enabled());
        EXPECT_TRUE(m->comeDirection && m->mountTransform && m->visuals);
    }
}

TEST_F(OffersContentTest, NoOfferStandsOnTheRoadOfMiningAndPaying) {
    ASSERT_NE(planet, nullptr);
    // Everything the road walks to: the deposits and every other area (pump, pads, buildings).
    std::vector<engine::Vector3> road;
    for (auto* d : All<BreakableResourceProvider>(planet)) road.push_back(d->transform()->position());
    // Areas owned by offers and panel spots are gathered first, so that the remaining areas can be
    // taken as the road.
    std::set<const InteractionArea*> offerAreas;
    for (auto* o : All<RewardedOfferHolder>(planet)) offerAreas.insert(o->interactionArea.get());
    for (auto* a : All<OfferPanelActivator>(planet)) offerAreas.insert(a->interactionArea.get());
    for (auto* area : All<InteractionArea>(planet))
        if (!offerAreas.count(area)) road.push_back(area->transform()->position());
    // The deposits of both domes and the areas of the pumps, pads and buildings.
    ASSERT_GE(road.size(), 10u);
    // Distances are measured on the ground plane and compared squared: 2.5 becomes 6.25, so an
    // offset of 1.5 by 2 (2.25 + 4) just passes, and height is ignored.
    constexpr float kClearance = 2.5f;
    for (const InteractionArea* area : offerAreas) {
        const engine::Vector3 at = area->transform()->position();
        for (const engine::Vector3& r : road) {
            const float dx = at.x - r.x, dz = at.z - r.z;
            EXPECT_GE(dx * dx + dz * dz, kClearance * kClearance)
                << area->gameObject()->transform()->parent()->gameObject()->name() << " stands " << std::sqrt(dx * dx + dz * dz)
                << " from something on the road at (" << r.x << ", " << r.z << ")";
        }
    }
}

// Ties the planet's spots to the manager template and the HUD to its panels. An amount of 0 is
// what the catalogue returns for a spot it does not know, so a positive amount shows that the spot
// has an entry.
TEST_F(OffersContentTest, EveryMoneySpotHasAnAmountOnItsPlanetAndThePopUpsAreRegistered) {
    ASSERT_NE(planet, nullptr);
    engine::GameObject* managers = engine::ContentLibrary::Current().LoadTemplate("templates/progression/offers/offer_managers.json");
    ASSERT_NE(managers, nullptr);
    const auto* catalogue = managers->GetComponent<SpecialOfferDataManager>();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_NE(managers->GetComponent<MountRewardedManager>(), nullptr);
    for (auto* spot : All<StandartSpecialOfferPanelActivator>(planet)) {
        SCOPED_TRACE(spot->gameObject()->name());
        EXPECT_GT(catalogue->GetMoneyOfferAmountForSpecialOfferPanelActivator(1, spot->specialOfferActivatorId), 0);
    }

    engine::GameObject* hud = engine::ContentLibrary::Current().LoadTemplate("templates/interface/hud.json");
    ASSERT_NE(hud, nullptr);
    const auto* ui = hud->GetComponentInChildren<Brindle::UIManager::UIManager>(true);
    ASSERT_NE(ui, nullptr);
    std::set<Brindle::UIManager::PanelType> types;
    // Empty slots in the panel list are skipped; a type counts when at least one panel carries it.
    for (const auto& p : ui->_allPanels)
        if (p) types.insert(p->panelType);
    using Brindle::UIManager::PanelType;
    for (PanelType t : {PanelType::Revive, PanelType::PowerUpOffer, PanelType::MoneySpecialOffer})
        EXPECT_TRUE(types.count(t)) << engine::EnumName(t);
    // A dead player always has a way back up, ad or no ad.
    for (const auto* revive : hud->GetComponentsInChildren<PlayerRevivePanel>(true)) {
        EXPECT_TRUE(revive->getFreeButton);
        EXPECT_TRUE(revive->rewardedButton);
    }
}

}  // namespace
