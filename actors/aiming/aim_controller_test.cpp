/*
 * Drives an AimController on a test holder and checks which target it picks, when it drops one,
 * and what it does to the animation layer and the rigs. Tests that use a holder call Build, place
 * targets and child rigs, and only then activate it, because the controller looks its components
 * up once. Frames are then stepped by hand, and a check made without a step in between shows that
 * the effect was immediate.
 */
#include "actors/aiming/aim_controller.h"

#include <gtest/gtest.h>

#include "actors/aiming/aimable.h"
#include "actors/combat/field_of_view.h"
#include "actors/combat/testing/combat_fixture.h"
#include "actors/weapons/weapon_controller.h"
#include "engine/animation/ik_rig.h"
#include "engine/core/quaternion.h"

namespace {

using combat::testing::Holder;
using combat::testing::MakeHolder;
using combat::testing::MakeTarget;
using combat::testing::RecordingWeapon;
using combat::testing::TargetOptions;
using engine::GameObject;
using engine::Vector3;

// Build replaces both the holder and the weapon, so one test may call it several times, as the
// table test does for each row.
class AimControllerTest : public engine::testing::EngineTest {
protected:
    // A holder at the origin facing +z with one recording weapon of the given kind.
    void Build(WeaponType type = WeaponType::Melee, bool useIk = false) {
        holder = MakeHolder();
        weapon = holder.AddWeapon<RecordingWeapon>(WeaponId::Pickaxe, "Weapon");
        weapon->weaponType = type;
        weapon->useIk = useIk;
        weapon->canAttackWhileMoving = true;
        // Has to be the id the weapon was added under, or the controller would not start with it.
        holder.controller->initialWeapon = WeaponId::Pickaxe;
    }
    // Two frames: a physics step for the view, then the choice.
    void Frames(int n = 2) { Step(n); }

