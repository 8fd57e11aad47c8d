/*
 * Checks the pickaxe's sweep geometry, its once-per-swing rule, golden damage and upgrades. The
 * tests play the animation's part: they place the hand at a heading, send "AttackStarted" or
 * "AttackCompleted" through the relay and call FixedUpdate themselves, so the angle of each step
 * is exact. Targets and settings are prepared first, then Start activates the holder and fetches
 * the relay, which BeginSwing needs. Results are the hits recorded by dummy targets, along with
 * the trail's state and the animator's flag.
 */
#include "actors/weapons/pickaxe_weapon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "actors/combat/animator_event_transmitter.h"
#include "actors/combat/testing/combat_fixture.h"
#include "actors/weapons/hit_behaviours/weapon_hit_behaviour.h"
#include "engine/animation/animator.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "progression/testing/progression_fixture.h"
#include "progression/upgrades/upgradable_object.h"

namespace {

using combat::testing::DummyOf;
using combat::testing::Holder;
using combat::testing::kTargetMask;
using combat::testing::MakeHolder;
using combat::testing::MakeTarget;
using combat::testing::TargetOptions;
using engine::GameObject;
using engine::Vector3;

// A point `distance` away at `heading` degrees (from +z towards +x), at chest height.
Vector3 At(float heading, float distance) {
    const float a = heading * engine::Mathf::Deg2Rad;
    // The height of 1 matches the rays' origin, one unit above the holder. Heading 90 at distance
    // 3 gives (3, 1, 0).
    return {distance * std::sin(a), 1.0f, distance * std::cos(a)};
}

// Provides an inactive holder with a pickaxe of damage 3 and range 5, and helpers that move its
// hand. Targets, upgrades and changes of weapon id belong before Start.
class PickaxeWeaponTest : public progression::testing::ProgressionTest {
protected:
    void SetUp() override {
        holder = MakeHolder();
        // Keeps target finding out of the way so that the tests alone drive the swing.
        holder.fov->activateOnAwake = false;
        animator = combat::testing::AddBodyAnimator(holder.go->transform());
        pickaxe = holder.AddWeapon<PickaxeWeapon>(WeaponId::Pickaxe, "Pickaxe");
        pickaxe->damage = 3.0f;
        pickaxe->range = 5.0f;
        // Without this layer in the mask, neither the rays nor the overlap check would find the
        // targets.
        pickaxe->weaponHitLayerMask = kTargetMask;
        // ApplyDamage does nothing by itself; this behaviour delivers the recorded hits and the
        // next one the shakes.
        pickaxe->gameObject()->AddComponent<GiveDamageWeaponHitBehaviour>();
        pickaxe->gameObject()->AddComponent<ShakeWeaponHitBehaviour>();
        trail = pickaxe->gameObject()->AddComponent<engine::TrailRenderer>();
        pickaxe->slashTrail = trail;
        holder.controller->initialWeapon = WeaponId::Pickaxe;
    }
    void Start() {
        holder.Activate();
        Step();
        // The relay stays null until here, so no event can be sent before Start.
        relay = animator->GetComponent<AnimatorEventTransmitter>();
    }
    // The hand holding the pickaxe, one unit from the holder at `heading`.
    void Hand(float heading) { holder.weapons->SetLocalPosition(At(heading, 1.0f) - Vector3(0, 1, 0)); }
    // One physics step of the swing with the hand moved to `heading`.
    void SwingTo(float heading) {
        Hand(heading);
        // Called directly, with no time passing, so one call is exactly one step of the sweep.
        pickaxe->FixedUpdate();
    }
    void BeginSwing(float heading) {
        // The hand is placed before the event because "AttackStarted" records its direction as the
        // start of the arc.
        Hand(heading);
        relay->AnimationEvent("AttackStarted");
    }
    size_t Hits(GameObject* go) { return DummyOf(go)->hits.size(); }

