/*
 * Checks the laser gun on a holder with a weapon controller, mostly by stepping frames and reading
 * the hits that dummy targets record, the line's end points and the impact object. SetUp only
 * prepares the parts; each test adds its targets and upgrades and then activates the holder
 * itself. Power-up and upgrade changes are sent over the event bus, and one test calls Attack
 * directly to control the order of targets.
 */
#include "actors/weapons/laser_gun_weapon.h"

#include <gtest/gtest.h>

#include "actors/aiming/aim_controller.h"
#include "actors/combat/field_of_view.h"
#include "actors/combat/testing/combat_fixture.h"
#include "actors/weapons/weapon_controller.h"
#include "engine/render/line_renderer.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "progression/powerups/power_up.h"
#include "progression/testing/progression_fixture.h"
#include "progression/upgrades/upgradable_object.h"

namespace {

using combat::testing::DummyOf;
using combat::testing::Holder;
using combat::testing::kTargetMask;
using combat::testing::MakeHolder;
using combat::testing::MakeTarget;
using combat::testing::Near;
using engine::GameObject;
using engine::Vector3;

constexpr int kBlockerLayer = 9;

class LaserGunWeaponTest : public progression::testing::ProgressionTest {
protected:
    void SetUp() override {
        holder = MakeHolder();
        laser = holder.AddWeapon<LaserGunWeapon>(WeaponId::LaserGun, "Laser");
        laser->weaponType = WeaponType::Ranged;
        laser->canAttackWhileMoving = true;
        laser->damage = 10.0f;
        laser->range = 20.0f;
        // The layer number becomes a mask bit, 1 << 9 = 512, so the ray stops on blockers as well
        // as on targets.
        laser->weaponHitLayerMask = kTargetMask | (1 << kBlockerLayer);
        GameObject* muzzle = GameObject::Create("Muzzle", laser->transform());
        // The muzzle is half a unit ahead of the weapon, which is why the expected beams start at
        // z 0.5.
        muzzle->transform()->SetLocalPosition({0, 0, 0.5f});
        laser->shootingPoint = muzzle->transform();
        line = laser->gameObject()->AddComponent<engine::LineRenderer>();
        laser->laserRenderer = line;
        impact = GameObject::Create("Impact", laser->transform());
        laser->laserBeamHit = impact;
        holder.controller->initialWeapon = WeaponId::LaserGun;
    }
    // Sends the event with a throwaway power-up that is destroyed straight after. The listeners
    // run inside Execute, so they still see a live object.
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
    LaserGunWeapon* laser = nullptr;
    engine::LineRenderer* line = nullptr;
    GameObject* impact = nullptr;
};

TEST_F(LaserGunWeaponTest, DrainsDamagePerSecondFrameByFrame) {
    GameObject* target = MakeTarget("target", {0, 0, 5});
    holder.Activate();
    // Lets the holder wake and begin firing, so the counted frames below each hold an attack.
    Step(2);
    struct Row {
        const char* what;
        bool powerUp;
        float perFrame;
    };
    // Damage 10 at 60 frames per second gives 10 / 60 ≈ 0.167 a frame. With the factor 30 it is
    // 310 / 60 ≈ 5.167, written here as 31 times the plain value.
    const Row rows[] = {{"plain", false, 10.0f / 60.0f}, {"laser power: the factor taken as it stands", true, 31 * 10.0f / 60.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PowerUpEvent(PowerUpID::LaserPower, row.powerUp);
        // Drops the hits of the warm-up and of the row before, so six steps must give exactly six.
        DummyOf(target)->hits.clear();
        Step(6);
        ASSERT_EQ(DummyOf(target)->hits.size(), 6u);
        for (const auto& hit : DummyOf(target)->hits) {
            EXPECT_NEAR(hit.amount, row.perFrame, 1e-4f);
            EXPECT_EQ(hit.source, holder.go);
            EXPECT_TRUE(Near(hit.direction, {0, 0, 1}));
        }
    }
    EXPECT_TRUE(line->enabled());
    EXPECT_TRUE(impact->activeSelf());
    EXPECT_TRUE(Near(line->GetPosition(0), {0, 0, 0.5f}));
    // The target is centred at z 5 and its surface lies half a unit nearer.
    EXPECT_TRUE(Near(line->GetPosition(1), {0, 0, 4.5f})) << "the beam ends on the target's surface";
    EXPECT_TRUE(Near(impact->transform()->position(), {0, 0, 4.5f}));
}

TEST_F(LaserGunWeaponTest, BlockedBeamEndsOnTheBlockerWhileTheTargetStillTakesDamage) {
    GameObject* target = MakeTarget("target", {0, 0, 6});
    // The wall takes no damage and, with a negative aimRange, has no aimable, so it serves purely
    // as an obstacle. Its near surface is at 3 - 0.5 = 2.5.
    MakeTarget("wall", {0, 0, 3}, {.damagable = false, .aimRange = -1.0f, .layer = kBlockerLayer});
    holder.Activate();
    Step(3);
    EXPECT_GT(DummyOf(target)->TotalDamage(), 0.0f);
    EXPECT_TRUE(Near(line->GetPosition(1), {0, 0, 2.5f}));
    // The hit position is where the ray ended, on the wall, although the damage went to the target
    // behind it.
    EXPECT_TRUE(Near(DummyOf(target)->hits.back().position, {0, 0, 2.5f}));
}

TEST_F(LaserGunWeaponTest, RangeComesFromTheLastAimableAndMissesDrawNoBeam) {
    // Shot at directly: the aim controller would drop targets out of their own range.
    GameObject* aimable = MakeTarget("aimable", {0, 0, 5}, {.aimRange = 3.0f});
    GameObject* bare = MakeTarget("bare", {0, 0, 8}, {.aimRange = -1.0f});
    // With the field of view off the controller finds no target, so the direct calls below are the
    // only attacks.
    holder.fov->SetActive(false);
    holder.Activate();
    Step();
    laser->Attack(aimable, Vector3::zero(), true);
    EXPECT_EQ(laser->range, 3.0f);
    // The ray of 3 units from the muzzle falls short of the target 4.5 away: no impact, a zero-length beam,
    // yet the damage is dealt at the point aimed at.
    EXPECT_FALSE(impact->activeSelf());
    EXPECT_TRUE(Near(line->GetPosition(1), line->GetPosition(0)));
    ASSERT_EQ(DummyOf(aimable)->hits.size(), 1u);
    EXPECT_TRUE(Near(DummyOf(aimable)->hits[0].position, {0, 0, 5}));
    laser->Attack(bare, Vector3::zero(), false);
    // The first attack cut the range from 20 to 3, and this target offers none of its own to
    // replace it.
    EXPECT_EQ(laser->range, 3.0f) << "a target without an aimable keeps the range";
    laser->range = 20.0f;
    // Moved aside because at z 5 it would stop the beam on its way to the target at z 8. With the
    // range back at 20 the ray then reaches that target's surface at 8 - 0.5 = 7.5.
    aimable->transform()->SetPosition({20, 0, 0});
    laser->Attack(bare, Vector3::zero(), false);
    EXPECT_TRUE(Near(line->GetPosition(1), {0, 0, 7.5f})) << "aimed at its own position";
}

TEST_F(LaserGunWeaponTest, StopAndEnableHideTheBeam) {
    GameObject* target = MakeTarget("target", {0, 0, 5});
    holder.Activate();
    Step(2);
    ASSERT_TRUE(line->enabled());
    // Far out of reach, so the controller ends the attack and the visuals go off through
    // StopAttack.
    target->transform()->SetPosition({0, 0, 40});
    Step(2);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(impact->activeSelf());
    // Switched on by hand to show that enabling the weapon hides them. No frame is stepped
    // afterwards, so no other code gets the chance to do it.
    line->SetEnabled(true);
    impact->SetActive(true);
    laser->gameObject()->SetActive(false);
    laser->gameObject()->SetActive(true);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(impact->activeSelf());
}

TEST_F(LaserGunWeaponTest, PowerUpEndMissedWhilePutAwayDoesNotLeaveTheBonus) {
    holder.Activate();
    Step();
    PowerUpEvent(PowerUpID::LaserPower, true);
    ASSERT_TRUE(laser->LaserPowerActive());
    EXPECT_FLOAT_EQ(laser->GetDamage(), 310.0f);
    PowerUpEvent(PowerUpID::GoldenPickaxe, false);
    EXPECT_TRUE(laser->LaserPowerActive()) << "other ids are ignored";
    laser->gameObject()->SetActive(false);
    // Sent while the laser is disabled and not listening, so the flag can only be put right by the
    // fresh reading in OnEnable. The checks follow without a step, which ties the result to that
    // method.
    PowerUpEvent(PowerUpID::LaserPower, false);
    laser->gameObject()->SetActive(true);
    EXPECT_FALSE(laser->LaserPowerActive());
    EXPECT_FLOAT_EQ(laser->GetDamage(), 10.0f);
}

TEST_F(LaserGunWeaponTest, DamageUpgradeReplacesDamageOnlyAboveZero) {
    auto upgrade = progression::testing::MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::LaserGun, {0, 0, 25});
    GameUpgradesManager* manager = MakeUpgradesManager({upgrade});
    // Added before the holder is activated, so the laser's Awake finds it.
    auto* upgradable = laser->gameObject()->AddComponent<UpgradableObject>();
    upgradable->upgradeId = UpgradeTargetId::LaserGun;
    upgradable->upgradeTypes = {UpgradeType::WeaponDamage};
    holder.Activate();
    Step();
    EXPECT_FLOAT_EQ(laser->damage, 10.0f) << "a value of 0 keeps the damage set on the weapon";
    // The level goes up first, from a value of 0 to one of 25, and the event then makes the laser
    // read it.
    manager->IncreaseUpgradeLevel(UpgradeTargetId::LaserGun, UpgradeType::WeaponDamage);
    Brindle::EventManager::Get<UpgradeApplied>().Execute(UpgradeTargetId::LaserGun, upgrade);
    EXPECT_FLOAT_EQ(laser->damage, 25.0f);
    // Put away, the laser does not hear the upgrade.
    laser->damage = 10.0f;
    laser->gameObject()->SetActive(false);
    Brindle::EventManager::Get<UpgradeApplied>().Execute(UpgradeTargetId::LaserGun, upgrade);
    EXPECT_FLOAT_EQ(laser->damage, 10.0f);
}

}  // namespace
