// Mounts: choosing one, riding it, the mount power-ups and the restore after a restart.
#include "actors/player/mounts/mount_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/player/mounts/mount.h"
#include "actors/player/mounts/mount_data_manager.h"
#include "actors/player/testing/player_rig.h"
#include "engine/render/particle_system.h"

namespace {

using engine::Vector3;

// Catalogue and player are built by separate calls because the order matters: MountController
// looks up the saved mount in its Start, so the catalogue has to be there before the player.
class MountControllerTest : public player_testing::PlayerTest {
protected:
    // Dino1 (ordinary, 1.5x, with a saddle 1 up), MotorBike (a power-up's, 2x, no saddle).
    void MakeCatalogue(bool dinoIsPowerUp = false) {
        // The templates hang under an inactive holder, so they serve as models to copy without
        // being live in the scene themselves.
        engine::GameObject* holder = engine::GameObject::Create("Templates", nullptr, false);
        engine::GameObject* dino = engine::GameObject::Create("Dino", holder->transform());
        engine::GameObject* saddle = engine::GameObject::Create("Saddle", dino->transform());
        saddle->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
        dino->AddComponent<Mount>()->playerFollowTarget = saddle->transform();
        engine::GameObject* bike = engine::GameObject::Create("Bike", holder->transform());
        bike->AddComponent<Mount>();
        // Created inactive and switched on at the end, so the catalogue wakes with its entries
        // already filled in.
        engine::GameObject* go = engine::GameObject::Create("Mounts", nullptr, false);
        auto* catalogue = go->AddComponent<MountDataManager>();
        catalogue->mountData = {{MountType::Dino1, dinoIsPowerUp, dino, 1.5f, {0.0f, 1.2f, 0.0f}},
                                {MountType::MotorBike, true, bike, 2.0f, {0.0f, 0.5f, 0.0f}}};
        go->SetActive(true);
    }

    void SetUpPlayer() {
        MakePlayer({}, [](engine::GameObject& p) {
            engine::GameObject* puff = engine::GameObject::Create("Puff", p.transform());
            p.GetComponent<MountController>()->changePuffVfx = puff->AddComponent<engine::ParticleSystem>();
        });
        WaitForRestore();
    }

    static void Select(MountType type) { Brindle::EventManager::Get<MountSelected>().Execute(type); }
    engine::GameObject* Model() const { return mounts->CurrentMount() ? mounts->CurrentMount()->gameObject() : nullptr; }
};

TEST_F(MountControllerTest, ChoosingAMountSwapsTheModelLiftsTheRiderAndKeepsTheChoice) {
    MakeCatalogue();
    SetUpPlayer();
    struct Case {
        MountType type;
        const char* model;  // null: on foot
        Vector3 rider;
        float speedMultiplier;
    };
    const std::vector<Case> cases = {
        {MountType::Dino1, "Dino(Clone)", {0.0f, 1.2f, 0.0f}, 1.5f},
        {MountType::Dino1, "Dino(Clone)", {0.0f, 1.2f, 0.0f}, 1.5f},  // again: a new model
        {MountType::MotorBike, "Bike(Clone)", {0.0f, 0.5f, 0.0f}, 2.0f},
        {MountType::None, nullptr, {}, 1.0f},
    };
    // Turns null when its object is destroyed, which is how the loop can tell that the old model
    // is gone.
    engine::Ref<engine::GameObject> previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Cleared before each choice, so a playing puff can only come from this change and not
        // from the one before.
        mounts->changePuffVfx->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        Select(c.type);
        EXPECT_TRUE(mounts->changePuffVfx->isPlaying());
        // Lets the destruction of the old model take effect before it is checked. It also gives
        // FixedUpdate a chance to place the rider: for Dino1 the gap of 0.2 plus the saddle at 1.0
        // gives the expected 1.2 again.
        Step();
        EXPECT_FALSE(previous) << "the model ridden before is gone";
        EXPECT_EQ(mounts->CurrentMountType(), c.type);
        EXPECT_EQ(StoredRecord()->currentMount, c.type);
        EXPECT_LT(Vector3::Distance(body->localPosition(), c.rider), 1e-4f);
        EXPECT_FLOAT_EQ(movement->mountSpeedMultiplier(), c.speedMultiplier);
        if (c.model) {
            ASSERT_NE(Model(), nullptr);
            EXPECT_EQ(Model()->name(), c.model);
            EXPECT_EQ(Model()->transform()->parent(), player->transform());
            EXPECT_EQ(animator->GetInteger("mountId"), static_cast<int>(c.type));
        } else {
            EXPECT_EQ(Model(), nullptr);
            EXPECT_TRUE(aim->CanAimReverse());
        }
        // Stays null after the dismount, as there is no model to watch.
        previous = Model() ? Model() : nullptr;
    }
}

