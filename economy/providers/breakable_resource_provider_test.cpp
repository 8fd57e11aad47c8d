/*
 * Mines providers with scripted hits and checks pickups, health, parts, colliders and events after
 * each hit or stretch of simulated time. A fixture first makes the save store, the resource store
 * and the pools, then builds trees that feed three counters: the global bus event, the provider's
 * own break event and its regrowth event. A second fixture adds an upgrade manager and armed
 * shooters, so that hits can be refused by weapon level. The last fixture needs no economy and
 * searches for standing places among box colliders. Tests that add a checker to a woken provider
 * must wake it again before hitting.
 */
#include "economy/providers/breakable_resource_provider.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/player/player.h"
#include "actors/weapons/weapon.h"
#include "actors/weapons/weapon_controller.h"
#include "economy/collectables/collectable.h"
#include "economy/providers/resource_provider_behaviours.h"
#include "economy/testing/economy_fixture.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "progression/testing/progression_fixture.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "progression/upgrades/upgradable_object.h"
#include "services/testing/fake_game_state.h"
#include "services/testing/fake_vendors.h"

namespace {

using Kind = Brindle::PoolManager::Pools::Types;

// A weapon that only carries its upgrade target.
class StillWeapon : public Weapon {
public:
    static void Describe(engine::Settings<StillWeapon>&) {}
    void Attack(engine::GameObject*, engine::Vector3, bool) override {}
    void StopAttack() override {}
};

// Stores and pools come first because the providers made later throw out pooled pickups of a
// stored resource type. The three counters start at zero for each test, since gtest builds a new
// fixture every time.
class BreakableResourceProviderTest : public economytest::EconomyTest {
protected:
    BreakableResourceProviderTest() {
        MakeSaveStore();
        MakeResourceStore();
        MakePools(24);
        Brindle::EventManager::Get<BreakableResourceProviderDestroyed>().AddListener(
            this, &BreakableResourceProviderTest::OnBusDestroyed);
    }
    // The event is reached through a static getter and can outlive the fixture, so the listener
    // must go here. Left in place, it would point at a destroyed object when a later test breaks a
    // provider.
    ~BreakableResourceProviderTest() override {
        Brindle::EventManager::Get<BreakableResourceProviderDestroyed>().RemoveListener(
            this, &BreakableResourceProviderTest::OnBusDestroyed);
    }

    void OnBusDestroyed(engine::Ref<BreakableResourceProvider>) { ++busDestroyed; }
    void OnDestroyed(BreakableResourceProvider*) { ++destroyed; }
    void OnRegenerated(BreakableResourceProvider*) { ++regenerated; }

    // A tree of Wood with `parts` visual pieces and a box collider.
    BreakableResourceProvider* MakeProvider(float strength, int amount, float regen, int parts = 0) {
        // Created inactive, so that strength, amount, behaviour and child parts are all in place
        // before SetActive wakes the provider. A part added after that would be missed by whatever
        // the provider works out on waking.
        engine::GameObject* go = engine::GameObject::Create("Tree", nullptr, false);
        go->AddComponent<engine::BoxCollider>();
        auto* spawn = go->AddComponent<ExplodeWithTweenResourceProviderSB>();
        auto* p = go->AddComponent<BreakableResourceProvider>();
        p->strength = strength;
        p->resourceAmount = amount;
        p->regenDuration = regen;
        p->resourceType = ResourceType::Wood;
        p->spawnBehaviour = spawn;
        for (int i = 0; i < parts; ++i)
            engine::GameObject::Create("Part", go->transform())->AddComponent<BreakableResourceProviderPart>();
        go->SetActive(true);
        // These listeners belong to this provider only, but they feed counters shared by the whole
        // test, so a test with two trees would add both together.
        p->Destroyed.Add(this, &BreakableResourceProviderTest::OnDestroyed);
        p->Regenerated.Add(this, &BreakableResourceProviderTest::OnRegenerated);
        return p;
    }

    // Without a source the hit belongs to nobody, which suits tests where the shooter does not
    // matter. Direction and position are fixed, as no test here checks them.
    static void Hit(BreakableResourceProvider* p, float damage, engine::GameObject* source = nullptr) {
        p->GetDamage(damage, source, {0, 0, 1}, {0, 1, 0});
    }