    Holder holder;
    engine::Animator* animator = nullptr;
    AnimatorEventTransmitter* relay = nullptr;
    PickaxeWeapon* pickaxe = nullptr;
    engine::TrailRenderer* trail = nullptr;
};

TEST_F(PickaxeWeaponTest, SweepHitsWhatLiesInTheArcAndNothingElse) {
    // At distance 3 a radius of 0.1 spans about 1.9 degrees to each side, so a target is met only
    // by a ray that passes close to its heading.
    const TargetOptions small{.radius = 0.1f};
    struct Spot {
        const char* name;
        float heading;
        bool hit;
    };
    // One step from 40 to 0 degrees: rays at 40, 36, ..., 4.
    const Spot spots[] = {{"at40", 40, true}, {"at20", 20, true}, {"at4", 4, true},    {"at60", 60, false},
                          {"at-10", -10, false}, {"behind", 200, false}, {"far", 20.5f, false}};
    std::vector<GameObject*> targets;
    // The one at distance 7 would lie in the path of the 20 degree ray, 0.5 degrees off its
    // centre; only the range of 5 keeps it from being hit.
    for (const Spot& s : spots) targets.push_back(MakeTarget(s.name, At(s.heading, std::string(s.name) == "far" ? 7 : 3), small));
    // Scenery in front of a target does not shield it.
    MakeTarget("rock", At(20, 1.5f), {.radius = 0.2f, .damagable = false, .aimRange = -1.0f});
    Start();
    BeginSwing(40);
    EXPECT_TRUE(pickaxe->HitScanActive());
    EXPECT_TRUE(trail->enabled());
    EXPECT_TRUE(trail->emitting);
    // A single step of 40 degrees casts ten rays, 4 degrees apart.
    SwingTo(0);
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(Hits(targets[i]), spots[i].hit ? 1u : 0u) << spots[i].name;
    }
    // This is the target at 20 degrees, the one standing behind the rock.
    const auto& hit = DummyOf(targets[1])->hits[0];
    EXPECT_FLOAT_EQ(hit.amount, 3.0f);
    EXPECT_EQ(hit.source, holder.go);
    EXPECT_TRUE(combat::testing::Near(hit.position, At(20, 3))) << "at the aim point of the target";
    EXPECT_EQ(DummyOf(targets[1])->shakes.size(), 1u);
}

TEST_F(PickaxeWeaponTest, SmallStepsAddUpBeforeRaysAreCast) {
    // About 1.9 degrees wide to each side, it is reached by the first rays of a sweep from 40.
    GameObject* target = MakeTarget("target", At(39, 3), {.radius = 0.1f});
    Start();
    BeginSwing(40);
    SwingTo(37);
    EXPECT_EQ(Hits(target), 0u) << "3 degrees: nothing cast";
    // The angle is still measured from 40, because the step to 37 cast nothing and left the last
    // direction alone.
    SwingTo(34);
    EXPECT_EQ(Hits(target), 1u) << "6 degrees since the last cast: rays from 40 down to 34.6";
    // A hand on the holder's own axis gives no direction: no sweep.
    holder.weapons->SetLocalPosition({0, 0, 0});
    // The zero direction makes FixedUpdate return before it computes an angle.
    pickaxe->FixedUpdate();
    EXPECT_EQ(Hits(target), 1u);
}

TEST_F(PickaxeWeaponTest, OneHitPerSwingAndNoneOutsideTheScan) {
    // A radius of 1 at distance 3 covers about 19.5 degrees to each side, headings 0.5 to 39.5, so
    // rays from all three steps below cross it.
    GameObject* big = MakeTarget("big", At(20, 3), {.radius = 1.0f});
    Start();
    BeginSwing(40);
    SwingTo(30);
    SwingTo(20);
    SwingTo(0);
    EXPECT_EQ(Hits(big), 1u) << "crossed by many rays of one swing";
    relay->AnimationEvent("AttackCompleted");
    EXPECT_FALSE(pickaxe->HitScanActive());
    EXPECT_FALSE(trail->emitting);
    SwingTo(40);
    // The same arc that hit before, now with the scan closed.
    SwingTo(0);
    EXPECT_EQ(Hits(big), 1u) << "no scan between swings";
    BeginSwing(40);
    SwingTo(0);
    EXPECT_EQ(Hits(big), 2u) << "a new swing hits again";
    // Losing the target mid-swing ends the scan.
    BeginSwing(40);
    // No "AttackCompleted" is sent: StopAttack has to close the scan by itself.
    pickaxe->StopAttack();
    SwingTo(0);
    EXPECT_EQ(Hits(big), 2u);
    EXPECT_FALSE(animator->GetBool("meleeAttack"));
    pickaxe->Attack(big, Vector3::zero(), false);
    EXPECT_TRUE(animator->GetBool("meleeAttack"));
}

