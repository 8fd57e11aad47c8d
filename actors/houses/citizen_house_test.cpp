/*
 * Tests how a house turns its level into rooms, a price and a shown model, and how that level
 * survives a save, using scenes built in code. The fixture supplies a savables holder and an
 * analytics recorder. A test then makes an upgrade table if it wants one, makes its houses, and
 * drives them through a loaded record, an upgrade, new citizens or an unlock. Tables are made
 * before houses, so the rows are there when a house wakes.
 */
#include "actors/houses/citizen_house.h"

#include <gtest/gtest.h>

#include "actors/citizens/citizen.h"
#include "actors/houses/planet_village.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/serialization/object_graph.h"
#include "engine/testing/engine_fixture.h"
#include "framework/events/game_events.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "services/testing/tessera_recorder.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class CitizenHouseTest : public engine::testing::EngineTest {
protected:
    CitizenHouseTest() { GameObject::Create("Savables")->AddComponent<SavableObjectsControllersHolder>(); }

    // The object is created inactive so that the rows are filled in before activation wakes the
    // component.
    PopulationDataManager* MakeTable(std::vector<HouseUpgradeDataEntry> rows) {
        GameObject* go = GameObject::Create("Population", nullptr, false);
        auto* data = go->AddComponent<PopulationDataManager>();
        data->houseUpgradeDataEntries = std::move(rows);
        go->SetActive(true);
        return data;
    }

    // A house with `models` models and a savable record, under `parent`; awake unless `active` is false.
    CitizenHouse* MakeHouse(int models = 3, engine::Transform* parent = nullptr, bool active = true,
                            Vector3 at = {}) {
        // Stays inactive until the components and models are attached, so the house wakes with
        // them in place. Under an inactive parent, it waits for the parent.
        GameObject* go = GameObject::Create("House", parent, false);
        go->transform()->SetPosition(at);
        go->AddComponent<SavableObject>();
        go->AddComponent<CitizenHouseUpgradeController>();
        auto* house = go->AddComponent<CitizenHouse>();
        for (int i = 0; i < models; ++i)
            house->houseModels.emplace_back(GameObject::Create("Model " + std::to_string(i), go->transform()));
        if (active) go->SetActive(true);
        return house;
    }

    // The house's record as the save file gives it back on the next start.
    static std::shared_ptr<ObjectSaveData> Reread(CitizenHouse* house) {
        // Goes through bytes instead of sharing the live pointer, so a value left out of the
        // written fields would be missing from the result.
        auto bytes = engine::ObjectGraph::Write(*house->GetComponent<SavableObject>()->GetObjectSaveData());
        EXPECT_TRUE(bytes.ok());
        auto back = engine::ObjectGraph::Read<ObjectSaveData>(bytes.value());
        EXPECT_TRUE(back.ok());
        return back.ok() ? back.value() : std::make_shared<ObjectSaveData>();
    }

    void Load(CitizenHouse* house, std::shared_ptr<ObjectSaveData> record) {
        house->GetComponent<SavableObject>()->Load(std::move(record));
        Step(3);
    }

    services::testing::TesseraRecorder analytics;
};

// Index 0 is level 1, so leaving level 2 costs 300. Rooms grow by two per row, which the
// next-capacity check counts on.
const std::vector<HouseUpgradeDataEntry> kRows = {{100, 2}, {300, 4}, {600, 6}};

TEST_F(CitizenHouseTest, TheTableGivesEachLevelItsRoomsAndCost) {
    MakeTable(kRows);
    CitizenHouseUpgradeController* upgrades = MakeHouse()->UpgradeController();
    struct Row {
        int level, capacity, cost;
        bool max;
    };
    // The top level still reports its row's cost of 600, so IsMaxLevelReached marks the end, not a
    // zero cost. At level 2 the next capacity is 4 + 2 = 6.
    for (const Row& r : {Row{1, 2, 100, false}, Row{2, 4, 300, false}, Row{3, 6, 600, true}}) {
        SCOPED_TRACE(r.level);
        upgrades->SetCurrentLevel(r.level);
        EXPECT_EQ(upgrades->GetCurrentCapacity(), r.capacity);
        EXPECT_EQ(upgrades->GetUpgradeCost(), r.cost);
        EXPECT_EQ(upgrades->IsMaxLevelReached(), r.max);
        if (!r.max) {
            EXPECT_EQ(upgrades->GetNextCapacity(), r.capacity + 2);
        }
    }
}

TEST_F(CitizenHouseTest, LevelsOutsideTheTableUseItsNearestRowAndSaySo) {
    PopulationDataManager* table = MakeTable(kRows);
    // Level 7 is pulled down to 3 and gives 6 rooms; 0 and -3 are pulled up to 1 and give 2.
    for (auto [level, capacity] : {std::pair{7, 6}, std::pair{0, 2}, std::pair{-3, 2}}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(table->GetHouseUpgradeDataEntryWithLevel(level).roomCapacity, capacity);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "outside the upgrade table"));
}

TEST_F(CitizenHouseTest, WithoutATableEveryLevelRoomsTwoAndNothingIsForSale) {
    // Relies on no table surviving from an earlier test, because the manager is reached through a
    // static instance. A cost of 0 here means nothing to buy, not a free upgrade.
    CitizenHouse* house = MakeHouse();
    CitizenHouseUpgradeController* upgrades = house->UpgradeController();
    for (int level : {1, 2, 5}) {
        SCOPED_TRACE(level);
        upgrades->SetCurrentLevel(level);
        EXPECT_EQ(upgrades->GetCurrentCapacity(), 2);
        EXPECT_EQ(upgrades->GetUpgradeCost(), 0);
        EXPECT_TRUE(upgrades->IsMaxLevelReached());
    }
    EXPECT_EQ(house->RoomCapacity(), 2);
}