    int busDestroyed = 0;
    int destroyed = 0;
    int regenerated = 0;
};

// 100 strength over 20 pickups makes 5 damage per pickup. The first hit of 12 drops 2 and leaves 2
// on the counter; the second makes 14, so 2 more with 4 left; the third makes 16, so 3 with 1
// left.
TEST_F(BreakableResourceProviderTest, HitsDropPickupsInProportionAndTheBreakMakesUpTheRest) {
    auto* tree = MakeProvider(100.0f, 20, 0.0f);
    struct Row {
        int drops;
        float counter;
    };
    const std::vector<Row> rows = {{2, 2}, {2, 4}, {3, 1}, {2, 3}, {3, 0}, {2, 2}, {2, 4}, {3, 1}};
    int before = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        Hit(tree, 12.0f);
        SCOPED_TRACE(i);
        EXPECT_EQ(tree->SpawnedThisLife() - before, rows[i].drops);
        EXPECT_FLOAT_EQ(tree->DamageCounter(), rows[i].counter);
        before = tree->SpawnedThisLife();
    }
    // Eight hits deal 96 damage, worth 19 whole pickups with 1 left over. The last 4 health would
    // bring the counter to 5, and the breaking hit has to bring the total to exactly 20, although
    // 12 damage was dealt.
    EXPECT_EQ(before, 19);
    EXPECT_FLOAT_EQ(tree->Health(), 4.0f);
    EXPECT_FALSE(tree->IsDestroyed());

