/*
 * Loads the house templates from the source content and plays a village through: the first house
 * opens and is upgraded, the other two open, and the first one's doors slide. It checks the
 * numbers set in the content together with what the components work out from them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "actors/houses/citizen_house.h"
#include "actors/houses/planet_village.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/source_content.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

class HousesContentTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        engine::testing::UseSourceContent();
    }
    GameObject* Make(const std::string& path) {
        // A failed check is recorded without stopping, and a failed load gives null, so a caller
        // that uses the result must test it first.
        if (auto fault = engine::ContentLibrary::Current().Check(path)) ADD_FAILURE() << fault->ToString();
        GameObject* t = engine::ContentLibrary::Current().LoadTemplate(path);
        EXPECT_NE(t, nullptr) << path;
        GameObject* copy = t ? engine::Instantiate(t) : nullptr;
        if (copy) copy->SetActive(true);
        return copy;
    }
};

TEST_F(HousesContentTest, TheVillageOpensHouseByHouseAndAHouseGrowsWithItsLevel) {
    // The table comes first so that its rows are there when the houses open.
    Make("templates/actors/houses/population_data.json");
    GameObject* villageObject = Make("templates/actors/houses/planet_village.json");
    ASSERT_NE(villageObject, nullptr);
    auto* village = villageObject->GetComponent<PlanetVillage>();
    std::vector<CitizenHouse*> houses = villageObject->GetComponentsInChildren<CitizenHouse>(true);
    ASSERT_EQ(houses.size(), 3u);
    EXPECT_FALSE(village->AreAllHousesUnlocked());

    houses[0]->gameObject()->SetActive(true);
    houses[0]->Unlock(true);
    EXPECT_FLOAT_EQ(village->VillagePerimeter(), 3.0f);
    EXPECT_EQ(houses[0]->RoomCapacity(), 2);
    EXPECT_EQ(houses[0]->ShownModel(), 0);
    houses[0]->UpgradeController()->HouseCapacityUpgraded();
    EXPECT_EQ(houses[0]->ShownModel(), 1);
    EXPECT_EQ(houses[0]->RoomCapacity(), 4);
    EXPECT_EQ(houses[0]->UpgradeController()->GetUpgradeCost(), 300);

    int completed = 0;
    village->AllHousesUnlocked.Connect([&] { ++completed; });
    for (size_t i = 1; i < houses.size(); ++i) {
        houses[i]->gameObject()->SetActive(true);
        houses[i]->Unlock(true);
    }
    EXPECT_EQ(completed, 1);
    // The first house has 4 rooms after its upgrade and the other two have 2 each at level 1,
    // which makes 8.
    village->CalculateHousePopulationAndCapacity();
    EXPECT_EQ(village->TotalCitizenCapacity(), 8);
    houses[0]->OpenCloseDoors(true);
    // Matches the door controller's default duration of 0.5; the left leaf goes towards negative
    // x.
    RunSeconds(0.5f);
    auto* doors = houses[0]->GetComponent<CitizenHouseDoorController>();
    EXPECT_NEAR(doors->leftDoor->localPosition().x, -1.5f, 1e-3f);
    EXPECT_NEAR(doors->rightDoor->localScale().x, 0.3f, 1e-3f);
}

}  // namespace
