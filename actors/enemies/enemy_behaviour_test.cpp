/*
 * Drives one enemy at a time through idling, wandering, pursuit, attack and knockback, and checks
 * the state or motion that follows. A test calls MakeWorld first, because it builds the pools,
 * dome and player that SpawnEnemy relies on. After that, time moves on through Frames, RunSeconds
 * or StepUntil, so a state change can be pinned to a frame. StateOf reads the current state's id,
 * and animation events are fired by hand through Relay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actors/enemies/testing/enemy_rig.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/testing/scripted_random.h"
#include "framework/statemachine/state_controller.h"

namespace {

using engine::Vector3;
using enemy_testing::EnemyKind;

class EnemyBehaviourTest : public enemy_testing::EnemyTest {
protected:
    // The player placed at `at` (the enemy stands at the origin).
    void PutPlayer(Vector3 at) { player->transform()->SetPosition(at); }
    void Frames(int n = 1) { Step(n, 0.02f); }
    // The pointer is borrowed from the state machine, so it is good only while the enemy's machine
    // keeps that state. The cast gives null if "Wander" names a state of another type.
    WanderEnemyState* Wander(Enemy* enemy) {
        auto* machine = enemy->GetComponent<Brindle::StateMachine::StateController>();
        return dynamic_cast<WanderEnemyState*>(machine->GetStateByID("Wander").get());
    }
};

TEST_F(EnemyBehaviourTest, FromIdleTheFirstMatchingWayDecides) {
    // Detect 6, bite 2. The dome has radius 20 around the origin; the player counts as inside it
    // closer than 18.
    struct Case {
        const char* name;
        Vector3 player;
        bool dead;
        const char* expected;
    };
    // Distance 10 is beyond sight (6), and 4 lies between reach (2) and sight. At 1.5 both pursuit
    // and attack would match, so that row shows that attack wins.
    const Case cases[] = {
        {"far", {0, 0, 10}, false, "Wander"},
        {"within sight", {0, 0, 4}, false, "PursuePlayer"},
        {"within reach", {0, 0, 1.5f}, false, "Attack"},
        {"within reach but dead", {0, 0, 1.5f}, true, "Wander"},
    };
    MakeWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutPlayer(c.player);
        // The dead row has to stay last: nothing in the loop gives the player its health back.
        if (c.dead) health->GetDamage(1000.0f, nullptr, {0, 0, 1}, {});
        Enemy* enemy = SpawnEnemy({0, 0, 0});
        EXPECT_EQ(StateOf(enemy), "Idle");
        Frames(1);
        EXPECT_EQ(StateOf(enemy), c.expected);
        // Goes back to the pool so that the next row's spawn starts from Idle again.
        enemy->ResetAndDespawn();
    }
}

TEST_F(EnemyBehaviourTest, APlayerOutsideTheDomeIsLeftAloneUntilBackInside) {
    MakeWorld({EnemyKind{}}, {0, 0, 19});
    // The gap to the player is 19 - 17.5 = 1.5, within the reach of 2, so only the dome rule can
    // hold the attack back.
    Enemy* enemy = SpawnEnemy({0, 0, 17.5f});
    Frames(3);
    // Within reach, but 19 from the centre is outside the dome's hunting zone.
    EXPECT_EQ(StateOf(enemy), "Wander");
    // 16 is under the limit of 18 and again 1.5 from where the enemy was spawned.
    PutPlayer({0, 0, 16});
    Frames(2);
    EXPECT_EQ(StateOf(enemy), "Attack");
}

TEST_F(EnemyBehaviourTest, AReachLongerThanSightAttacksWithoutPursuit) {
    EnemyKind kind;
    kind.detectRange = 2.0f;
    kind.attackRange = 5.0f;
    // The player at 4 is beyond the sight of 2 but within the reach of 5, so reach has to count
    // without sight.
    MakeWorld({kind}, {0, 0, 4});
    Enemy* enemy = SpawnEnemy({0, 0, 0});
    Frames(1);
    EXPECT_EQ(StateOf(enemy), "Attack");
}

TEST_F(EnemyBehaviourTest, PursuitEndsInIdleWhenThePlayerGetsAway) {
    MakeWorld({EnemyKind{}}, {0, 0, 5});
    Enemy* enemy = SpawnEnemy({0, 0, 0});
    Frames(2);
    ASSERT_EQ(StateOf(enemy), "PursuePlayer");
    EXPECT_TRUE(Movement(enemy)->IsMoving());
    // 15 from the centre is still inside the hunting zone of 18, so it is the lost sight, not the
    // dome, that ends the pursuit.
    PutPlayer({0, 0, -15});
    Frames(1);
    // Through Idle on to Wander on the next frame.
    Frames(1);
    EXPECT_NE(StateOf(enemy), "PursuePlayer");
}

TEST_F(EnemyBehaviourTest, TheBiteHurtsOnlyWithinReachAndTheAttackEndsOnItsCompletion) {
    MakeWorld({EnemyKind{}}, {0, 0, 1.5f});
    Enemy* enemy = SpawnEnemy({0, 0, 0});
    Frames(2);
    ASSERT_EQ(StateOf(enemy), "Attack");
    // The event stands in for the moment of the animation at which the bite lands: 100 - 15 = 85.
    Relay(enemy)->AnimationEvent("Attack");
    EXPECT_FLOAT_EQ(health->Health(), 85.0f);

    // 4 is out of reach but within sight: the second bite must miss, and the state after the
    // attack must be the chase.
    PutPlayer({0, 0, 4});
    Frames(1);
    Relay(enemy)->AnimationEvent("Attack");
    EXPECT_FLOAT_EQ(health->Health(), 85.0f);
    // Still biting until the animation says it is done, then through Idle to the chase.
    EXPECT_EQ(StateOf(enemy), "Attack");
    Relay(enemy)->AnimationEvent("AttackCompleted");
    Frames(1);
    EXPECT_EQ(StateOf(enemy), "Idle");
    Frames(1);
    EXPECT_EQ(StateOf(enemy), "PursuePlayer");
}

TEST_F(EnemyBehaviourTest, WhileAttackingItTurnsTowardThePlayer) {
    MakeWorld({EnemyKind{}}, {1.5f, 0, 0});
    Enemy* enemy = SpawnEnemy({0, 0, 0});
    // 60 frames of 0.02 s give 1.2 s for the quarter turn from +z to +x.
    Frames(60);
    ASSERT_EQ(StateOf(enemy), "Attack");
    const Vector3 f = enemy->transform()->forward();
    const Vector3 e = enemy->transform()->position(), p = player->transform()->position();
    EXPECT_NEAR(f.x, 1.0f, 0.02f) << f.x << "," << f.z << " e " << e.x << "," << e.z << " p " << p.x << "," << p.z;
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
}

TEST_F(EnemyBehaviourTest, AKnockbackDuringAnotherIsIgnoredAndEndsKinematicAfterHalfASecond) {
    MakeWorld();
    Enemy* enemy = SpawnEnemy({0, 0, 0});
    EnemyMovementController* movement = Movement(enemy);
    movement->Knockback({1, 0, 0}, 4.0f);
    const Vector3 v = Body(enemy)->velocity();
    EXPECT_NEAR(v.x, 4.0f, 1e-3f);
    EXPECT_FALSE(Body(enemy)->isKinematic());
    // Were this one accepted, z would become 10 and x would drop to 0; both must keep the values
    // of the first knockback.
    movement->Knockback({0, 0, 1}, 10.0f);
    EXPECT_NEAR(Body(enemy)->velocity().z, v.z, 1e-3f);
    EXPECT_NEAR(Body(enemy)->velocity().x, v.x, 1e-3f);

    // 0.45 s and then 0.55 s in total bracket the half second from both sides.
    RunSeconds(0.45f);
    EXPECT_TRUE(movement->IsKnockbackRunning());
    RunSeconds(0.1f);
    EXPECT_FALSE(movement->IsKnockbackRunning());
    EXPECT_TRUE(Body(enemy)->isKinematic());
    EXPECT_EQ(Body(enemy)->velocity().sqrMagnitude(), 0.0f);
    EXPECT_TRUE(enemy->GetComponent<engine::NavMeshAgent>()->enabled());
}

TEST_F(EnemyBehaviourTest, KilledDuringAKnockbackComesBackKinematicAndKnockable) {
    MakeWorld();
    Enemy* enemy = SpawnEnemy({0, 0, 0});
    Movement(enemy)->Knockback({1, 0, 0}, 4.0f);
    Health(enemy)->GetDamage(1000.0f, nullptr, {0, 0, 1}, {});
    Enemy* again = SpawnEnemy({0, 0, 0});
    // The checks below mean something only if the pool hands out the very object that was killed
    // in mid-knockback.
    ASSERT_EQ(again, enemy);
    EXPECT_TRUE(Body(again)->isKinematic());
    // A running flag left over from the first life would make this call be ignored.
    Movement(again)->Knockback({1, 0, 0}, 4.0f);
    EXPECT_TRUE(Movement(again)->IsKnockbackRunning());
    EXPECT_NEAR(Body(again)->velocity().x, 4.0f, 1e-3f);
}

TEST_F(EnemyBehaviourTest, WanderProbesTurnInTwentyDegreeStepsPastBlockedWays) {
    MakeWorld({EnemyKind{}}, {0, 0, -15});
    Enemy* enemy = SpawnEnemy({0, 0, 0});
    // Walls on the 0 and 20 degree ways, 3 ahead.
    for (float degrees : {0.0f, 20.0f}) {
        const float r = degrees * 3.14159265f / 180.0f;
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(enemy_testing::kWallLayer);
        // Angles are measured from +z, hence x = sin and z = cos. At 3 the walls stand within the
        // probe length of 4.
        wall->transform()->SetPosition({3.0f * std::sin(r), 0.5f, 3.0f * std::cos(r)});
        wall->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.0f, 0.6f});
    }
    // Facing +z makes the first probe the 0 degree way, which the first wall blocks.
    enemy->transform()->SetRotation(engine::Quaternion::identity());
    const Vector3 target = Wander(enemy)->ChooseTarget();
    const float r = 40.0f * 3.14159265f / 180.0f;
    // The third probe, at 40 degrees, ends near (2.57, 3.06). The 20 degree one would end near
    // (1.37, 3.76), well outside the tolerance.
    EXPECT_NEAR(target.x, 4.0f * std::sin(r), 0.3f);
    EXPECT_NEAR(target.z, 4.0f * std::cos(r), 0.3f);
}

TEST_F(EnemyBehaviourTest, WanderWithNoWayOutTargetsItsOwnPlace) {
    MakeWorld({EnemyKind{}}, {0, 0, -15});
    // A dome too small for any probe's end point.
    Enemy* enemy = SpawnEnemy({0.5f, 0, 0.5f});
    // Initialize takes the diameter, so the radius is now 1, and a probe of length 4 from here
    // ends at least 3.2 from the centre.
    dome->Initialize(2.0f);
    const Vector3 target = Wander(enemy)->ChooseTarget();
    EXPECT_TRUE(combat::testing::Near(target, enemy->transform()->position()));
}

TEST_F(EnemyBehaviourTest, TenArrivalsThenAPauseOfTheStaysDrawnLength) {
    engine::testing::ScriptedRandom random;
    MakeWorld({EnemyKind{}}, {0, 0, -15});
    // Boxed in (every probe ends outside a tiny dome), so each turn is an arrival at its own place.
    Enemy* enemy = SpawnEnemy({0, 0, 0});
    dome->Initialize(1.0f);
    // Queued before the first frame, since the pause length is drawn by the time that frame ends.
    random.QueueFloats({4.0f});  // the pause, clamped into [5, 15]: 5 s
    Frames(1);
    ASSERT_EQ(StateOf(enemy), "Wander");
    WanderEnemyState* wander = Wander(enemy);
    EXPECT_FLOAT_EQ(wander->WaitingTime(), 5.0f);
    EXPECT_TRUE(StepUntil([&] { return wander->IsWaiting(); }, 10.0f));
    // Ten 0.1 s turns, each followed by its arrival frames.
    EXPECT_TRUE(StepUntil([&] { return !wander->IsWaiting(); }, 6.0f));
    EXPECT_FALSE(wander->IsWaiting());
}

}  // namespace