    Hit(tree, 12.0f);
    EXPECT_EQ(tree->SpawnedThisLife(), 20);
    EXPECT_TRUE(tree->IsDestroyed());
    EXPECT_EQ(tree->Health(), 0.0f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(busDestroyed, 1);
    // A broken tree must not block movement or shots while it is gone, so its collider is off as
    // soon as the breaking call returns.
    EXPECT_FALSE(tree->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(ActiveCopies(Kind::Wood), 20);

    // A broken provider takes no more damage and throws out nothing more.
    Hit(tree, 50.0f);
    EXPECT_EQ(tree->SpawnedThisLife(), 20);
    EXPECT_EQ(destroyed, 1);
}

// 3.7 damage pays for one pickup of 2.5 and leaves 1.2, of which the counter keeps 1. The fraction
// is dropped, so pickups paid by hits alone can fall behind the damage dealt.
TEST_F(BreakableResourceProviderTest, TheCounterKeepsOnlyWholeDamage) {
    auto* rock = MakeProvider(50.0f, 20, 0.0f);  // 2.5 per pickup
    Hit(rock, 3.7f);
    EXPECT_EQ(rock->SpawnedThisLife(), 1);
    EXPECT_FLOAT_EQ(rock->DamageCounter(), 1.0f);
}

// Fractions lost from the counter must not cost pickups in the end: whatever the sizes of the
// hits, one life yields resourceAmount. Strengths run from 30 to 98 and amounts from 7 to 11,
// which gives uneven damage per pickup.
TEST_F(BreakableResourceProviderTest, AnySplitOfDamageYieldsTheWholeAmountPerLife) {
    // A fixed seed repeats the same hits on each run, so a failure can be reproduced.
    engine::Random::InitState(7);
    for (int round = 0; round < 5; ++round) {
        auto* tree = MakeProvider(30.0f + 17.0f * round, 7 + round, 0.0f);
        int hits = 0;
        // The cap on hits ends the loop if the tree stops losing health; the check after it then
        // fails instead of the test hanging.
        while (!tree->IsDestroyed() && hits < 100000) {
            Hit(tree, engine::Random::Range(0.01f, 1.3f));
            ++hits;
            // Checked after every hit, because a total that overshoots in mid-life could not be
            // seen from the final count alone.
            ASSERT_LE(tree->SpawnedThisLife(), tree->resourceAmount);
        }
        SCOPED_TRACE(round);
        EXPECT_TRUE(tree->IsDestroyed());
        EXPECT_EQ(tree->SpawnedThisLife(), tree->resourceAmount);
        // The five rounds throw out 7 + 8 + 9 + 10 + 11 = 45 pickups, so the copies go back to
        // their pool before the next tree needs them.
        for (const auto& c : tree->LastSpawnedCollectables()) c->ResetAndDespawn();
    }
}

TEST_F(BreakableResourceProviderTest, ItRegrowsOnItsTimerWithTheLeftoverDamage) {
    auto* tree = MakeProvider(10.0f, 4, 2.0f);  // 2.5 per pickup
    Hit(tree, 3.9f);                             // one pickup, counter 1
    Hit(tree, 7.0f);                             // breaks
    ASSERT_TRUE(tree->IsDestroyed());
    EXPECT_EQ(tree->SpawnedThisLife(), 4);

    // The regeneration time is 2 seconds: at 1.9 the tree is still broken, at 2.1 it has its
    // health back and an empty list of pickups.
    RunSeconds(1.9f);
    EXPECT_TRUE(tree->IsDestroyed());
    RunSeconds(0.2f);
    EXPECT_FALSE(tree->IsDestroyed());
    EXPECT_EQ(tree->SpawnedThisLife(), 0);
    EXPECT_FLOAT_EQ(tree->Health(), 10.0f);
    // Growing back: hittable already, but no collider until the scale-in ends.
    EXPECT_LT(tree->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(tree->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(regenerated, 0);
    // The scale-in lasts kRegrowDuration, 0.75 seconds, so it ends about 2.75 seconds after the
    // break and is over at 2.9. Regenerated is raised only then, not when the health returns.
    RunSeconds(0.8f);
    EXPECT_TRUE(tree->GetComponent<engine::Collider>()->enabled());
    EXPECT_FLOAT_EQ(tree->transform()->localScale().x, 1.0f);
    EXPECT_EQ(regenerated, 1);

    // The counter survives the break and the regrowth. Hitting for 2.5 less what was carried
    // reaches the price of one pickup exactly; with the counter cleared the same hit would fall
    // short.
    const float carried = tree->DamageCounter();
    Hit(tree, 2.5f - carried);
    EXPECT_EQ(tree->SpawnedThisLife(), 1) << "leftover damage counts toward the first pickup of the next life";
}

// A regenDuration of 0 means no regrowth at all, not an instant one. The hit of 20 against 10
// health also shows that excess damage buys no extra pickups.
TEST_F(BreakableResourceProviderTest, WithoutRegenerationTimeItStaysBroken) {
    auto* tree = MakeProvider(10.0f, 2, 0.0f);
    Hit(tree, 20.0f);
    ASSERT_TRUE(tree->IsDestroyed());
    EXPECT_EQ(tree->SpawnedThisLife(), 2);
    RunSeconds(5.0f);
    EXPECT_TRUE(tree->IsDestroyed());
    EXPECT_EQ(regenerated, 0);
}

// Parts take damage in order, and what one cannot absorb passes to the next. The hit of 35 spends
// 10 on the rest of the first part and 25 on the second, which keeps 5 of its 30.
TEST_F(BreakableResourceProviderTest, PartsVanishOneAfterAnotherAndComeBackOnRegrowth) {
    auto* tree = MakeProvider(90.0f, 9, 1.0f, 3);  // 30 per part
    const auto& parts = tree->Parts();
    ASSERT_EQ(parts.size(), 3u);
    // A broken part is told by its local scale of 0. The parts' own scale is compared, so the
    // scale of the tree above them does not enter into it.
    auto scales = [&] {
        std::vector<float> out;
        for (const auto& p : parts) out.push_back(p->transform()->localScale().x);
        return out;
    };
    Hit(tree, 20.0f);
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 1}));
    EXPECT_FLOAT_EQ(parts[0]->Health(), 10.0f);
    Hit(tree, 35.0f);  // through the first part and most of the second
    EXPECT_EQ(scales(), (std::vector<float>{0, 1, 1}));
    EXPECT_FLOAT_EQ(parts[1]->Health(), 5.0f);
    Hit(tree, 100.0f);  // a hit larger than what is left breaks everything in one call
    EXPECT_EQ(scales(), (std::vector<float>{0, 0, 0}));
    EXPECT_TRUE(tree->IsDestroyed());

    // At 1.1 seconds the tree itself is still scaling in, yet its parts are already back at full
    // size and health.
    RunSeconds(1.1f);
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 1}));
    EXPECT_FLOAT_EQ(parts[2]->Health(), 30.0f);
}

