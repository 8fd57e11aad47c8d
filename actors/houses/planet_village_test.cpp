/*
 * Builds villages out of bare objects and checks what they derive from their active houses:
 * centre, reach, capacity and completion. It also checks the order of the analytics reports and
 * the delayed restore. Houses are locked and unlocked simply by switching their objects off and
 * on, and a recorder captures the reports.
 */
#include "actors/houses/planet_village.h"

#include <gtest/gtest.h>

#include "actors/houses/citizen_house.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_fixture.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "services/testing/tessera_recorder.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class PlanetVillageTest : public engine::testing::EngineTest {
protected:
    // The holder has to exist before a village does, because Save returns without writing when
    // there is no instance.
    PlanetVillageTest() { GameObject::Create("Savables")->AddComponent<SavableObjectsControllersHolder>(); }

    // A village with a house at each place, those in `unlocked` active; made awake.
    PlanetVillage* MakeVillage(const std::vector<Vector3>& at, const std::vector<bool>& unlocked, float radius = 3.0f) {
        // Created inactive so that Awake runs only at the SetActive below, when the houses are
        // already attached and can be found.
        GameObject* go = GameObject::Create("Village", nullptr, false);
        go->AddComponent<SavableObject>();
        auto* village = go->AddComponent<PlanetVillage>();
        village->villageId = 2;
        for (size_t i = 0; i < at.size(); ++i) {
            GameObject* h = GameObject::Create("House " + std::to_string(i), go->transform());
            h->transform()->SetPosition(at[i]);
            h->AddComponent<CitizenHouseUpgradeController>();
            auto* house = h->AddComponent<CitizenHouse>();
            house->houseRadius = radius;
            house->houseId = static_cast<int>(i);
            houses.push_back(house);
            // `unlocked` is indexed alongside `at`, so it needs at least as many entries.
            h->SetActive(unlocked[i]);
        }
        go->SetActive(true);
        return village;
    }

    std::vector<CitizenHouse*> houses;
    services::testing::TesseraRecorder analytics;
};

TEST_F(PlanetVillageTest, CentreAndReachFollowTheUnlockedHouses) {
    struct Case {
        const char* name;
        std::vector<Vector3> at;
        std::vector<bool> unlocked;
        Vector3 centre;
        float perimeter;
    };
    // Two houses of radius 3 at 0 and 10 are each 5 from the centre, so the reach is 5 + 3 = 8. If
    // the locked house at 40 counted, the centre would move to about 16.7.
    const Case cases[] = {
        {"one", {{10, 0, 0}}, {true}, {10, 0, 0}, 3.0f},
        {"two", {{0, 0, 0}, {10, 0, 0}}, {true, true}, {5, 0, 0}, 8.0f},
        {"a locked one left out", {{0, 0, 0}, {10, 0, 0}, {40, 0, 0}}, {true, true, false}, {5, 0, 0}, 8.0f},
        {"none", {{4, 0, 0}}, {false}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MakeVillage appends to this list, so it is emptied to keep the indexes matching the
        // current village.
        houses.clear();
        PlanetVillage* village = MakeVillage(c.at, c.unlocked);
        village->CalculateVillageCenterAndPerimeter(false);
        // The houses all lie on the x axis, so x alone tells the centre.
        EXPECT_FLOAT_EQ(village->VillageCenter().x, c.centre.x);
        EXPECT_FLOAT_EQ(village->VillagePerimeter(), c.perimeter);
    }
    // Some cases are fully unlocked, yet nothing is reported because `sendEvent` was false.
    EXPECT_TRUE(analytics.DesignKeys().empty());
}

TEST_F(PlanetVillageTest, OnlyTheLastHouseCompletesTheVillage) {
    PlanetVillage* village = MakeVillage({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, {false, false, false});
    int completed = 0;
    village->AllHousesUnlocked.Connect([&] {
        ++completed;
        // Raised after the village was reported built, before it was reported unlocked.
        EXPECT_EQ(analytics.DesignKeys(), std::vector<std::string>{"VillageBuilt:0"});
    });
    // Each house is activated before the call, since the village counts active objects and is not
    // told which house opened.
    for (int i = 0; i < 2; ++i) {
        houses[static_cast<size_t>(i)]->gameObject()->SetActive(true);
        village->VillageHouseUnlocked();
    }
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(analytics.DesignKeys().empty());
    EXPECT_FALSE(village->AreAllHousesUnlocked());

    houses[2]->gameObject()->SetActive(true);
    village->VillageHouseUnlocked();
    EXPECT_EQ(completed, 1);
    // The trailing 2 is the villageId set in MakeVillage.
    EXPECT_EQ(analytics.DesignKeys(), (std::vector<std::string>{"VillageBuilt:0", "PlanetVillageUnlocked:0:2"}));
}

TEST_F(PlanetVillageTest, ARestoredCompleteVillageReportsNothingAndSettlesAfterFourSeconds) {
    PlanetVillage* village = MakeVillage({{0, 0, 0}, {10, 0, 0}}, {true, true});
    // An empty record still starts the restore, with default values.
    village->GetComponent<SavableObject>()->Load(std::make_shared<ObjectSaveData>());
    // 3.8 seconds is just short of the 4 second delay; the 0.4 added below brings the total to
    // 4.2, just past it.
    RunSeconds(3.8f);
    EXPECT_FALSE(village->IsInitialized());
    EXPECT_FLOAT_EQ(village->VillagePerimeter(), 0.0f);
    RunSeconds(0.4f);
    EXPECT_TRUE(village->IsInitialized());
    EXPECT_FLOAT_EQ(village->VillagePerimeter(), 8.0f);
    EXPECT_TRUE(analytics.DesignKeys().empty());
}

TEST_F(PlanetVillageTest, TheFirstAvailableHouseIsUnlockedWithARoomFree) {
    // The locked house comes first in order and must be passed over. It adds nothing to the
    // capacity either: the 4 comes from the two active houses.
    PlanetVillage* village = MakeVillage({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, {false, true, true});
    EXPECT_EQ(village->GetFirstAvailableHouse(), houses[1]);
    village->CalculateHousePopulationAndCapacity();
    EXPECT_EQ(village->TotalCitizenCapacity(), 4);
    EXPECT_EQ(village->TotalCitizenAmount(), 0);
}

}  // namespace
