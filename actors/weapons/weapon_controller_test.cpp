/*
 * Drives a weapon controller frame by frame with recording weapons and checks which calls reach
 * them as targets appear, turn out of sight, vanish or return. Build prepares a holder that is not
 * yet running, so a test can still change weapons or add components; Start then activates it and
 * runs one frame. Later steps move the target, the holder or the fake movement and read the
 * recorded calls, the aim state or the weapon's scale. The last two tests add components that
 * react to power-ups and to two-handed weapons.
 */
#include "actors/weapons/weapon_controller.h"

#include <gtest/gtest.h>

#include "actors/aiming/aim_controller.h"
#include "actors/combat/testing/combat_fixture.h"
#include "actors/weapons/player_weapon_changer_with_power_ups.h"
#include "actors/weapons/weapon_grip_controller.h"
#include "engine/animation/ik_rig.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "progression/powerups/power_up.h"

namespace {

using combat::testing::FakeMovement;
using combat::testing::Holder;
using combat::testing::MakeHolder;
using combat::testing::MakeTarget;
using combat::testing::RecordingWeapon;
using engine::GameObject;

// Hears WeaponChanged.
struct ChangeSpy {
    // In order of arrival; a weapon reported twice is listed twice.
    std::vector<Weapon*> heard;
    void On(Weapon* w) { heard.push_back(w); }
};

class WeaponControllerTest : public engine::testing::EngineTest {
protected:
    // A holder with a pickaxe (current at start) and a laser gun.
    void Build(bool withMovement = false) {
        // Weapons join the holder before it is activated, because the controller fills its weapon
        // list only in Awake.
        holder = MakeHolder();
        if (withMovement) movement = holder.go->AddComponent<FakeMovement>();
        pickaxe = holder.AddWeapon<RecordingWeapon>(WeaponId::Pickaxe, "Pickaxe");
        laser = holder.AddWeapon<RecordingWeapon>(WeaponId::LaserGun, "Laser");
        laser->canAttackWhileMoving = true;
        holder.controller->initialWeapon = WeaponId::Pickaxe;
        // The spy listens before Start, so the activation of the initial weapon is heard too.
        holder.controller->WeaponChanged.Add(&spy, &ChangeSpy::On);
    }
    void Start() {
        holder.Activate();
        Step();
    }
    // Sends the event at once, with no frame in between, so a test can check the current weapon
    // right after the call. The power-up object lives just long enough to be passed along.
    static void PowerUpEvent(PowerUpID id, bool activated) {
        GameObject* go = GameObject::Create("PowerUp");
        auto* p = go->AddComponent<PowerUp>();
        p->powerUpID = id;
        if (activated) {
            Brindle::EventManager::Get<PowerUpActivated>().Execute(engine::Ref<PowerUp>(p));
        } else {
            Brindle::EventManager::Get<PowerUpExpired>().Execute(engine::Ref<PowerUp>(p));
        }
        engine::Destroy(go);
    }