TEST_F(BreakableResourceProviderTest, JumpedPickupsBecomeTakeableWhenTheyLand) {
    auto* tree = MakeProvider(10.0f, 2, 0.0f);
    Hit(tree, 10.0f);
    // This is a copy of the list, so the references stay usable whatever the provider does to its
    // own list afterwards.
    const auto spawned = tree->LastSpawnedCollectables();
    ASSERT_EQ(spawned.size(), 2u);
    for (const auto& c : spawned) EXPECT_FALSE(c->IsActive());
    // One goes back to its pool in mid-air: it must not wake up as another's pickup.
    spawned[0]->ResetAndDespawn();
    RunSeconds(0.8f);
    EXPECT_FALSE(spawned[0]->IsActive());
    EXPECT_TRUE(spawned[1]->IsActive());
    EXPECT_FLOAT_EQ(spawned[1]->transform()->position().y, 0.0f);
}

// Adds a weapon damage upgrade for the player's target. The manager is built inactive and filled
// before it is switched on, so that it wakes with the upgrade in its list.
class WeaponLevelDamageValidityCheckerTest : public BreakableResourceProviderTest {
protected:
    WeaponLevelDamageValidityCheckerTest() {
        upgrades = engine::GameObject::Create("Upgrades", nullptr, false)->AddComponent<GameUpgradesManager>();
        upgrades->allUpgrades.emplace_back(
            progression::testing::MakeUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::Player, {1, 2, 3}));
        upgrades->gameObject()->SetActive(true);
    }

    // An actor with a current weapon whose upgrade target is the player's.
    engine::GameObject* MakeShooter(bool player) {
        engine::GameObject* go = engine::GameObject::Create(player ? "Player" : "Citizen", nullptr, false);
        if (player) go->AddComponent<Player>();
        auto* weapons = go->AddComponent<WeaponController>();
        engine::GameObject* gun = engine::GameObject::Create("Gun", go->transform());
        auto* weapon = gun->AddComponent<StillWeapon>();
        // Both kinds of shooter carry a gun with the same upgrade target. The Player component is
        // the only difference that counts, so a citizen's hit is let through because of who shoots
        // and not because of the weapon.
        gun->AddComponent<UpgradableObject>()->upgradeId = UpgradeTargetId::Player;
        go->SetActive(true);
        weapons->SetCurrentWeapon(weapon);
        return go;
    }

    GameUpgradesManager* upgrades = nullptr;
};

TEST_F(WeaponLevelDamageValidityCheckerTest, ThePlayerNeedsTheWeaponLevelACitizenDoesNot) {
    auto* rock = MakeProvider(10.0f, 2, 0.0f);
    auto* checker = rock->gameObject()->AddComponent<WeaponLevelDamageValidityChecker>();
    checker->levelNeed = 2;
    rock->Awake();  // take the checker added after waking
    engine::GameObject* player = MakeShooter(true);
    engine::GameObject* citizen = MakeShooter(false);

    // 3.1 seconds is just over kWarningInterval, and the checker's last warning time starts at 0,
    // so the refused hit comes after the interval has passed.
    RunSeconds(3.1f);
    Hit(rock, 3.0f, player);
    EXPECT_FLOAT_EQ(rock->Health(), 10.0f) << "refused below the level";
    EXPECT_EQ(ActiveCopies(Kind::Wood), 0);
    Hit(rock, 3.0f, citizen);
    EXPECT_FLOAT_EQ(rock->Health(), 7.0f) << "citizens mine anything";

    // One raise is enough to meet levelNeed 2. Health goes from 10 to 7 by the citizen's hit and
    // to 4 by the player's, so the refused hit left no trace.
    upgrades->IncreaseUpgradeLevel(UpgradeTargetId::Player, UpgradeType::WeaponDamage);
    Hit(rock, 3.0f, player);
    EXPECT_FLOAT_EQ(rock->Health(), 4.0f) << "at the level needed the hit counts";
}

TEST_F(WeaponLevelDamageValidityCheckerTest, AWeaponWithoutADamageUpgradeIsNotRefused) {
    upgrades->allUpgrades.clear();
    // Waking the manager again makes it take in the emptied list. With no damage upgrade to
    // compare, even a levelNeed of 5 refuses nothing.
    upgrades->Awake();
    auto* rock = MakeProvider(10.0f, 2, 0.0f);
    rock->gameObject()->AddComponent<WeaponLevelDamageValidityChecker>()->levelNeed = 5;
    rock->Awake();
    Hit(rock, 3.0f, MakeShooter(true));
    EXPECT_FLOAT_EQ(rock->Health(), 7.0f);
}