TEST_F(MountControllerTest, TheRiderFollowsTheSaddle) {
    MakeCatalogue();
    SetUpPlayer();
    Select(MountType::Dino1);
    Step(2);
    const Vector3 seated = body->localPosition();
    engine::Transform* saddle = mounts->CurrentMount()->playerFollowTarget.get();
    // The saddle goes from 1.0 to 1.2, and with the gap of 0.2 kept from mounting the body should
    // go from 1.2 to 1.4.
    saddle->SetLocalPosition(saddle->localPosition() + Vector3(0.0f, 0.2f, 0.0f));
    Step(3);
    EXPECT_LT(Vector3::Distance(body->localPosition(), seated + Vector3(0.0f, 0.2f, 0.0f)), 1e-4f);
}

TEST_F(MountControllerTest, MountPowerUpsRideAndTheirEndWalks) {
    MakeCatalogue();
    SetUpPlayer();
    Select(MountType::Dino1);
    Activate(PowerUpID::HoverBoard);
    EXPECT_EQ(mounts->CurrentMountType(), MountType::MotorBike);
    // The end of the power-up leaves the player on foot; the Dino1 ridden before it is not brought
    // back.
    Expire(PowerUpID::HoverBoard);
    EXPECT_EQ(mounts->CurrentMountType(), MountType::None);
    // A power-up that is no mount changes nothing.
    Activate(PowerUpID::MountDino1);
    Activate(PowerUpID::LaserPower);
    Expire(PowerUpID::LaserPower);
    // LaserPower maps to no mount, so neither its start nor its end raises MountSelected and the
    // ride goes on.
    EXPECT_EQ(mounts->CurrentMountType(), MountType::Dino1);
}

TEST_F(MountControllerTest, TheMountRiddenComesBackAfterARestartUnlessItBelongsToAPowerUp) {
    struct Case {
        const char* name;
        bool dinoIsPowerUp;
        MountType afterRestart;
    };
    // Both cases ride and store the same Dino1. Only the isPowerUp flag of its catalogue entry
    // differs, and that flag is what Start goes by.
    const std::vector<Case> cases = {
        {"an ordinary mount", false, MountType::Dino1},
        {"a power-up's mount", true, MountType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCatalogue(c.dinoIsPowerUp);
        SetUpPlayer();
        Select(MountType::Dino1);
        // Holds for the power-up's mount too, so the None expected after the restart comes from
        // the check in Start and not from an empty record.
        ASSERT_EQ(StoredRecord()->currentMount, MountType::Dino1);
        // A restart: the player goes and a new one wakes from the same store.
        engine::Destroy(player);
        // The old player has to be gone before the new one is made, or both would answer the same
        // mount events.
        Step();
        SetUpPlayer();
        EXPECT_EQ(mounts->CurrentMountType(), c.afterRestart);
        EXPECT_FLOAT_EQ(movement->mountSpeedMultiplier(), c.afterRestart == MountType::Dino1 ? 1.5f : 1.0f);

        engine::Destroy(player);
        // The catalogue has to go as well: while one is alive, a second destroys itself on waking,
        // and the next case would run with the flag of this one.
        for (auto* m : engine::Engine::Current().FindObjectsOfType<MountDataManager>()) engine::Destroy(m->gameObject());
        Step();
    }
}

}  // namespace
