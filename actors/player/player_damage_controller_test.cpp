// The player's health: hits, regeneration, death, and the revive with and without an ad.
#include "actors/player/player_damage_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "actors/player/mounts/mount.h"
#include "actors/player/mounts/mount_data_manager.h"
#include "engine/physics/collider.h"
#include "engine/storage/preferences.h"
#include "actors/player/player_health_bar_controller.h"
#include "actors/player/testing/player_rig.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "services/testing/tessera_recorder.h"

namespace {

using engine::Vector3;
using player_testing::BusRecorder;

// Adds a mount catalogue, a health bar and an analytics recorder to the shared player rig. Hit and
// Revive drive the controller the way the game does, through GetDamage and the revive button
// event.
class PlayerDamageControllerTest : public player_testing::PlayerTest {
protected:
    // A catalogue whose Dino1 is an ordinary mount.
    void MakeMountCatalogue() {
        engine::GameObject* holder = engine::GameObject::Create("Templates", nullptr, false);
        engine::GameObject* model = engine::GameObject::Create("Dino", holder->transform());
        model->AddComponent<Mount>();
        engine::GameObject* go = engine::GameObject::Create("Mounts", nullptr, false);
        auto* catalogue = go->AddComponent<MountDataManager>();
        MountData dino;
        dino.mountType = MountType::Dino1;
        dino.mountPrefab = model;
        dino.movementMultiplier = 1.5f;
        // The list is filled before the object is switched on, so anything the catalogue does at
        // activation already sees Dino1.
        catalogue->mountData = {dino};
        go->SetActive(true);
    }

    // The player with 100 health and a health bar.
    void SetUpPlayer() {
        // The bar is built by hand with its image and canvas group, so the tests can read the fill
        // and the alpha directly.
        MakePlayer({1.0f, 0.0f, 2.0f}, [this](engine::GameObject& p) {
            engine::GameObject* barObject = engine::GameObject::Create("HealthBar", p.transform());
            bar = barObject->AddComponent<PlayerHealthBarController>();
            bar->fillerImage = barObject->AddComponent<engine::Image>();
            bar->canvasGroup = barObject->AddComponent<engine::CanvasGroup>();
            bar->canFade = true;
            p.GetComponent<PlayerDamageController>()->playerHealthBarController = bar;
        });
        WaitForRestore();
    }

    // The hit lands one unit above the player's position. The controller ignores the source and
    // the direction, so null is fine here.
    void Hit(float amount) { health->GetDamage(amount, nullptr, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f}); }
    void Revive(bool withAd) { Brindle::EventManager::Get<ReviveButtonClicked>().Execute(withAd); }

    std::vector<std::string> DesignKeys() const { return analytics.DesignKeys(); }

    services::testing::TesseraRecorder analytics;
    PlayerHealthBarController* bar = nullptr;
};

// Hits of 30 and 10 leave 60. The second comes one second after the first, so the test can tell
// whether it restarts the wait.
TEST_F(PlayerDamageControllerTest, RegenerationStartsTwoSecondsAfterTheLastHit) {
    SetUpPlayer();
    Hit(30.0f);
    RunSeconds(1.0f);
    Hit(10.0f);
    EXPECT_FLOAT_EQ(health->Health(), 60.0f);
    EXPECT_NEAR(bar->fillerImage->fillAmount(), 0.6f, 1e-4f);
    // This is 2.9 seconds after the first hit but only 1.9 after the second. A wait counted from
    // the first hit would already have raised the health.
    RunSeconds(1.9f);
    EXPECT_FLOAT_EQ(health->Health(), 60.0f);
    RunSeconds(1.1f);
    // About a second of refilling at 10 a second.
    EXPECT_NEAR(health->Health(), 70.0f, 1.0f);
    // The missing 30 points need about 3 seconds, and the bar's last fade cycle takes 0.35 + 0.75
    // + 0.35 = 1.45 more, so 10 seconds cover both.
    RunSeconds(10.0f);
    EXPECT_FLOAT_EQ(health->Health(), 100.0f);
    // The bar fades out once the refill is done.
    EXPECT_NEAR(bar->canvasGroup->alpha(), 0.0f, 1e-4f);
}

