// The player's bag: its capacity, its contents kept in the player record, the restore shortly after
// start, the bag power-ups, the backpacks and the punch on a gain.
#include "actors/player/player_resource_bag_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "actors/player/backpacks/back_pack_data_manager.h"
#include "actors/player/testing/player_rig.h"
#include "engine/core/random.h"
#include "world/records/game_save_data_controller.h"

namespace {

using engine::Vector3;

// The values are read by level: a fresh player in these tests gets index 1, levelOneValue, and one
// applied upgrade moves on to index 2, which is 10 higher.
Upgrade BagUpgrade(float levelOneValue) {
    Upgrade u;
    u.upgradeType = UpgradeType::PlayerResourceBagCapacity;
    u.targetId = UpgradeTargetId::Player;
    u.upgradeValues = {0.0f, levelOneValue, levelOneValue + 10.0f};
    return u;
}

class PlayerResourceBagControllerTest : public player_testing::PlayerTest {
protected:
    // A catalogue with a Normal and a Dino model, and three capacity steps.
    BackPackDataManager* MakeBackPacks() {
        // Created inactive so that the steps and offers are filled in before SetActive(true)
        // brings the catalogue to life.
        engine::GameObject* go = engine::GameObject::Create("BackPacks", nullptr, false);
        auto* catalogue = go->AddComponent<BackPackDataManager>();
        catalogue->backPackIncreaseOrdered = {100, 150, 200};
        for (auto [type, name] : {std::pair{BackPackType::Normal, "NormalPack"}, std::pair{BackPackType::Dino, "DinoPack"}}) {
            BackPackOffer offer;
            offer.type = type;
            offer.name = name;
            offer.backPackPrefab = engine::GameObject::Create(name, nullptr, false);
            catalogue->backPackOffers.push_back(offer);
        }
        go->SetActive(true);
        return catalogue;
    }

