// Planet 2's village as the game opens it.
#include <gtest/gtest.h>

#include "actors/citizens/citizen_movement_controller.h"
#include "actors/houses/citizen_house.h"
#include "actors/houses/planet_village.h"
#include "actors/houses/village_money_stack_controller.h"
#include "actors/player/player.h"
#include "economy/resources/resource_controller.h"
#include "engine/content/content_library.h"
#include "engine/core/transform.h"
#include "engine/testing/source_content.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/testing/world_fixture.h"
#include "world/unlock/unlock_area.h"

namespace {

class PlanetTwoVillageContentTest : public world::testing::WorldTest {
protected:
    // Set in the constructor, so the source content is in force before a test opens the game
    // scene.
    PlanetTwoVillageContentTest() { engine::ContentLibrary::Current().SetRoot(engine::testing::SourceContentRoot()); }

    Planet* OpenPlanetTwo() {
        OpenGameScene();
        // Made before the trip starts so that it sees the completion; one made afterwards could
        // miss it and let the wait run out. A timeout is recorded as a failure but does not stop
        // the test, so the caller still has to check the planet returned.
        world::testing::TransitionJournal journal;
        LevelManager::Instance()->GoToPlanet(2);
        EXPECT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 10.0f));
        return LevelManager::Instance()->CurrentPlanet();
    }
};

TEST_F(PlanetTwoVillageContentTest, TheVillageOpensHouseByHouseFromItsPads) {
    Planet* planet = OpenPlanetTwo();
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->levelID, 2);
    auto* village = planet->GetComponentInChildren<PlanetVillage>(true);
    ASSERT_NE(village, nullptr);
    // The true is needed because the houses start switched off and would otherwise be skipped.
    std::vector<CitizenHouse*> houses = village->GetComponentsInChildren<CitizenHouse>(true);
    ASSERT_EQ(houses.size(), 3u);
    for (CitizenHouse* house : houses) EXPECT_FALSE(house->gameObject()->activeSelf());
    ASSERT_NE(PlanetPopulationController2::Instance(), nullptr) << "the planet can make citizens";
    EXPECT_FALSE(PlanetPopulationController2::Instance()->CitizenPrefabs().empty());
    ASSERT_NE(PopulationDataManager::Instance(), nullptr);
    EXPECT_EQ(PopulationDataManager::Instance()->MaxHouseLevel(), 3);
    // Goes half a second past the restore delay, so the wait is over when initialisation is
    // checked.
    RunSeconds(PlanetVillage::kRestoreDelay + 0.5f);
    EXPECT_TRUE(village->IsInitialized()) << "a new game's village asks for its record and settles";
    ASSERT_NE(village->MoneyStackController(), nullptr);
    EXPECT_FALSE(village->MoneyStackController()->IsMoneyBgActive());

    // Pay the first house's pad as the player.
    UnlockArea* pad = nullptr;
    // Pads are matched by their first unlockable object, so the test does not depend on their
    // order in the content. If several opened the first house, the last one found would be used.
    for (UnlockArea* p : planet->GetComponentsInChildren<UnlockArea>(true))
        if (!p->unlockableObjects.empty() && p->unlockableObjects[0].get() == houses[0]->gameObject()) pad = p;
    ASSERT_NE(pad, nullptr);
    Player* player = GameManager::Instance()->GetPlayer();
    ASSERT_NE(player, nullptr);
    ResourceController::Instance()->IncreaseResourceAmount(ResourceType::Money, 200);
    // Takes the place of walking the player in: the enter event is raised with the player's
    // object, and the pad is then polled because paying may take several steps.
    pad->interactionArea->InteractionAreaUserEnteredArea.Raise(player->gameObject());
    ASSERT_TRUE(StepUntil([&] { return pad->IsUnlocked(); }, 10.0f));
    RunSeconds(1.0f);
    EXPECT_TRUE(houses[0]->gameObject()->activeInHierarchy());
    EXPECT_FALSE(houses[1]->gameObject()->activeInHierarchy());
    // With one house open, the village is that house: its perimeter equals the house radius and
    // its centre has the house's x.
    EXPECT_FLOAT_EQ(village->VillagePerimeter(), houses[0]->HouseRadius());
    EXPECT_NEAR(village->VillageCenter().x, houses[0]->transform()->position().x, 1e-4f);
    EXPECT_TRUE(village->MoneyStackController()->IsMoneyBgActive()) << "the first house shows the money base";
    EXPECT_EQ(houses[0]->RoomCapacity(), 2);
    EXPECT_EQ(houses[0]->ShownModel(), 0);
    EXPECT_FALSE(village->AreAllHousesUnlocked());
    RunSeconds(3.0f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "the planet plays without errors";
}

}  // namespace
