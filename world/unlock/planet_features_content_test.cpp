// Planet 1's pads, growables and monolith as the game scene opens them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "actors/player/player.h"
#include "economy/buildings/dna/dna_building.h"
#include "economy/buildings/resource_sell_building.h"
#include "economy/buildings/upgrade/upgrade_building.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/physics/collider.h"
#include "framework/savable/savable_object.h"
#include "progression/upgrades/upgrade_increaser.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/growables/growable_object.h"
#include "world/monolith/monolith.h"
#include "world/planet/planet.h"
#include "world/roads/road.h"
#include "world/testing/world_fixture.h"
#include "world/unlock/appear_condition_checker.h"
#include "world/unlock/unlock_area.h"
#include "world/unlock/unlock_areas_controller.h"
#include "engine/testing/source_content.h"

namespace {

namespace fs = std::filesystem;

std::string SourceContent() { return engine::testing::SourceContentRoot(); }

class PlanetFeaturesContentTest : public world::testing::WorldTest {
protected:
    // The content root is set in the constructor, before any test body loads a template or scene
    // from it.
    PlanetFeaturesContentTest() { engine::ContentLibrary::Current().SetRoot(SourceContent()); }

    // As a returning player finds it: the orientation, which hides the pads, is behind them.
    Planet* OpenPlanetOne() {
        // Must come before the scene loads, so that the finished orientation is already in the
        // saved data when the scene starts.
        StartPastTheOrientation();
        return OpenGameScene();
    }
    template <class T>
    static T* Named(Planet* planet, const std::string& name) {
        // The true argument includes inactive objects, which matters because buildings stay
        // switched off until their pad is paid. The name compared is the game object's, and the
        // first match of type T wins; with no match the result is null.
        for (T* c : planet->GetComponentsInChildren<T>(true))
            if (c->gameObject()->name() == name) return c;
        return nullptr;
    }
};

TEST_F(PlanetFeaturesContentTest, BothPlanetsCarryPadsOfEveryGroupAndAMonolithWithDistinctRecords) {
    // One set spans both planets, pads and monoliths alike, so a guid shared between planet 1 and
    // planet 2 fails just as one repeated within a planet does.
    std::set<std::string> guids;
    struct Case {
        const char* path;
        size_t pads;  // planet 1 adds the converter's, the warehouse's and the warehouse upgrade's
        // planet 2 has no house pad: its houses stand behind the village's own pads
    };
    // The counts fit together: planet 2's four pads, plus a house pad and the three extra ones
    // named above, make planet 1's eight.
    for (const Case& c : std::vector<Case>{{"templates/world/planet_1.json", 8}, {"templates/world/planet_2.json", 4}}) {
        SCOPED_TRACE(c.path);
        engine::GameObject* root = engine::ContentLibrary::Current().LoadTemplate(c.path);
        ASSERT_NE(root, nullptr);
        auto* pads = root->GetComponentInChildren<UnlockAreasController>(true);
        ASSERT_NE(pads, nullptr);
        EXPECT_EQ(pads->unlockAreaEntries.size(), c.pads);
        for (const auto& entry : pads->unlockAreaEntries) {
            ASSERT_TRUE(entry.UnlockArea);
            auto* pad = entry.UnlockArea->GetComponent<UnlockArea>();
            ASSERT_NE(pad, nullptr);
            // The id is written both on the controller's entry and on the pad itself, and the two
            // have to agree.
            EXPECT_EQ(pad->areaId, entry.UnlockAreaId);
            // Each requirement needs at least one resource point, so a pad that asks for two
            // resources must have two points or more. Spare points are allowed.
            EXPECT_GE(pad->resourcePoints.size(), pad->areaRequirements.size());
            EXPECT_FALSE(pad->unlockableObjects.empty());
            auto* savable = entry.UnlockArea->GetComponent<SavableObject>();
            ASSERT_NE(savable, nullptr);
            // insert reports false in second when the guid is already in the set, so the check and
            // the recording are one step.
            EXPECT_TRUE(guids.insert(savable->GetGuid()).second) << "a guid stands twice";
        }
        Monolith* monolith = root->GetComponentInChildren<Monolith>(true);
        ASSERT_NE(monolith, nullptr);
        ASSERT_NE(monolith->GetComponent<SavableObject>(), nullptr);
        EXPECT_TRUE(guids.insert(monolith->GetComponent<SavableObject>()->GetGuid()).second);
    }
}

TEST_F(PlanetFeaturesContentTest, PlanetOneOpensWithItsPadsGrowablesAndAClosedMonolith) {
    Planet* planet = OpenPlanetOne();
    ASSERT_NE(planet, nullptr);
    auto* pads = planet->GetComponentInChildren<UnlockAreasController>(true);
    ASSERT_NE(pads, nullptr);
    // These are planet 1's eight pads less the converter's, the warehouse's and the warehouse
    // upgrade's.
    for (UnlockAreaId id : {UnlockAreaId::UpgradeBuildingUnlockArea, UnlockAreaId::ResourceSellBuildingUnlockArea,
                            UnlockAreaId::DnaBuildingUnlockArea, UnlockAreaId::CitizenHouseUnlockArea,
                            UnlockAreaId::RoadUnlockArea}) {
        engine::GameObject* object = pads->GetUnlockAreaById(id);
        ASSERT_NE(object, nullptr) << static_cast<int>(id);
        auto* pad = object->GetComponent<UnlockArea>();
        ASSERT_NE(pad, nullptr);
        EXPECT_FALSE(pad->IsUnlocked());
        EXPECT_GE(pad->resourcePoints.size(), pad->areaRequirements.size());
        // A pad that is not yet unlocked must still be visible, so every parent above it has to be
        // active too.
        EXPECT_TRUE(object->activeInHierarchy());
    }
    // Inside the first dome size it grows at load; further out it waits for a stage.
    EXPECT_TRUE(Named<GrowableObject>(planet, "Rock 1")->IsGrowth());
    EXPECT_FALSE(Named<GrowableObject>(planet, "Hut")->IsGrowth());
    // An exact comparison works because AppearableObject assigns the zero vector in Awake, and the
    // path keeps it until its checker is satisfied.
    EXPECT_EQ(Named<AppearableObject>(planet, "House Path")->transform()->localScale(), engine::Vector3::zero());
    Monolith* monolith = planet->GetComponentInChildren<Monolith>(true);
    ASSERT_NE(monolith, nullptr);
    EXPECT_FALSE(monolith->IsOpened());
    ASSERT_TRUE(monolith->upgradeIncreaser);
    // The increaser exists from the start, but its collider stays off while the monolith is
    // closed.
    EXPECT_FALSE(monolith->upgradeIncreaser->GetComponent<engine::Collider>()->enabled());
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty list when there are no errors.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Messages(engine::LogLevel::Error).front();
}

TEST_F(PlanetFeaturesContentTest, PayingTheRoadPadOpensTheRoadAndHidesItsEnd) {
    Planet* planet = OpenPlanetOne();
    ASSERT_NE(planet, nullptr);
    auto* pads = planet->GetComponentInChildren<UnlockAreasController>(true);
    auto* pad = pads->GetUnlockAreaById(UnlockAreaId::RoadUnlockArea)->GetComponent<UnlockArea>();
    Player* player = GameManager::Instance()->GetPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetComponent<Collector>(), nullptr);
    // This amount has to cover the road pad's price, or the wait below runs out without an unlock.
    ResourceController::Instance()->IncreaseResourceAmount(ResourceType::Money, 100);
    // Raising the event stands in for walking onto the pad. It passes the player's own object,
    // which is why the Collector on it is checked first.
    pad->interactionArea->InteractionAreaUserEnteredArea.Raise(player->gameObject());
    // An assertion, because the checks that follow mean nothing unless the pad has unlocked. The
    // wait ends as soon as it does, or after 10 seconds.
    ASSERT_TRUE(StepUntil([&] { return pad->IsUnlocked(); }, 10.0f));
    // Leaves a second for whatever follows the unlock to play out before the active states are
    // read.
    RunSeconds(1.0f);
    Road* road = Named<Road>(planet, "Road");
    ASSERT_NE(road, nullptr);
    // The road must really show, so its parents count as well. The ends and the pad below are
    // tested with activeSelf, which demands that they are switched off themselves and not merely
    // hidden by a parent.
    EXPECT_TRUE(road->gameObject()->activeInHierarchy());
    for (const auto& end : road->roadEndsToDisable) EXPECT_FALSE(end->activeSelf());
    EXPECT_FALSE(pad->gameObject()->activeSelf());
}

