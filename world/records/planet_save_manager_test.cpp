/*
 * Runs the planet records in a stepped scene and compares what their getters return with what the
 * save store holds under the same id. Most tests make the store, get loaded records from
 * LoadedRecords, change something and read the result back through Stored. Tests about existing
 * data put it in place with StoreRecords before the records load, and the last one holds back the
 * level manager to look at changes made before the load.
 */
#include "world/records/planet_save_manager.h"

#include <gtest/gtest.h>

#include "engine/storage/preferences.h"
#include "framework/save/save_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/testing/world_fixture.h"

namespace {

class PlanetSaveManagerTest : public world::testing::WorldTest {
protected:
    // MakeSaveStore must have run first, here and in Stored, because the store instance is used
    // without a null check.
    void StoreRecords(const PlanetSaveManagerData& data) {
        Brindle::SaveManager::SaveManager::Instance()->SaveData(PlanetSaveManager::kSaveId, data);
    }
    std::optional<PlanetSaveManagerData> Stored() {
        auto loaded =
            Brindle::SaveManager::SaveManager::Instance()->LoadSaveData<PlanetSaveManagerData>(PlanetSaveManager::kSaveId);
        // An empty result means nothing was written under the id, which is how the tests prove
        // that no write took place.
        if (!loaded) return std::nullopt;
        return *loaded;
    }
    // The records with the level manager's start decision made for this order.
    PlanetSaveManager* LoadedRecords(const std::vector<int>& order) {
        MakeGameData();
        MakePlanetLevelManager(order);
        PlanetSaveManager* records = MakePlanetRecords();
        // The load sits in a routine that waits for the level order, so frames have to pass before
        // the records are ready.
        Step(2);
        EXPECT_TRUE(records->IsLoaded());
        return records;
    }
};

TEST_F(PlanetSaveManagerTest, AnUnseenPlanetHasDefaultsAndWritesNothing) {
    MakeSaveStore();
    PlanetSaveManager* records = LoadedRecords({1, 2});
    // Reading planet 2 creates its default record in memory without marking it, so ten seconds,
    // twice the write interval, pass with no write.
    EXPECT_EQ(records->GetCivilizationLevel(2), 1);
    EXPECT_FLOAT_EQ(records->GetTimeSpentInPlanetInSeconds(2), 0.0f);
    EXPECT_FALSE(records->IsSaveDataDirty());
    RunSeconds(10.0f);
    EXPECT_FALSE(Stored());
}

TEST_F(PlanetSaveManagerTest, AChangeIsWrittenFiveSecondsOfPlayAfterIt) {
    MakeSaveStore();
    PlanetSaveManager* records = LoadedRecords({1});
    records->IncreaseCivilizationLevel(1);
    records->SetDomeFillRatio(1, 1.7f);  // clamped
    // 4.8 seconds stay just under the five-second interval and the next 0.3 carry it to 5.1. Both
    // changes go out in that one write.
    RunSeconds(4.8f);
    EXPECT_FALSE(Stored());
    RunSeconds(0.3f);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->planets.at(1).CivilizationLevel, 2);
    EXPECT_FLOAT_EQ(Stored()->planets.at(1).DomeFillRatio, 1.0f);
    EXPECT_FALSE(records->IsSaveDataDirty());
}

TEST_F(PlanetSaveManagerTest, TheRunningCivilizationTimerAloneNeverWrites) {
    MakeSaveStore();
    PlanetSaveManager* records = LoadedRecords({1});
    EXPECT_FLOAT_EQ(records->IncreaseCivilizationTimer(1, 4.0f), 4.0f);
    EXPECT_FLOAT_EQ(records->IncreaseCivilizationTimer(1, 2.5f), 6.5f);
    // Longer than the write interval, so a marked change would have been stored by now.
    RunSeconds(8.0f);
    EXPECT_FALSE(Stored());
    // It goes with the next write.
    engine().SetApplicationFocus(false);
    ASSERT_TRUE(Stored());
    EXPECT_FLOAT_EQ(Stored()->planets.at(1).CivilizationTimer, 6.5f);
}

TEST_F(PlanetSaveManagerTest, AnOfferIsKeptOnceAndMarksTheRecordsOnce) {
    MakeSaveStore();
    PlanetSaveManager* records = LoadedRecords({1});
    records->AddAcceptedSpecialOfferPanelActivatorId(1, "MoneyOffer1");
    EXPECT_TRUE(records->IsSaveDataDirty());
    // Clears the mark, so the check after the second add shows that a repeated id leaves the
    // records unmarked.
    records->SaveData();
    records->AddAcceptedSpecialOfferPanelActivatorId(1, "MoneyOffer1");
    EXPECT_FALSE(records->IsSaveDataDirty());
    EXPECT_TRUE(records->IsAcceptedSpecialOfferPanelActivatorIdExists(1, "MoneyOffer1"));
    EXPECT_FALSE(records->IsAcceptedSpecialOfferPanelActivatorIdExists(1, "MoneyOffer2"));
    EXPECT_EQ(Stored()->planets.at(1).AcceptedSpecialOfferPanelActivatorIds, std::vector<std::string>{"MoneyOffer1"});
}