    Holder holder;
    RecordingWeapon* weapon = nullptr;
};

TEST_F(AimControllerTest, ChoosesByDistanceOrPriorityAndDropsInvalidTargets) {
    struct Row {
        const char* what;
        bool prioritize;
        const char* destroy;      // a target destroyed before the choice, or null
        float nearRange;          // the aim range of the target at 1 unit
        const char* expected;     // null: no target
    };
    // Names give priority and distance, so p1@3 has priority 1 and stands at 3 units. In the
    // fourth row p0@1 is nearest but its range of 0.5 is less than 1, and the expected result is
    // no target, not p1@3: a refused choice has no runner-up.
    const Row rows[] = {
        {"nearest whatever its priority", false, nullptr, 100.0f, "p0@1"},
        {"highest priority, nearest among equals", true, nullptr, 100.0f, "p1@3"},
        {"destroyed target leaves the next", true, "p1@3", 100.0f, "p1@5"},
        {"nearest out of range gives no target", false, nullptr, 0.5f, nullptr},
        {"destroyed nearest leaves the next nearest", false, "p0@1", 100.0f, "p1@3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Build();
        holder.aim->prioritizeTargets = row.prioritize;
        GameObject* near = MakeTarget("p0@1", {0, 0, 1}, {.aimRange = row.nearRange, .priority = 0});
        GameObject* mid = MakeTarget("p1@3", {0, 0, 3}, {.priority = 1});
        GameObject* far = MakeTarget("p1@5", {0, 0, 5}, {.priority = 1});
        // References instead of raw pointers, so that the target a row has already destroyed reads
        // as empty in the clean-up and is not destroyed twice.
        const engine::Ref<GameObject> refs[] = {near, mid, far};
        holder.Activate();
        // Comes after activation but before the first frame, so the controller has not chosen yet.
        if (row.destroy) engine::Destroy(GameObject::Find(row.destroy));
        Frames();
        GameObject* chosen = holder.aim->AimTarget();
        if (row.expected) {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->name(), row.expected);
        } else {
            EXPECT_EQ(chosen, nullptr);
        }
        for (const engine::Ref<GameObject>& go : refs) {
            if (go) engine::Destroy(go.get());
        }
        engine::Destroy(holder.go);
        Step();
    }
}

TEST_F(AimControllerTest, TargetWithoutAimableIsValidWithPriorityZero) {
    Build();
    holder.aim->prioritizeTargets = true;
    MakeTarget("bare@2", {0, 0, 2}, {.aimRange = -1.0f});
    MakeTarget("p0@4", {0, 0, 4}, {.priority = 0});
    holder.Activate();
    Frames();
    ASSERT_NE(holder.aim->AimTarget(), nullptr);
    // Both count as priority 0, so distance decides: 2 units beat 4. An aimable with a range of -1
    // would fail the range test, so the result also shows that the first target has none.
    EXPECT_EQ(holder.aim->AimTarget()->name(), "bare@2");
}

TEST_F(AimControllerTest, RangeIsHorizontal) {
    struct Row {
        Vector3 pos;
        bool inRange;
    };
    // With a range of 4, the first two lie exactly 4 away on the ground and pass whatever their
    // height, which shows the edge is included. The last is about 4.24 away (the root of 18),
    // although neither axis exceeds 4.
    const Row rows[] = {{{4, 10, 0}, true}, {{0, -3, 4}, true}, {{4.01f, 0, 0}, false}, {{3, 0, 3}, false}};
    GameObject* go = MakeTarget("aimable", {0, 0, 0}, {.aimRange = 4.0f});
    const Aimable* aimable = go->GetComponent<Aimable>();
    for (const Row& row : rows) {
        EXPECT_EQ(aimable->IsInRange(row.pos), row.inRange) << row.pos.x << "," << row.pos.y << "," << row.pos.z;
    }
    // Without a target point it aims at itself.
    EXPECT_EQ(aimable->TargetPoint(), go);
}

TEST_F(AimControllerTest, TargetBehindTurnsThePlayerAndIsTakenNextFrame) {
    Build();
    MakeTarget("behind", {0, 0, -3});
    holder.Activate();
    // Aiming behind is allowed by default, and the target would then be accepted without a turn.
    holder.aim->SetCanAimReverse(false);
    Frames();
    // The second frame sees the target, finds it straight behind (dot product -1), turns the
    // holder and refuses the target.
    EXPECT_EQ(holder.aim->AimTarget(), nullptr);
    EXPECT_TRUE(combat::testing::Near(holder.go->transform()->forward(), {0, 0, -1}));
    // The holder now faces the target, so the same test gives 1 and the target is kept.
    Step();
    ASSERT_NE(holder.aim->AimTarget(), nullptr);
    EXPECT_EQ(holder.aim->AimTarget()->name(), "behind");
    EXPECT_TRUE(holder.aim->IsTargetInSight());
}

TEST_F(AimControllerTest, InSightOnlyWithinTheWeaponAngle) {
    Build();
    weapon->angleLimitBetweenTarget = 10.0f;
    GameObject* target = MakeTarget("target", {0, 0, 3});
    holder.Activate();
    Frames();
    ASSERT_EQ(holder.aim->AimTarget(), target);
    struct Row {
        float yaw;
        bool inSight;
    };
    // The target is straight ahead at yaw 0, so the yaw is the angle to it and its sign does not
    // matter. No frame is stepped between rows because the sight test works from the current
    // transforms.
    for (const Row& row : {Row{0, true}, Row{9.5f, true}, Row{10.5f, false}, Row{-45, false}}) {
        holder.go->transform()->SetRotation(engine::Quaternion::Euler(0, row.yaw, 0));
        EXPECT_EQ(holder.aim->IsTargetInSight(), row.inSight) << row.yaw;
    }
}

TEST_F(AimControllerTest, RangedWeaponRaisesAimLayerAndDropsItWhenTargetLeaves) {
    Build(WeaponType::Ranged);
    GameObject* target = MakeTarget("target", {0, 0, 3});
    holder.Activate();
    Frames();
    EXPECT_EQ(holder.aim->CurrentAimLayerWeight(), 1.0f);
    // Once the target is lost, the same update that clears it also takes the weight from 1 back to
    // 0.
    target->transform()->SetPosition({0, 0, 30});
    Frames();
    EXPECT_EQ(holder.aim->AimTarget(), nullptr);
    EXPECT_EQ(holder.aim->CurrentAimLayerWeight(), 0.0f);
}

TEST_F(AimControllerTest, AimRigFollowsTargetPointOrFallback) {
    Build(WeaponType::Ranged, true);
    weapon->angleLimitBetweenTarget = 10.0f;
    // Added before activation and on a child object, since the controller searches its children
    // for the rig only once.
    auto* rig = GameObject::Create("Spine", holder.go->transform())->AddComponent<engine::AimRig>();
    GameObject* fake = GameObject::Create("FakeAim", holder.go->transform());
    GameObject* target = MakeTarget("target", {0, 0, 3});
    GameObject* point = GameObject::Create("point", target->transform());
    // A point separate from the target shows that the rig follows the point and not the target's
    // own transform.
    target->GetComponent<Aimable>()->targetPoint = point;
    holder.Activate();
    Frames();
    EXPECT_TRUE(rig->enabled());
    EXPECT_EQ(rig->target.get(), point->transform());

    // Turned away: the rig points at the fallback; without one it switches off.
    holder.aim->fakeAimIkTarget = fake->transform();
    // The angle becomes 90 degrees against a limit of 10. The target itself must stay chosen,
    // because the fallback is used only while there is one.
    holder.go->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Step();
    EXPECT_TRUE(rig->enabled());
    EXPECT_EQ(rig->target.get(), fake->transform());
    holder.aim->fakeAimIkTarget = nullptr;
    Step();
    EXPECT_FALSE(rig->enabled());
}

TEST_F(AimControllerTest, WeaponChangeSwitchesFullBodyIkAfterAimingOffAndOn) {
    Build();
    auto* ikWeapon = holder.AddWeapon<RecordingWeapon>(WeaponId::LaserGun, "IkWeapon");
    ikWeapon->useIk = true;
    ikWeapon->weaponType = WeaponType::Ranged;
    ikWeapon->canAttackWhileMoving = true;
    auto* body = GameObject::Create("Body", holder.go->transform())->AddComponent<engine::HandIkRig>();
    holder.Activate();
    Step();
    EXPECT_TRUE(body->enabled()) << "the pickaxe does not aim with the rig";
    // The weapon event is subscribed once for the controller's whole life, so switching off and on
    // must neither lose the handler nor need a new one.
    holder.aim->SetObjectActive(false);
    holder.aim->SetObjectActive(true);
    holder.controller->ChangeWeapon(WeaponId::LaserGun);
    // No frame has passed since the change, so the rig was switched by the event handler and not
    // by Update.
    EXPECT_FALSE(body->enabled());
    holder.controller->ChangeWeapon(WeaponId::Pickaxe);
    EXPECT_TRUE(body->enabled());
}

TEST_F(AimControllerTest, SwitchedOffClearsTargetAndChoosesNothing) {
    Build();
    MakeTarget("target", {0, 0, 3});
    holder.Activate();
    Frames();
    ASSERT_NE(holder.aim->AimTarget(), nullptr);
    holder.aim->SetObjectActive(false);
    // Cleared by the call itself, before any frame runs.
    EXPECT_EQ(holder.aim->AimTarget(), nullptr);
    EXPECT_FALSE(holder.aim->enabled());
    Frames();
    EXPECT_EQ(holder.aim->AimTarget(), nullptr);
    holder.aim->SetObjectActive(true);
    Frames();
    EXPECT_NE(holder.aim->AimTarget(), nullptr);
}

}  // namespace