    Holder holder;
    FakeMovement* movement = nullptr;
    RecordingWeapon* pickaxe = nullptr;
    RecordingWeapon* laser = nullptr;
    ChangeSpy spy;
};

TEST_F(WeaponControllerTest, StartsWithInitialWeaponOnlyAndReportsEveryActivation) {
    Build();
    Start();
    EXPECT_EQ(holder.controller->CurrentWeapon(), pickaxe);
    EXPECT_TRUE(pickaxe->gameObject()->activeSelf());
    EXPECT_FALSE(laser->gameObject()->activeSelf());
    EXPECT_EQ(pickaxe->WeaponHolder(), holder.go);
    // Closing the weapons raises nothing; one activation gives exactly one report.
    ASSERT_EQ(spy.heard.size(), 1u);
    EXPECT_EQ(spy.heard[0], pickaxe);

    // An id no weapon carries: nothing activated, the previous weapon reported again.
    holder.controller->ChangeWeapon(WeaponId::GoldenPickaxe);
    EXPECT_EQ(holder.controller->CurrentWeapon(), pickaxe);
    // ChangeWeapon closes every weapon before it looks for the id, so the pickaxe is still current
    // but its object is off.
    EXPECT_FALSE(pickaxe->gameObject()->activeSelf());
    ASSERT_EQ(spy.heard.size(), 2u);
    EXPECT_EQ(spy.heard[1], pickaxe);

    holder.controller->ChangeWeapon(WeaponId::LaserGun);
    EXPECT_EQ(holder.controller->CurrentWeapon(), laser);
    EXPECT_TRUE(laser->gameObject()->activeSelf());
    EXPECT_EQ(spy.heard.back(), laser);
}

TEST_F(WeaponControllerTest, AttacksWhileInSightWithFirstAttackAfterEachLoss) {
    Build();
    // This holder has no movement controller. For a weapon that cannot attack while moving,
    // activation switches aiming off and Update would have no standing actor to switch it on
    // again, so the flag must be true here.
    pickaxe->canAttackWhileMoving = true;
    GameObject* target = MakeTarget("target", {0, 0, 3});
    Start();
    Step(3);
    std::vector<bool> firsts;
    for (const auto& c : pickaxe->calls) {
        if (c.what == "Attack") {
            EXPECT_EQ(c.target, target);
            firsts.push_back(c.isFirstAttack);
        }
    }
    // At least two attacks are needed to tell the first from a later one.
    ASSERT_GE(firsts.size(), 2u);
    EXPECT_TRUE(firsts.front());
    EXPECT_FALSE(firsts.back());

    // Out of sight: stops; lost: stops, and the next attack is a first one again.
    pickaxe->calls.clear();
    // A quarter turn puts the target 90 degrees off the holder's facing, far beyond the default
    // limit of 10, while it stays at distance 3.
    holder.go->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Step(2);
    EXPECT_EQ(pickaxe->Count("Attack"), 0);
    // StopAttack repeats every frame out of sight, so two frames give at least two calls.
    EXPECT_GE(pickaxe->Count("StopAttack"), 2);
    holder.go->transform()->SetRotation(engine::Quaternion::identity());
    Step();
    ASSERT_EQ(pickaxe->calls.back().what, "Attack");
    EXPECT_FALSE(pickaxe->calls.back().isFirstAttack) << "only out of sight, not lost";
    // At distance 40 the target is lost rather than unseen, which sets the first-attack flag
    // again.
    target->transform()->SetPosition({0, 0, 40});
    Step(2);
    target->transform()->SetPosition({0, 0, 3});
    Step(2);
    bool sawFirst = false;
    // The list was cleared after the opening attacks, so a first attack found here can only follow
    // the loss.
    for (const auto& c : pickaxe->calls) sawFirst |= c.what == "Attack" && c.isFirstAttack;
    EXPECT_TRUE(sawFirst);
}

TEST_F(WeaponControllerTest, MovingWithWeaponThatCannotAttackWhileMovingStopsAimingUntilStill) {
    Build(true);
    MakeTarget("target", {0, 0, 3});
    Start();
    Step(2);
    ASSERT_GT(pickaxe->Count("Attack"), 0);
    movement->moving = true;
    // One frame is enough: the controller sees the movement and disables aiming, which also
    // empties the aim target.
    Step();
    EXPECT_FALSE(holder.aim->enabled());
    EXPECT_EQ(holder.aim->AimTarget(), nullptr);
    // Cleared after that frame, so the count below covers only the frames spent moving.
    pickaxe->calls.clear();
    Step(3);
    EXPECT_EQ(pickaxe->Count("Attack"), 0);
    movement->moving = false;
    Step(3);
    EXPECT_TRUE(holder.aim->enabled());
    bool first = false;
    // Only the earliest attack after standing still matters; those after it are no longer first
    // ones.
    for (const auto& c : pickaxe->calls) {
        if (c.what == "Attack") {
            first = c.isFirstAttack;
            break;
        }
    }
    EXPECT_TRUE(first);

    // A weapon that can attack while moving keeps aiming.
    holder.controller->ChangeWeapon(WeaponId::LaserGun);
    // The laser is already current when the movement starts again, so Update skips the check that
    // would pause aiming.
    movement->moving = true;
    Step(3);
    EXPECT_TRUE(holder.aim->enabled());
    EXPECT_GT(laser->Count("Attack"), 0);
}

TEST_F(WeaponControllerTest, SwitchedOffStopsOnceAndDecidesNothingMore) {
    Build(true);
    MakeTarget("target", {0, 0, 3});
    Start();
    Step(2);
    ASSERT_GT(pickaxe->Count("Attack"), 0);
    pickaxe->calls.clear();
    // StopAttack is called inside this call, not in a later frame. The five frames after it add
    // nothing because the controller is disabled, which leaves exactly one record.
    holder.controller->SetObjectActive(false);
    Step(5);
    ASSERT_EQ(pickaxe->calls.size(), 1u);
    EXPECT_EQ(pickaxe->calls[0].what, "StopAttack");
    holder.controller->SetObjectActive(true);
    Step(2);
    EXPECT_GT(pickaxe->Count("Attack"), 0);
}

TEST_F(WeaponControllerTest, HidesOneSecondAfterTheTargetIsLostUnlessItComesBack) {
    Build();
    pickaxe->hideWhenThereIsNoTarget = true;
    pickaxe->canAttackWhileMoving = true;
    GameObject* target = MakeTarget("target", {0, 0, 3});
    Start();
    Step(2);
    auto scale = [this] { return pickaxe->transform()->localScale().x; };
    // Lost for 0.6 s, then back: it never shrinks.
    target->transform()->SetPosition({0, 0, 40});
    // 0.6 s is shorter than the 1 s delay before hiding. The 1.5 s after the return outlast the
    // remaining 0.4 s and the 0.2 s of shrinking, so a hide that was still pending would show in
    // the scale.
    RunSeconds(0.6f);
    target->transform()->SetPosition({0, 0, 3});
    RunSeconds(1.5f);
    EXPECT_EQ(scale(), 1.0f);
    // Lost for good: gone after 1 s and 0.2 s of shrinking.
    target->transform()->SetPosition({0, 0, 40});
    // Still within the 1 s delay. The next 0.5 s bring the total to 1.4 s, past the 1.2 s that
    // delay and shrinking take together.
    RunSeconds(0.9f);
    EXPECT_EQ(scale(), 1.0f);
    RunSeconds(0.5f);
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_TRUE(pickaxe->IsHiding());
    // Seen again: back 0.15 s later.
    target->transform()->SetPosition({0, 0, 3});
    // Showing takes 0.15 s of delay and 0.2 s of growing, 0.35 s in all.
    RunSeconds(0.6f);
    EXPECT_EQ(scale(), 1.0f);
}

TEST_F(WeaponControllerTest, GoldenPickaxePowerUpSwapsAndItsEndGivesThePickaxe) {
    Build();
    // Added before Start so that Awake finds it along with the other two weapons.
    auto* golden = holder.AddWeapon<RecordingWeapon>(WeaponId::GoldenPickaxe, "Golden");
    holder.go->AddComponent<PlayerWeaponChangerWithPowerUps>();
    Start();
    holder.controller->ChangeWeapon(WeaponId::LaserGun);
    PowerUpEvent(PowerUpID::LaserPower, true);
    EXPECT_EQ(holder.controller->CurrentWeapon(), laser) << "other power-ups change nothing";
    PowerUpEvent(PowerUpID::GoldenPickaxe, true);
    EXPECT_EQ(holder.controller->CurrentWeapon(), golden);
    EXPECT_FALSE(laser->gameObject()->activeSelf());
    // The laser was current before the power-up, yet its end gives the pickaxe: the earlier weapon
    // is not remembered.
    PowerUpEvent(PowerUpID::GoldenPickaxe, false);
    EXPECT_EQ(holder.controller->CurrentWeapon(), pickaxe);
    EXPECT_FALSE(golden->gameObject()->activeSelf());
}

TEST_F(WeaponControllerTest, SecondHandTakesTheGripOfTwoHandedWeapons) {
    Build();
    GameObject* grip = GameObject::Create("Grip", laser->transform());
    laser->secondGripPoint = grip->transform();
    auto* rig = GameObject::Create("Body", holder.go->transform())->AddComponent<engine::HandIkRig>();
    // Starts at 0 so that the weight of 1 checked at the end must come from the grip controller.
    rig->positionWeight = 0.0f;
    holder.go->AddComponent<WeaponGripController>();
    Start();
    EXPECT_EQ(rig->target.get(), nullptr) << "the pickaxe is one-handed";
    // The change itself does not touch the rig; the grip is passed on in LateUpdate of the next
    // frame.
    holder.controller->ChangeWeapon(WeaponId::LaserGun);
    Step();
    EXPECT_EQ(rig->target.get(), grip->transform());
    EXPECT_EQ(rig->positionWeight, 1.0f);
    EXPECT_EQ(rig->rotationWeight, 1.0f);
}

}  // namespace