TEST_F(PlayerDamageControllerTest, DeathSwitchesThePlayerOffOnceAndRemembersTheMount) {
    MakeMountCatalogue();
    SetUpPlayer();
    Brindle::EventManager::Get<MountSelected>().Execute(MountType::Dino1);
    // Created after the mount was chosen, so it counts only the event that the death sends.
    BusRecorder<MountSelected, MountType> mountEvents;
    // 100 falls to 40 and then to 0, with 20 points of overkill cut off by the clamp.
    Hit(60.0f);
    Hit(60.0f);
    EXPECT_FLOAT_EQ(health->Health(), 0.0f);
    EXPECT_TRUE(health->IsDead());
    EXPECT_NEAR(bar->fillerImage->fillAmount(), 0.0f, 1e-4f);
    ASSERT_EQ(mountEvents.count(), 1u);
    EXPECT_EQ(std::get<0>(mountEvents.calls[0]), MountType::None);
    EXPECT_EQ(health->RememberedMount(), MountType::Dino1);
    // The saved mount is cleared while the controller still remembers Dino1, which shows that it
    // was read before the event went out.
    EXPECT_EQ(StoredRecord()->currentMount, MountType::None);
    EXPECT_FALSE(joystick->CanGetInput());
    EXPECT_FALSE(magnet->isActive);
    EXPECT_FALSE(aim->IsActive());
    EXPECT_FALSE(weapons->IsActive());
    EXPECT_FALSE(collider->enabled());
    Step(2);
    EXPECT_TRUE(animator->GetBool("dead"));

    // A hit on the dead runs no second death.
    Hit(10.0f);
    EXPECT_EQ(mountEvents.count(), 1u);
    EXPECT_EQ(health->RememberedMount(), MountType::Dino1);
    int deaths = 0;
    // The analytics keys are searched as well, so a second death report would be caught even if no
    // second mount event came.
    for (const auto& key : DesignKeys())
        if (key.find("PlayerDie") != std::string::npos) ++deaths;
    EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerDamageControllerTest, ReviveWithAnAdBringsTheMountBackAndKeepsEverything) {
    MakeMountCatalogue();
    SetUpPlayer();
    // Store and bag start with the same 8 iron, so a loss taken from either one shows up below.
    resources->IncreaseResourceAmount(ResourceType::Iron, 8);
    bag->ChangeCurrentAmount(ResourceType::Iron, 8);
    Brindle::EventManager::Get<MountSelected>().Execute(MountType::Dino1);
    Hit(100.0f);
    RunSeconds(0.5f);
    Revive(true);
    EXPECT_FALSE(health->IsDead());
    EXPECT_FLOAT_EQ(health->Health(), 100.0f);
    EXPECT_EQ(mounts->CurrentMountType(), MountType::Dino1);
    EXPECT_EQ(StoredRecord()->currentMount, MountType::Dino1);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 8);
    EXPECT_EQ(bag->GetResourceAmount(ResourceType::Iron), 8);
    EXPECT_TRUE(joystick->CanGetInput());
    EXPECT_TRUE(magnet->isActive);
    EXPECT_TRUE(collider->enabled());
    Step();
    // The player was made at (1, 0, 2), which is the start pose that the revive restores.
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {1.0f, 0.0f, 2.0f}), 1e-3f);

    // Dying again on foot: a rewarded revive then brings back only what was ridden at that death.
    Brindle::EventManager::Get<MountSelected>().Execute(MountType::None);
    // This death stores None as the mount, so even a rewarded revive leaves the player on foot.
    Hit(100.0f);
    Revive(true);
    EXPECT_EQ(mounts->CurrentMountType(), MountType::None);
}

TEST_F(PlayerDamageControllerTest, ReviveWithoutAnAdCostsAShareOfEveryResourceAndTheMount) {
    // The iron amounts in store and bag before the revive, and the amounts expected after it.
    struct Case {
        const char* name;
        int ironStored;
        int ironCarried;
        int ironStoredAfter;
        int ironCarriedAfter;
    };
    // A loss share of 0.25 for every type; Money is not carried in the bag.
    const std::vector<Case> cases = {
        {"everything carried", 40, 40, 30, 30},
        {"the store holds more than the bag", 80, 10, 60, 0},
    };
    // With a share of 0.25, 40 stored iron loses 10 and the bag follows from 40 to 30. In the
    // second case 80 loses 20, but the bag can give only its 10 and ends empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeResourceStore({{ResourceType::Money, 400}, {ResourceType::Oxygen, 0}, {ResourceType::Iron, c.ironStored},
                           {ResourceType::Wood, 0}});
        MakeMountCatalogue();
        SetUpPlayer();
        bag->ChangeCurrentAmount(ResourceType::Iron, c.ironCarried);
        Brindle::EventManager::Get<MountSelected>().Execute(MountType::Dino1);
        Hit(150.0f);
        Revive(false);
        EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), c.ironStoredAfter);
        // Money loses its quarter, 400 to 300, in the store alone.
        EXPECT_EQ(resources->GetResourceAmount(ResourceType::Money), 300);
        EXPECT_EQ(bag->GetResourceAmount(ResourceType::Iron), c.ironCarriedAfter);
        // The total still adds up: the bag shows no room it does not have.
        EXPECT_EQ(bag->CurrentAmount(), c.ironCarriedAfter);
        EXPECT_EQ(StoredRecord()->ResourceBagResourceAmounts->at(ResourceType::Iron), c.ironCarriedAfter);
        EXPECT_EQ(mounts->CurrentMountType(), MountType::None);
        EXPECT_FALSE(health->IsDead());
        EXPECT_TRUE(joystick->CanGetInput());

        // Dying again: nothing is remembered from the first death.
        Hit(150.0f);
        // The first death remembered Dino1 and that revive did not use it. The second death
        // happens on foot and overwrites it, so the rewarded revive must not bring Dino1 back.
        Revive(true);
        EXPECT_EQ(mounts->CurrentMountType(), MountType::None);

        // Each case builds its own player, store and catalogue, so the old ones are destroyed
        // first and a step is run after each removal.
        for (auto* o : {player, resources->gameObject()}) engine::Destroy(o);
        Step();
        // Cleared because its object was just destroyed and the fixture would otherwise keep a
        // stale pointer.
        resources = nullptr;
        for (auto* m : engine::Engine::Current().FindObjectsOfType<MountDataManager>()) engine::Destroy(m->gameObject());
        Step();
        // The next case starts from a first launch.
        engine::Preferences::DeleteAll();
    }
}

// Health of 80 rather than 100 proves that Initialize did not run, and the untouched 8 iron proves
// that no share was taken.
TEST_F(PlayerDamageControllerTest, AReviveWhileAliveChangesNothing) {
    SetUpPlayer();
    resources->IncreaseResourceAmount(ResourceType::Iron, 8);
    Hit(20.0f);
    Revive(false);
    EXPECT_EQ(resources->GetResourceAmount(ResourceType::Iron), 8);
    EXPECT_FLOAT_EQ(health->Health(), 80.0f);
}

}  // namespace