TEST_F(PlanetSaveManagerTest, TimeSpentIsWrittenAtOnceWithALogLine) {
    MakeSaveStore();
    PlanetSaveManager* records = LoadedRecords({1});
    records->IncreaseTimeSpentInPlanet(1, 40.0f);
    records->IncreaseTimeSpentInPlanet(1, 90.0f);
    // No time has been run since the calls, so the stored sum of 40 and 90 can only come from the
    // writes they make themselves.
    ASSERT_TRUE(Stored());
    EXPECT_FLOAT_EQ(Stored()->planets.at(1).TimeSpentInPlanet, 130.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Time Spent In Planet 1 Is 130"));
}

TEST_F(PlanetSaveManagerTest, RecordsOfPlanetsNoLongerInTheOrderAreDroppedAtStart) {
    MakeSaveStore();
    PlanetSaveManagerData stored;
    stored.planets[1].CivilizationLevel = 3;
    stored.planets[7].CivilizationLevel = 5;
    StoreRecords(stored);
    PlanetSaveManager* records = LoadedRecords({1, 2});
    EXPECT_EQ(records->GetCivilizationLevel(1), 3);
    // The stored 5 was dropped by the load; the getter creates a fresh record, whose level is 1.
    EXPECT_EQ(records->GetCivilizationLevel(7), 1);
    // Not written back until the next write.
    EXPECT_EQ(Stored()->planets.count(7), 1u);
}

TEST_F(PlanetSaveManagerTest, TheDropUsesTheOrderTextNotTheEditorOrder) {
    MakeSaveStore();
    PlanetSaveManagerData stored;
    stored.planets[3].CivilizationLevel = 4;
    StoreRecords(stored);
    PlanetTemplate(3);
    MakeGameData();
    MakePlanetLevelManager({1, 2}, [this](LevelManager& m) {
        // Planet 3 is in the text but not in the editor order of 1 and 2. Its stored level 4
        // survives only if the pruning follows the text; otherwise the getter would return 1.
        m.levelOrderStringToUse = "1,3";
        m.levelPrefabs.emplace_back(PlanetTemplate(3));
    });
    PlanetSaveManager* records = MakePlanetRecords();
    Step(2);
    ASSERT_TRUE(records->IsLoaded());
    EXPECT_EQ(records->GetCivilizationLevel(3), 4);
}

TEST_F(PlanetSaveManagerTest, NothingIsWrittenBeforeTheLoadAndEarlyChangesLandOnTheLoadedRecords) {
    MakeSaveStore();
    PlanetSaveManagerData stored;
    stored.planets[1].CivilizationLevel = 3;
    stored.planets[1].TimeSpentInPlanet = 100.0f;
    stored.planets[2].CivilizationLevel = 2;
    StoreRecords(stored);

    // No level manager yet: the records cannot load.
    PlanetSaveManager* records = MakePlanetRecords();
    // This call asks for a write, which is held back until the load.
    records->IncreaseTimeSpentInPlanet(1, 20.0f);
    records->IncreaseCivilizationLevel(1);
    // Losing focus asks for a write again and clears the mark left by the level increase.
    engine().SetApplicationFocus(false);
    RunSeconds(6.0f);
    EXPECT_FALSE(records->IsLoaded());
    // Comparing the whole map shows that neither request touched the stored records.
    EXPECT_EQ(*Stored(), stored);

    MakeGameData();
    MakePlanetLevelManager({1, 2});
    Step(2);
    ASSERT_TRUE(records->IsLoaded());
    // The stored 3 plus one early increase gives 4, and 100 plus 20 seconds gives 120. Keeping the
    // early records instead would give 2 and 20.
    EXPECT_EQ(records->GetCivilizationLevel(1), 4);
    EXPECT_FLOAT_EQ(records->GetTimeSpentInPlanetInSeconds(1), 120.0f);
    EXPECT_EQ(records->GetCivilizationLevel(2), 2);
    // The write asked for before the load happens once it is safe.
    EXPECT_EQ(Stored()->planets.at(1).CivilizationLevel, 4);
    EXPECT_FLOAT_EQ(Stored()->planets.at(1).TimeSpentInPlanet, 120.0f);
}

}  // namespace