TEST_F(BreakableResourceProviderTest, ThePlayersHitsVibrateAndTheTutorialArrowGoesAtTheBreak) {
    services::testing::FakeGameState state;
    vendor::testing::FakeVendors vendors;
    auto* tree = MakeProvider(10.0f, 2, 0.0f);
    tree->gameObject()->AddComponent<BreakableResourceProviderVibrationController>();
    engine::GameObject* arrow = engine::GameObject::Create("Arrow");
    auto* tutorial = tree->gameObject()->AddComponent<TutorialBreakableResourceProvider>();
    tutorial->tutorialArrow = arrow;
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->AddComponent<Player>();
    engine::GameObject* citizen = engine::GameObject::Create("Citizen");

    Hit(tree, 1.0f, citizen);
    EXPECT_TRUE(vendors.haptics.played.empty()) << "only the player feels it";
    Hit(tree, 1.0f, player);
    Hit(tree, 1.0f, player);
    EXPECT_EQ(vendors.haptics.played.size(), 2u);
    EXPECT_TRUE(arrow->activeSelf());
    // Three hits of 1 leave 7 health, so 10 from the citizen breaks the tree. The arrow goes
    // whoever deals the last blow, unlike the vibration, which depends on the player.
    Hit(tree, 10.0f, citizen);
    EXPECT_FALSE(arrow->activeSelf());
}

class BreakableResourceProviderAIGrindPositionFinderTest : public engine::testing::EngineTest {};

TEST_F(BreakableResourceProviderAIGrindPositionFinderTest, TakesTheFirstFreeSpotAroundTheProvider) {
    engine::GameObject* tree = engine::GameObject::Create("Tree");
    auto* finder = tree->AddComponent<BreakableResourceProviderAIGrindPositionFinder>();
    // A step of 20 degrees fits 18 times into the full circle of 360, so a different default angle
    // changes this count.
    ASSERT_EQ(finder->Iterations(), 18);
    auto block = [](engine::Vector3 at, float size, int layer) {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(layer);
        wall->transform()->SetPosition(at);
        wall->AddComponent<engine::BoxCollider>()->SetSize({size, 2, size});
        return wall;
    };

    finder->CheckForAvailableGrindPosition();
    ASSERT_TRUE(finder->IsGrindPosAvailable());
    // With nothing in the way the first spot tried is taken: dist, 1.2, straight ahead along z.
    EXPECT_NEAR(finder->AvailableGrindPos().z, 1.2f, 1e-4f);

    // Something in front on another layer does not block; on the blocking layer it does.
    engine::GameObject* other = block({0, 0, 1.2f}, 0.4f, 0);
    finder->CheckForAvailableGrindPosition();
    EXPECT_NEAR(finder->AvailableGrindPos().z, 1.2f, 1e-4f);
    other->SetLayer(BreakableResourceProviderAIGrindPositionFinder::kBlockingLayer);
    // The physics world gets a step to take in the changed layer before the next search.
    Step();
    finder->CheckForAvailableGrindPosition();
    ASSERT_TRUE(finder->IsGrindPosAvailable());
    // The spot ahead is now blocked, so the result must lie off to the side. One turn of 20
    // degrees already moves x by 1.2 * sin 20, about 0.41.
    EXPECT_GT(std::abs(finder->AvailableGrindPos().x), 0.1f);

    // A box 4 wide around the centre reaches 2 in each direction and so covers the whole circle of
    // radius 1.2.
    block({0, 0, 0}, 4.0f, BreakableResourceProviderAIGrindPositionFinder::kBlockingLayer);
    Step();
    finder->CheckForAvailableGrindPosition();
    EXPECT_FALSE(finder->IsGrindPosAvailable()) << "all 18 spots blocked";
}

}  // namespace

// The macro stands at global scope, where the name still resolves because members of an unnamed
// namespace are visible in the scope around it.
ENGINE_REGISTER_COMPONENT(StillWeapon);