// Walked right into a rock, the holder's rays start inside it and cannot meet it; the swing still
// hits what the holder stands in, once, and not the holder itself.
TEST_F(PickaxeWeaponTest, AHolderPressedIntoATargetStillHitsItOncePerSwing) {
    // The centre is 0.3 from the rays' origin and the radius 0.6, so the origin lies inside and
    // only the overlap check can find it.
    GameObject* rock = MakeTarget("rock", At(20, 0.3f), {.radius = 0.6f});
    GameObject* own = MakeTarget("own", At(0, 0.0f), {.radius = 0.3f});
    // Being a child of the holder is what exempts this collider, although the origin lies at its
    // centre.
    own->transform()->SetParent(holder.go->transform());
    Start();
    BeginSwing(40);
    SwingTo(30);
    // The overlap check runs again with this cast; the list of colliders already hit prevents a
    // second hit.
    SwingTo(20);
    SwingTo(0);
    EXPECT_EQ(Hits(rock), 1u) << "one hit for the swing, however many steps it cast";
    EXPECT_EQ(Hits(own), 0u) << "the holder's own collider is not a target";
    relay->AnimationEvent("AttackCompleted");
    SwingTo(40);
    EXPECT_EQ(Hits(rock), 1u) << "nothing between swings";
    BeginSwing(40);
    SwingTo(0);
    EXPECT_EQ(Hits(rock), 2u);
}

TEST_F(PickaxeWeaponTest, GoldenPickaxeDamageByLevelCounter) {
    struct Row {
        int level;
        float damage;
    };
    // Counters 0, 1 and 5 have no figure of their own and return the 7 passed in.
    for (const Row& row : {Row{1, 7}, Row{2, 12}, Row{3, 20}, Row{4, 32}, Row{5, 7}, Row{0, 7}}) {
        EXPECT_EQ(PickaxeWeapon::GoldenPickaxeDamage(row.level, 7.0f), row.damage) << row.level;
    }
    // Without a level order (the first planet) the golden pickaxe deals its own damage.
    pickaxe->weaponId = WeaponId::GoldenPickaxe;
    // The controller picks its first weapon by id, so this has to follow the changed weaponId.
    holder.controller->initialWeapon = WeaponId::GoldenPickaxe;
    GameObject* target = MakeTarget("target", At(0, 2));
    Start();
    // Calls the damage step directly, so no swing or scan is needed.
    pickaxe->ApplyDamage(target);
    ASSERT_EQ(Hits(target), 1u);
    EXPECT_FLOAT_EQ(DummyOf(target)->hits[0].amount, 3.0f);
}

TEST_F(PickaxeWeaponTest, DamageUpgradeSetsDamageAndTrailColourClampedToTheTable) {
    using progression::testing::MakeUpgrade;
    // The values are indexed by level: the starting level 1 gives 5, level 4 gives 14.
    auto upgrade = MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe, {0, 5, 8, 11, 14});
    GameUpgradesManager* manager = MakeUpgradesManager({upgrade});
    // Added before Start because the pickaxe looks this component up in Awake and keeps the
    // result.
    auto* upgradable = pickaxe->gameObject()->AddComponent<UpgradableObject>();
    upgradable->upgradeId = UpgradeTargetId::Pickaxe;
    upgradable->upgradeTypes = {UpgradeType::WeaponDamage};
    auto table = std::make_shared<LevelUpgradeColorsData>();
    const engine::Color c0{0, 0, 0, 1}, c1{1, 0, 0, 1}, c2{0, 1, 0, 1}, c3{0, 0, 1, 1};
    // Entry 1 yields c1, entry 2 has a single colour and is passed over, and entry 3 yields c2.
    // Level 4 is clamped to entry 3. Seeing c0 or c3 on the trail would mean that the wrong slot
    // was read.
    table->upgradeColorsByLevel = {{{c0, c0}}, {{c0, c1}}, {{c3}}, {{c0, c2}}};
    pickaxe->upgradeColors = engine::AssetRef<LevelUpgradeColorsData>(table, "data/weapons/pickaxe_colors.json");
    Start();
    const int start = manager->GetUpgradeLevel(UpgradeTargetId::Pickaxe, UpgradeType::WeaponDamage);
    ASSERT_EQ(start, 1);
    EXPECT_FLOAT_EQ(pickaxe->damage, 5.0f);
    EXPECT_EQ(trail->startColor, c1);
    struct Row {
        float damage;
        engine::Color color;
        const char* what;
    };
    const Row rows[] = {{8, c1, "level 2: an entry short of colours keeps the colour"},
                        {11, c2, "level 3"},
                        {14, c2, "level 4: past the table, its last entry"}};
    // The rows depend on their order, since each raises the level by one from the row before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        manager->IncreaseUpgradeLevel(UpgradeTargetId::Pickaxe, UpgradeType::WeaponDamage);
        // Sent after the level has gone up, because the pickaxe reads the current value when the
        // upgrade is announced.
        Brindle::EventManager::Get<UpgradeApplied>().Execute(UpgradeTargetId::Pickaxe, upgrade);
        EXPECT_FLOAT_EQ(pickaxe->damage, row.damage);
        EXPECT_EQ(trail->startColor, row.color);
        EXPECT_EQ(trail->endColor, row.color);
    }
}

}  // namespace