    // Returns the model's name only when exactly one is present. Otherwise it returns the count in
    // brackets, so a leftover or absent model fails the comparison with a readable message.
    std::string ShownBackPack() const {
        if (backPackHolder->childCount() != 1) return "<" + std::to_string(backPackHolder->childCount()) + " models>";
        return backPackHolder->GetChild(0)->gameObject()->name();
    }
};

// Each case saves a record, builds a player from it, waits for the restore and then plays its
// power-up steps. The capacity and the extra are checked in the live objects, and the extra in the
// stored record too.
TEST_F(PlayerResourceBagControllerTest, CapacityIsTheUpgradeValuePlusTheExtraAndOnlyGrowsByPowerUps) {
    struct Step {
        PowerUpID powerUp;
        bool expires;
    };
    struct Case {
        const char* name;
        float upgradeValue;  // 0: the game data has none
        int extra;
        int collected;
        std::vector<Step> steps;
        int capacity;
        int extraAfter;
        bool unlimited;
    };
    // The sums behind the rows: 20 + 75 = 95; the 200 power-up lifts the extra to 275 and the
    // capacity to 295; two collected make 2 * 75 = 150, so 170; the bag's own 10 + 75 = 85, and
    // another 75 makes 160. Unlimited is a separate flag and leaves the capacity number at 20.
    const std::vector<Case> cases = {
        {"upgrade 20 and extra 75", 20, 75, 0, {}, 95, 75, false},
        {"then a 200 power-up", 20, 75, 0, {{PowerUpID::IncreaseResourceBagCapacity200, false}}, 295, 275, false},
        {"an old record with two collected", 20, 0, 2, {}, 170, 150, false},
        {"no upgrade value: the bag's own 10", 0, 75, 0, {}, 85, 75, false},
        {"no upgrade value, then a 75 power-up", 0, 75, 0, {{PowerUpID::IncreaseResourceBagCapacity75, false}}, 160,
         150, false},
        {"unlimited on", 20, 0, 0, {{PowerUpID::UnlimitedBagCapacity, false}}, 20, 0, true},
        {"unlimited on and off", 20, 0, 0,
         {{PowerUpID::UnlimitedBagCapacity, false}, {PowerUpID::UnlimitedBagCapacity, true}}, 20, 0, false},
        {"a power-up with nothing to do with the bag", 20, 0, 0, {{PowerUpID::LaserPower, false}}, 20, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSaveData record;
        record.extraBagCapacityAmount = c.extra;
        record.collectedResourceBagCapacityIncreasePowerUpAmount = c.collected;
        SaveRecord(record);
        // A case with 0 creates no upgrades, which makes RecalculateCapacity fall back on the
        // bag's own capacity.
        if (c.upgradeValue > 0) MakeUpgrades({BagUpgrade(c.upgradeValue)});
        MakePlayer();
        WaitForRestore();
        for (const Step& s : c.steps) s.expires ? Expire(s.powerUp) : Activate(s.powerUp);
        EXPECT_EQ(bag->Capacity(), c.capacity);
        EXPECT_EQ(bag->HasUnlimitedCapacity(), c.unlimited);
        EXPECT_EQ(root->GetExtraResourceBagCapacity(), c.extraAfter);
        // The collected count must be used up both in memory and in the store, or the next start
        // would turn it into capacity a second time.
        EXPECT_EQ(root->GetCollectedResourceBagCapacityPowerUpAmount(), 0);
        EXPECT_EQ(StoredRecord()->extraBagCapacityAmount, c.extraAfter);
        EXPECT_EQ(StoredRecord()->collectedResourceBagCapacityIncreasePowerUpAmount, 0);
        // Working it out again adds nothing.
        bagController->RecalculateCapacity();
        EXPECT_EQ(bag->Capacity(), c.capacity);

        engine::Destroy(player);
        if (upgrades) engine::Destroy(upgrades->gameObject());
        upgrades = nullptr;
        Step();
    }
}

// The new upgrade value replaces the old one and the extra is added on top: 20 + 5 before, 30 + 5
// after.
TEST_F(PlayerResourceBagControllerTest, AnUpgradeOfTheBagRaisesItsCapacity) {
    MakeUpgrades({BagUpgrade(20)});
    PlayerSaveData record;
    record.extraBagCapacityAmount = 5;
    SaveRecord(record);
    MakePlayer();
    WaitForRestore();
    ApplyUpgrade(UpgradeType::PlayerResourceBagCapacity);
    EXPECT_EQ(bag->Capacity(), 30 + 5);
}

// A count past the end of the step list uses the last step. The step goes into the lasting extra
// and the game record's count moves from 5 to 6.
TEST_F(PlayerResourceBagControllerTest, TheBackPackOfferAddsTheStepOfItsCountAndCountsOneMore) {
    MakeBackPacks();
    engine::GameObject* go = engine::GameObject::Create("GameSaveData");
    auto* game = go->AddComponent<GameSaveDataController>();
    for (int i = 0; i < 5; ++i) game->IncreaseCollectedBagCapacityPowerUpAmount();
    MakeUpgrades({BagUpgrade(20)});
    MakePlayer();
    WaitForRestore();
    // Count 5 with three steps: the last step.
    Activate(PowerUpID::IncreaseBagCapacityChangeBag);
    EXPECT_EQ(bag->Capacity(), 20 + 200);
    EXPECT_EQ(game->GetCollectedBagCapacityPowerUpAmount(), 6);
    EXPECT_EQ(root->GetExtraResourceBagCapacity(), 200);
}

// Gains and losses both reach the stored record, while only a gain scales the holder. The bag ends
// with 1 + 4 - 3 = 2 iron.
TEST_F(PlayerResourceBagControllerTest, EveryBagChangeIsSavedAndOnlyGainsPunchTheBag) {
    MakePlayer();
    WaitForRestore();
    bag->ChangeCurrentAmount(ResourceType::Iron, 1);
    ASSERT_TRUE(StoredRecord()->ResourceBagResourceAmounts);
    EXPECT_EQ(StoredRecord()->ResourceBagResourceAmounts->at(ResourceType::Iron), 1);
    // A few frames in, the punch of 0.25 seconds is still under way, so the scale is above 1.
    Step(3);
    EXPECT_GT(backPackHolder->localScale().x, 1.01f);
    // Outlasts the punch, after which the scale must be back at 1.
    RunSeconds(0.5f);
    EXPECT_NEAR(backPackHolder->localScale().x, 1.0f, 1e-4f);

    bag->ChangeCurrentAmount(ResourceType::Iron, 4);
    // Lets the punch of this gain run out, so that the scale checked after the loss can only come
    // from the loss itself.
    RunSeconds(0.5f);
    bag->ChangeCurrentAmount(ResourceType::Iron, -3);
    EXPECT_EQ(StoredRecord()->ResourceBagResourceAmounts->at(ResourceType::Iron), 2);
    Step(3);
    EXPECT_NEAR(backPackHolder->localScale().x, 1.0f, 1e-4f);
}

TEST_F(PlayerResourceBagControllerTest, TheRestoreBringsBackContentsBackPackAndCapacityAfterASecond) {
    MakeBackPacks();
    PlayerSaveData record;
    record.ResourceBagResourceAmounts = std::map<ResourceType, int>{{ResourceType::Iron, 12}};
    record.currentBackPackType = BackPackType::Dino;
    record.extraBagCapacityAmount = 20;
    SaveRecord(record);
    MakePlayer();
    // Stays just under kRestoreDelay, which is 1 second: the bag is still empty and has its own
    // capacity of 10.
    RunSeconds(0.9f);
    EXPECT_EQ(bag->CurrentAmount(), 0);
    EXPECT_EQ(bag->Capacity(), 10);
    WaitForRestore();
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Iron), 12);
    // The 12 saved iron exceed the bag's own 10, and Restore puts them in before it raises the
    // capacity. They must arrive uncut.
    EXPECT_EQ(bag->CurrentAmount(), 12);
    // There is no upgrade here, so this is the bag's own 10 plus the saved extra of 20.
    EXPECT_EQ(bag->Capacity(), 30);
    EXPECT_EQ(ShownBackPack(), "DinoPack(Clone)");

