/*
 * Checks the money pile together with the village that owns it: restoring from a record, adding up
 * to capacity, showing the base and following removals. Most tests compare the live pile with the
 * record the village writes. Pool copies are counted as well, so a pickup that was refused but
 * left in the scene would show up.
 */
#include "actors/houses/village_money_stack_controller.h"

#include <gtest/gtest.h>

#include "actors/houses/citizen_house.h"
#include "actors/houses/planet_village.h"
#include "economy/collectables/collectable.h"
#include "economy/stacks/collectable_stack.h"
#include "economy/testing/economy_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "services/testing/tessera_recorder.h"

namespace {

using engine::GameObject;
using Brindle::PoolManager::Pools;

class VillageMoneyStackControllerTest : public economytest::EconomyTest {
protected:
    VillageMoneyStackControllerTest() {
        GameObject::Create("Savables")->AddComponent<SavableObjectsControllersHolder>();
        // Pickups are spawned from these pools, so they must be in place before a pile is filled.
        MakePools(8);
    }

    // A village with one locked house and a money pile of `capacity` on a hidden base.
    PlanetVillage* MakeVillage(int capacity) {
        // Kept inactive until everything is wired: Awake looks for the pile and the houses, and
        // OnEnable subscribes to removals only if `moneyStack` is already set.
        GameObject* go = GameObject::Create("Village", nullptr, false);
        go->AddComponent<SavableObject>();
        auto* village = go->AddComponent<PlanetVillage>();
        GameObject* pile = GameObject::Create("Money Pile", go->transform());
        pile->transform()->SetPosition({3, 0, 0});
        stack = pile->AddComponent<CollectableStack>();
        stack->stackCapacity = capacity;
        auto* money = pile->AddComponent<VillageMoneyStackController>();
        money->moneyStack = stack;
        money->bg = GameObject::Create("Base", pile->transform());
        GameObject* h = GameObject::Create("House", go->transform());
        h->AddComponent<CitizenHouseUpgradeController>();
        house = h->AddComponent<CitizenHouse>();
        // Locked before the village wakes, so it starts with no unlocked house.
        h->SetActive(false);
        go->SetActive(true);
        return village;
    }

    // Gives null when nothing has been stored under the village's key, which the tests assert
    // against before reading fields.
    std::shared_ptr<PlanetVillageSaveData> Saved(PlanetVillage* village) {
        auto saved = village->GetComponent<SavableObject>()->GetObjectSaveData()->GetValueByKey<
            std::shared_ptr<PlanetVillageSaveData>>(PlanetVillage::kSaveKey);
        return saved ? *saved : nullptr;
    }

