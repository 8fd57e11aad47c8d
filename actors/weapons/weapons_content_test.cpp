// The weapons as the content files build them: the swing, the beam and the pellets reach a target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "actors/combat/animator_event_transmitter.h"
#include "actors/combat/testing/combat_fixture.h"
#include "actors/weapons/laser_shotgun_weapon.h"
#include "actors/weapons/pickaxe_weapon.h"
#include "engine/animation/animator.h"
#include "engine/content/content_library.h"
#include "engine/content/content_root.h"
#include "engine/testing/source_content.h"

namespace {

namespace fs = std::filesystem;
using Brindle::PoolManager::Pools;
using combat::testing::DummyOf;
using combat::testing::FakeMovement;
using combat::testing::Holder;
using combat::testing::MakeHolder;
using combat::testing::MakeTarget;
using engine::GameObject;

// Builds actors from the real weapon templates and lets them fight dummy targets, so a wrong value
// or a broken reference in the content shows up as missing or wrong hits.
class WeaponsContentTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        engine::testing::UseSourceContent();
    }
    GameObject* Template(const std::string& path) {
        GameObject* t = engine::ContentLibrary::Current().LoadTemplate(path);
        // A failed load is reported with its path but does not end the test here, since a fatal
        // check cannot be used in a function that returns a value.
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    // A standing player-like holder whose body runs the player's animator, carrying `weapons`.
    Holder Build(const std::string& weapons, WeaponId initial) {
        Holder h = MakeHolder(4.0f);
        // For a weapon that cannot attack while moving, the weapon controller switches aiming on
        // only when a movement controller reports standing still.
        h.go->AddComponent<FakeMovement>();
        GameObject* body = GameObject::Create("Body", h.go->transform());
        auto* animator = body->AddComponent<engine::Animator>();
        animator->SetController(
            engine::ContentLibrary::Current().LoadAsset<engine::AnimatorController>("data/player/player_animator.json"));
        body->AddComponent<AnimatorEventTransmitter>();
        GameObject* set = engine::Instantiate(Template(weapons), h.go->transform());
        // Set before the holder is activated, because Awake collects the weapons below this
        // transform and Start activates the initial one.
        h.controller->weaponsHolder = set->transform();
        h.controller->initialWeapon = initial;
        return h;
    }
};

TEST_F(WeaponsContentTest, PlayerStartsWithThePickaxeWhoseSwingHitsOncePerSwing) {
    Holder h = Build("templates/weapons/player_weapons.json", WeaponId::Pickaxe);
    // A deposit stands on the ground and reaches above the swing's height.
    GameObject* rock = MakeTarget("rock", {0, 0, 1.8f}, {.radius = 1.1f, .aimRange = 3.0f});
    h.Activate();
    Step();
    ASSERT_NE(h.controller->CurrentWeapon(), nullptr);
    EXPECT_EQ(h.controller->CurrentWeapon()->WeaponId(), WeaponId::Pickaxe);
    // 2.5 s hold about three swings of 0.8 s (2.5 / 0.8 = 3.1). The bounds of 2 and 4 leave room
    // for the start and the cut-off end, but not for several hits per swing.
    RunSeconds(2.5f);
    const auto& hits = DummyOf(rock)->hits;
    // The swing loops every 0.8 s.
    EXPECT_GE(hits.size(), 2u);
    EXPECT_LE(hits.size(), 4u);
    for (const auto& hit : hits) {
        EXPECT_FLOAT_EQ(hit.amount, h.controller->CurrentWeapon()->Damage());
        // The source is the actor itself, not the weapon's object.
        EXPECT_EQ(hit.source, h.go);
    }
    EXPECT_FALSE(DummyOf(rock)->shakes.empty());

    // The laser from the same set drains about its damage per second.
    h.controller->ChangeWeapon(WeaponId::LaserGun);
    // The pickaxe has already hurt the same rock, so only the difference belongs to the laser.
    const float before = DummyOf(rock)->TotalDamage();
    RunSeconds(1.0f);
    // Over one second the damage per second equals the total; the tolerance of 1 allows for frames
    // lost while the beam starts.
    EXPECT_NEAR(DummyOf(rock)->TotalDamage() - before, h.controller->CurrentWeapon()->Damage(), 1.0f);
}

TEST_F(WeaponsContentTest, ShotgunPelletsFlyFromTheirPoolAndStrike) {
    // The pools for pellets and impacts are set up before the holder is activated, so they exist
    // by the first shot.
    combat::testing::MakePools({{Pools::Types::LaserShotgunBullet, Template("templates/weapons/laser_pellet.json")},
                                {Pools::Types::ShotgunBulletImpactParticle, Template("templates/weapons/pellet_impact.json")}},
                               10);
    Holder h = Build("templates/weapons/laser_shotgun.json", WeaponId::LaserGun);
    GameObject* enemy = MakeTarget("enemy", {0, 0, 3.5f}, {.radius = 0.8f, .aimRange = 4.0f});
    h.Activate();
    RunSeconds(2.5f);
    // The shotgun is asked for by the LaserGun id, so the id alone does not prove which class the
    // template built; the cast does.
    const auto* shotgun = dynamic_cast<LaserShotgunWeapon*>(h.controller->CurrentWeapon());
    ASSERT_NE(shotgun, nullptr);
    // Damage counts per pellet, so one shot can bring several hits.
    EXPECT_GE(DummyOf(enemy)->hits.size(), 3u);
    EXPECT_FALSE(DummyOf(enemy)->knockbacks.empty());
}

}  // namespace