    // A record written for the backpack still carries what the bag holds.
    Brindle::EventManager::Get<BackPackChanged>().Execute(BackPackType::Normal);
    EXPECT_EQ(ShownBackPack(), "NormalPack(Clone)");
    auto stored = StoredRecord();
    EXPECT_EQ(stored->currentBackPackType, BackPackType::Normal);
    ASSERT_TRUE(stored->ResourceBagResourceAmounts);
    EXPECT_EQ(stored->ResourceBagResourceAmounts->at(ResourceType::Iron), 12);
}

// With no record saved beforehand the defaults of PlayerSaveData apply: the Normal backpack and no
// mount.
TEST_F(PlayerResourceBagControllerTest, AFirstStartShowsTheNormalBackPackAndAnEmptyBag) {
    MakeBackPacks();
    MakePlayer();
    WaitForRestore();
    EXPECT_EQ(bag->CurrentAmount(), 0);
    // Stricter than a total of 0: there must not even be an entry with amount 0.
    EXPECT_TRUE(bag->ResourceAmounts().empty());
    EXPECT_EQ(ShownBackPack(), "NormalPack(Clone)");
    EXPECT_EQ(mounts->CurrentMountType(), MountType::None);
}

// The saved type has no offer in the catalogue, and the player must still carry a model. Either of
// the two is accepted, and the fixed seed makes the run repeatable.
TEST_F(PlayerResourceBagControllerTest, ABackPackTheCatalogueLacksShowsOneOfItsModels) {
    MakeBackPacks();
    PlayerSaveData record;
    record.currentBackPackType = BackPackType::Robot2;
    SaveRecord(record);
    engine::Random::InitState(7);
    MakePlayer();
    WaitForRestore();
    const std::string shown = ShownBackPack();
    EXPECT_TRUE(shown == "NormalPack(Clone)" || shown == "DinoPack(Clone)") << shown;
}

// Covers the merge in Restore: 12 saved + 1 early iron = 13, the 2 wood are kept beside it, and
// the total is 15. The merged contents must be stored as well.
TEST_F(PlayerResourceBagControllerTest, ABagChangeBeforeTheRestoreIsKeptOnTopOfTheSavedContents) {
    PlayerSaveData record;
    record.ResourceBagResourceAmounts = std::map<ResourceType, int>{{ResourceType::Iron, 12}};
    SaveRecord(record);
    MakePlayer();
    // Only a few frames, so the changes below fall well within the delay before the restore.
    Step(5);
    bag->ChangeCurrentAmount(ResourceType::Wood, 2);
    bag->ChangeCurrentAmount(ResourceType::Iron, 1);
    // Nothing written over the saved contents meanwhile.
    EXPECT_EQ(StoredRecord()->ResourceBagResourceAmounts->at(ResourceType::Iron), 12);
    WaitForRestore();
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Iron), 13);
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Wood), 2);
    EXPECT_EQ(bag->CurrentAmount(), 15);
    auto stored = StoredRecord();
    EXPECT_EQ(stored->ResourceBagResourceAmounts->at(ResourceType::Iron), 13);
    EXPECT_EQ(stored->ResourceBagResourceAmounts->at(ResourceType::Wood), 2);
}

// The same amounts are put into the store and the bag, so that taking the bag's contents out of
// both must leave each at 0.
TEST_F(PlayerResourceBagControllerTest, TheDeveloperClearEmptiesTheBagAndTakesTheSameFromTheStore) {
    MakePlayer();
    WaitForRestore();
    resources->IncreaseResourceAmount(ResourceType::Iron, 5);
    resources->IncreaseResourceAmount(ResourceType::Wood, 3);
    bag->ChangeCurrentAmount(ResourceType::Iron, 5);
    bag->ChangeCurrentAmount(ResourceType::Wood, 3);
    Brindle::EventManager::Get<ClearPlayerResourceBagDebug>().Execute();
    EXPECT_EQ(bag->CurrentAmount(), 0);
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Iron), 0);
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Wood), 0);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 0);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Wood), 0);
    // Money was never in the bag, and the clear goes through carried types only, so the store's
    // money stays as it was.
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 50);
}

}  // namespace