    CollectableStack* stack = nullptr;
    CitizenHouse* house = nullptr;
    services::testing::TesseraRecorder analytics;
};

TEST_F(VillageMoneyStackControllerTest, ARestoredRecordRebuildsThePileAfterFourSecondsAndNoMore) {
    struct Case {
        const char* name;
        int capacity;
        PlanetVillageSaveData record;
        int inPile;
        bool baseShown;
    };
    // In the last case the record asks for 5 and the pile takes 2, so both the pile and the count
    // of active copies must be 2.
    const Case cases[] = {
        {"three on a shown base", 10, {3, true}, 3, true},
        {"nothing, base hidden", 10, {0, false}, 0, false},
        // A record larger than the pile: what does not fit goes back to its pool instead of lying about.
        {"more than the pile holds", 2, {5, true}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanetVillage* village = MakeVillage(c.capacity);
        auto* money = village->MoneyStackController();
        ASSERT_NE(money, nullptr);
        EXPECT_FALSE(money->IsMoneyBgActive()) << "the base waits for the first house";
        auto data = std::make_shared<ObjectSaveData>();
        data->SetGenericValue(PlanetVillage::kSaveKey, std::make_shared<PlanetVillageSaveData>(c.record));
        village->GetComponent<SavableObject>()->Load(data);
        // Still inside the 4 second delay, so neither the pile nor the base may have changed; the
        // next 0.4 seconds pass it.
        RunSeconds(3.8f);
        EXPECT_EQ(money->GetMoneyAmountInStack(), 0);
        EXPECT_FALSE(money->IsMoneyBgActive());
        RunSeconds(0.4f);
        EXPECT_EQ(money->GetMoneyAmountInStack(), c.inPile);
        // Equal to the pile count only if no spawned pickup was left outside the pile.
        EXPECT_EQ(ActiveCopies(Pools::Types::Money), c.inPile);
        EXPECT_EQ(money->IsMoneyBgActive(), c.baseShown);
        for (int i = 0; i < c.inPile; ++i) {
            Collectable* pickup = stack->GetItemByIndex(i);
            ASSERT_NE(pickup, nullptr);
            EXPECT_EQ(pickup->transform()->parent(), stack->transform());
        }
        // The pool copies are counted across the scene, so this village and its pickups have to go
        // before the next case starts.
        engine::Destroy(village->gameObject());
        Step(1);
    }
}

TEST_F(VillageMoneyStackControllerTest, AddingKeepsWhatFitsAndSavesIt) {
    struct Case {
        const char* name;
        int capacity;
        int already;
        int added;
        int inPile;
    };
    // Capacity 2 with 5 added keeps 2; 1 already there plus 3 added makes 4 of 10; a pile already
    // holding 2 of 2 stays at 2.
    const Case cases[] = {
        {"room for two of five", 2, 0, 5, 2},
        {"room for all", 10, 1, 3, 4},
        {"a full pile takes none", 2, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanetVillage* village = MakeVillage(c.capacity);
        auto* money = village->MoneyStackController();
        // Fills the pile directly, without a record or the delay, so these first pickups are
        // active ones.
        money->CreateSavedStack(c.already);
        village->AddMoneyToVillageStack(c.added);
        EXPECT_EQ(money->GetMoneyAmountInStack(), c.inPile);
        EXPECT_EQ(ActiveCopies(Pools::Types::Money), c.inPile) << "refused pickups are back in the pool";
        // Adding saves at once, even though this village has never been through a restore.
        auto saved = Saved(village);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->stackAmount, c.inPile);
        // Added pickups wait in the pile: only the restored ones can be picked up straight away.
        if (c.inPile > c.already) {
            // The newest pickup has the highest index. The full pile is left out because its last
            // pickup is a restored one, which stays active.
            EXPECT_FALSE(stack->GetItemByIndex(c.inPile - 1)->IsActive());
        }
        engine::Destroy(village->gameObject());
        Step(1);
    }
}

TEST_F(VillageMoneyStackControllerTest, TheFirstHouseShowsTheBaseAndTheRecordKeepsIt) {
    PlanetVillage* village = MakeVillage(10);
    // Activated first, as the village works from the houses that are active when it is told.
    house->gameObject()->SetActive(true);
    village->VillageHouseUnlocked();
    EXPECT_TRUE(village->MoneyStackController()->IsMoneyBgActive());
    auto saved = Saved(village);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isMoneyStackActivated);
    // Showing the base adds no money, so the record holds a shown base with an empty pile.
    EXPECT_EQ(saved->stackAmount, 0);
}

}  // namespace

namespace {

TEST_F(VillageMoneyStackControllerTest, MoneyTakenOffARestoredPileLeavesTheRecord) {
    PlanetVillage* village = MakeVillage(10);
    auto data = std::make_shared<ObjectSaveData>();
    data->SetGenericValue(PlanetVillage::kSaveKey, std::make_shared<PlanetVillageSaveData>(PlanetVillageSaveData{3, true}));
    village->GetComponent<SavableObject>()->Load(data);
    // The restore has to finish first: removals are saved only once the village is initialized.
    RunSeconds(4.2f);
    ASSERT_EQ(village->MoneyStackController()->GetMoneyAmountInStack(), 3);
    // Taking the last item raises the removal event, the village saves in response, and the record
    // drops from 3 to 2 with no explicit save here.
    stack->GetLastItem(true);
    auto saved = Saved(village);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->stackAmount, 2);
    EXPECT_TRUE(saved->isMoneyStackActivated);
}

}  // namespace