TEST_F(CitizenHouseTest, AMissingRecordLoadsLevelOneAndASavedLevelBeyondTheModelsShowsTheLast) {
    MakeTable(kRows);
    CitizenHouse* fresh = MakeHouse();
    Load(fresh, std::make_shared<ObjectSaveData>());
    EXPECT_EQ(fresh->UpgradeController()->CurrentLevel(), 1);
    EXPECT_EQ(fresh->ShownModel(), 0);
    EXPECT_EQ(fresh->RoomCapacity(), 2);

    // Level 3 would need model index 2, but two models end at index 1. The saved level is kept as
    // it is, so the rooms still come from the third row.
    CitizenHouse* old = MakeHouse(2);
    auto record = std::make_shared<ObjectSaveData>();
    auto saved = std::make_shared<CitizenHouseSaveData>();
    saved->upgradeLevel = 3;
    record->SetGenericValue(CitizenHouse::kSaveKey, saved);
    Load(old, record);
    EXPECT_EQ(old->UpgradeController()->CurrentLevel(), 3);
    EXPECT_EQ(old->ShownModel(), 1);
    EXPECT_EQ(old->RoomCapacity(), 6);
}

TEST_F(CitizenHouseTest, AnUpgradeIsSavedAtOnceAndAReloadShowsIt) {
    MakeTable(kRows);
    CitizenHouse* house = MakeHouse();
    Load(house, std::make_shared<ObjectSaveData>());
    int upgradedEvents = 0;
    house->UpgradeController()->HouseUpgraded.Connect([&] { ++upgradedEvents; });
    house->UpgradeController()->HouseCapacityUpgraded();
    EXPECT_EQ(house->ShownModel(), 1);
    EXPECT_EQ(house->RoomCapacity(), 4);
    EXPECT_EQ(upgradedEvents, 1);

    // Read back with no engine step since the upgrade, so a delayed save would fail here. It has
    // to come before the destroy, since the record is reached through the house.
    auto record = Reread(house);
    engine::Destroy(house->gameObject());
    Step();
    CitizenHouse* again = MakeHouse();
    Load(again, record);
    EXPECT_EQ(again->UpgradeController()->CurrentLevel(), 2);
    EXPECT_EQ(again->ShownModel(), 1);
    EXPECT_EQ(again->RoomCapacity(), 4);
}

TEST_F(CitizenHouseTest, AFullHouseTurnsACitizenAway) {
    CitizenHouse* house = MakeHouse();
    std::vector<Citizen*> citizens;
    for (int i = 0; i < 3; ++i) citizens.push_back(GameObject::Create("Citizen")->AddComponent<Citizen>());
    for (Citizen* c : citizens) house->AddCitizen(c);
    EXPECT_EQ(house->CitizenAmount(), 2);
    EXPECT_FALSE(house->IsThereAnyEmptyRoom());
    EXPECT_EQ(citizens[0]->transform()->parent(), house->transform());
    EXPECT_EQ(citizens[2]->transform()->parent(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Cannot Add Citizen Because Capacity Is Full!"));
}

// The order things happen in when the last house of a village opens.
std::vector<std::string>& Journal() {
    // Static because the bus listener is a plain function and cannot capture a local. It outlives
    // the test, which therefore clears it at both ends.
    static std::vector<std::string> journal;
    return journal;
}
void OnHouseUnlockedBus() { Journal().push_back("bus"); }

TEST_F(CitizenHouseTest, AnUnlockTellsTheVillageThenTheBusThenAnalytics) {
    Journal().clear();
    GameObject* villageObject = GameObject::Create("Village", nullptr, false);
    auto* village = villageObject->AddComponent<PlanetVillage>();
    village->villageId = 4;
    // The house's own switch is on, yet it wakes with the village below, so the id and radius set
    // next are in place by then.
    CitizenHouse* house = MakeHouse(3, villageObject->transform(), true);
    house->houseId = 7;
    house->houseRadius = 2.0f;
    villageObject->SetActive(true);
    village->AllHousesUnlocked.Connect([] { Journal().push_back("village"); });
    Brindle::EventManager::Get<CitizenHouseUnlocked>().AddListener(&OnHouseUnlockedBus);

    house->Unlock(true);
    // Removed before the checks, because a failing ASSERT leaves the test early and would leave
    // the listener on the bus.
    Brindle::EventManager::Get<CitizenHouseUnlocked>().RemoveListener(&OnHouseUnlockedBus);

    // One house makes up the whole village, so its unlock completes it. The village id 4 and the
    // house id 7 show up in the keys, and the perimeter is this house's radius of 2.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"village", "bus"}));
    const std::vector<std::string> keys = analytics.DesignKeys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], "VillageBuilt:0");
    EXPECT_EQ(keys[1], "PlanetVillageUnlocked:0:4");
    EXPECT_EQ(keys[2], "CitizenHouseUnlocked:0:7");
    EXPECT_FLOAT_EQ(village->VillagePerimeter(), 2.0f);
    // It grows in from nothing.
    EXPECT_LT(house->transform()->localScale().x, 0.5f);
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(house->transform()->localScale().x, 1.0f);
    Journal().clear();
}

}  // namespace
