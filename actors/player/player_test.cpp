// The player root: its record, the backpack model and the upgrade sparkle.
#include "actors/player/player.h"

#include <gtest/gtest.h>

#include "actors/player/player_upgrade_particle_controller.h"
#include "actors/player/testing/player_rig.h"
#include "engine/render/particle_system.h"

namespace {

class PlayerRootTest : public player_testing::PlayerTest {};

// The player starts while no save store exists, and the store comes back later. Until then the
// record must count as not loaded and the restore must hold off.
TEST_F(PlayerRootTest, TheRecordWaitsForALateSaveStoreInsteadOfWritingDefaultsOverIt) {
    PlayerSaveData saved;
    saved.extraBagCapacityAmount = 40;
    saved.currentBackPackType = BackPackType::Neon;
    SaveRecord(saved);
    // The saved record has to outlive the store object, since the store made later reads it again.
    engine::Destroy(store->gameObject());
    Step();
    ASSERT_EQ(Brindle::SaveManager::SaveManager::Instance(), nullptr);

    MakePlayer();
    EXPECT_FALSE(root->IsSaveDataLoaded());
    // Longer than the restore delay of 1 second, so only the wait for the record can still be
    // holding the restore back.
    RunSeconds(1.5f);
    EXPECT_FALSE(bagController->IsRestored());
    // A save attempted before loading must not replace the stored values with defaults; the last
    // comparison proves it.
    root->SavePlayerData();

    store = MakeSaveStore();
    ASSERT_TRUE(StepUntil([this] { return bagController->IsRestored(); }, 2.0f));
    EXPECT_TRUE(root->IsSaveDataLoaded());
    EXPECT_EQ(root->GetExtraResourceBagCapacity(), 40);
    EXPECT_EQ(root->playerSaveData().currentBackPackType, BackPackType::Neon);
    // No upgrade is set up, so this is the bag's own 10 plus the saved extra of 40.
    EXPECT_EQ(bag->Capacity(), 10 + 40);
    EXPECT_EQ(*StoredRecord(), saved);
}

TEST_F(PlayerRootTest, TheRecordKeepsItsFieldsAcrossAWrite) {
    MakePlayer();
    WaitForRestore();
    root->IncreaseExtraResourceBagCapacity(75);
    root->playerSaveData().collectedResourceBagCapacityIncreasePowerUpAmount = 3;
    root->playerSaveData().collectedBagCapacityIncreasePowerUpAmount = 4;
    root->playerSaveData().currentMount = MountType::HorseTest;
    root->SavePlayerData();
    const auto stored = StoredRecord();
    EXPECT_EQ(*stored, root->playerSaveData());
    EXPECT_EQ(stored->extraBagCapacityAmount, 75);
    // The reset reaches the store without a separate SavePlayerData call, and it leaves the other,
    // similarly named counter at 4.
    root->ResetCollectedResourceBagCapacityPowerUpAmount();
    EXPECT_EQ(StoredRecord()->collectedResourceBagCapacityIncreasePowerUpAmount, 0);
    EXPECT_EQ(StoredRecord()->collectedBagCapacityIncreasePowerUpAmount, 4);
}

TEST_F(PlayerRootTest, TheSparkleShowsForItsDurationAndASecondCallMeanwhileDoesNothing) {
    PlayerUpgradeParticleController* sparkle = nullptr;
    engine::GameObject* effect = nullptr;
    MakePlayer({}, [&](engine::GameObject& p) {
        effect = engine::GameObject::Create("Sparkle", p.transform());
        sparkle = p.AddComponent<PlayerUpgradeParticleController>();
        sparkle->upgradeParticleSystem = effect->AddComponent<engine::ParticleSystem>();
    });
    EXPECT_FALSE(effect->activeSelf());
    sparkle->PlayUpgradeParticle();
    EXPECT_TRUE(effect->activeSelf());
    RunSeconds(1.5f);
    sparkle->PlayUpgradeParticle();
    // This is 2.1 seconds after the first call. Had the call at 1.5 seconds restarted the effect,
    // it would still be showing.
    RunSeconds(0.6f);
    EXPECT_FALSE(effect->activeSelf());
    // Checks that the ignored call was not queued to play later.
    RunSeconds(2.5f);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(PlayerRootTest, ChangingTheBackPackLeavesOneModelUnderThePlaceholder) {
    MakePlayer();
    // The inactive parent keeps both templates out of play; only their clones appear under the
    // placeholder.
    engine::GameObject* holder = engine::GameObject::Create("Templates", nullptr, false);
    engine::GameObject* first = engine::GameObject::Create("First", holder->transform());
    engine::GameObject* second = engine::GameObject::Create("Second", holder->transform());
    backPack->ChangeBackPack(first);
    EXPECT_EQ(backPackHolder->childCount(), 1);
    backPack->ChangeBackPack(second);
    Step();
    ASSERT_EQ(backPackHolder->childCount(), 1);
    EXPECT_EQ(backPackHolder->GetChild(0)->gameObject()->name(), "Second(Clone)");
    // CurrentBackPack must name the clone under the placeholder, not the template passed in.
    EXPECT_EQ(backPack->CurrentBackPack(), backPackHolder->GetChild(0)->gameObject());
}

}  // namespace