TEST_F(PlanetFeaturesContentTest, PlanetTwosPadsOpenWorkingBuildings) {
    // Checks the template directly without opening the scene, so the results show how the pads are
    // set up in the content, before any play.
    engine::GameObject* root = engine::ContentLibrary::Current().LoadTemplate("templates/world/planet_2.json");
    ASSERT_NE(root, nullptr);
    auto* pads = root->GetComponentInChildren<UnlockAreasController>(true);
    ASSERT_NE(pads, nullptr);
    struct Case {
        UnlockAreaId id;
        std::function<bool(engine::GameObject*)> opensBuilding;
    };
    // Each pad is paired with a test for the component its building must carry. The component type
    // differs from case to case, so it is wrapped in a function that the loop can call the same
    // way each time.
    const std::vector<Case> cases = {
        {UnlockAreaId::UpgradeBuildingUnlockArea, [](engine::GameObject* o) { return o->GetComponent<GearUpgradeBuilding>() != nullptr; }},
        {UnlockAreaId::ResourceSellBuildingUnlockArea, [](engine::GameObject* o) { return o->GetComponent<ResourceSellBuilding>() != nullptr; }},
        {UnlockAreaId::DnaBuildingUnlockArea, [](engine::GameObject* o) { return o->GetComponent<DnaBuilding>() != nullptr; }},
        {UnlockAreaId::RoadUnlockArea, [](engine::GameObject* o) { return o->GetComponent<Road>() != nullptr; }}};
    for (const Case& c : cases) {
        // Failures inside the loop are labelled with the pad's enum number, since the checks
        // themselves look alike for every case.
        SCOPED_TRACE(static_cast<int>(c.id));
        engine::GameObject* object = pads->GetUnlockAreaById(c.id);
        ASSERT_NE(object, nullptr);
        auto* pad = object->GetComponent<UnlockArea>();
        ASSERT_NE(pad, nullptr);
        // Exactly one object is expected, which makes index 0 below both valid and the whole list.
        // A failed assertion leaves the test before the element is read.
        ASSERT_EQ(pad->unlockableObjects.size(), 1u);
        ASSERT_TRUE(pad->unlockableObjects[0]);
        EXPECT_TRUE(c.opensBuilding(pad->unlockableObjects[0].get())) << pad->unlockableObjects[0]->name();
        // activeSelf reads the building's own switch, so the result doesn't depend on whether the
        // template around it is active.
        EXPECT_FALSE(pad->unlockableObjects[0]->activeSelf()) << "shut until its pad is paid";
    }
    // The village's own pads put its houses up; the features hold none.
    EXPECT_EQ(pads->GetUnlockAreaById(UnlockAreaId::CitizenHouseUnlockArea), nullptr);
}

}  // namespace
