/*
 * Drives agents over small generated planets and checks what a game would see: position, heading,
 * velocity and path state. A test usually builds the planet first, places an agent, sets a
 * destination and then steps frames, because planning and movement happen during steps and not
 * inside SetDestination. Checks made between a call and the next step pin down effects that must
 * be immediate, such as the zero velocity after a stop. Predicates handed to StepUntil often
 * double as probes that test rules while the agent walks.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/nav_planet.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::MakeNavAgent;
using testing::MakeNavPlanet;

class NavMeshAgentTest : public EngineTest {
protected:
    // Needs hasPath as well as the distance, because remainingDistance is also 0 for an agent
    // without a destination, which would otherwise pass as arrived.
    static bool Arrived(const NavMeshAgent* a) {
        return a->hasPath() && !a->pathPending() &&
               a->remainingDistance() <= std::max(a->stoppingDistance, NavMeshAgent::kArrivalTolerance);
    }
};

// Runs the same 30 m walk with gentle, fast and nearly instant acceleration, since overshoot and
// creeping depend on how the braking distance compares with the stop. At speed 12 and acceleration
// 4, for example, braking from full speed would take 12 * 12 / (2 * 4) = 18 m.
TEST_F(NavMeshAgentTest, ArrivesWithinTheStoppingDistanceAndStaysPutAtEverySpeed) {
    struct Case {
        float speed, acceleration, stoppingDistance;
    };
    const std::vector<Case> cases = {
        {1.0f, 8.0f, 0.0f},  {3.5f, 8.0f, 0.0f},  {8.0f, 8.0f, 0.0f},   {20.0f, 8.0f, 0.0f},
        {20.0f, 100.0f, 0.0f}, {3.5f, 8.0f, 1.5f}, {12.0f, 4.0f, 2.0f}, {6.0f, 1000.0f, 0.5f},
    };
    MakeNavPlanet(25.0f);
    const Vector3 target{15.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", acceleration " << c.acceleration
                                        << ", stopping distance " << c.stoppingDistance);
        NavMeshAgent* agent = MakeNavAgent({-15.0f, 0.0f, 0.0f}, c.speed, c.acceleration, c.stoppingDistance);
        ASSERT_TRUE(agent->SetDestination(target));

        // Straight at the target: the distance to it only ever falls, and never past the stop.
        float last = Vector3::Distance(agent->transform()->position(), target);
        float closest = last;
        // Speeding up over half of the 30 m and braking over the other half peaks at
        // sqrt(acceleration * 30). With speed 20 and acceleration 8 that is about 15.5, so the
        // check below asks for more than 13.9 and not for 18.
        float topSpeed = 0.0f;
        // Travel time at full speed, an allowance for speeding up and braking, and 3 s of slack:
        // 3.5 m/s with acceleration 8 gives about 8.6 + 0.4 + 3 = 12 s.
        const float budget = 30.0f / c.speed + c.speed / c.acceleration + 3.0f;
        const bool arrived = StepUntil(
            [&] {
                const float d = Vector3::Distance(agent->transform()->position(), target);
                // Compared with the previous sample and not with the start, so a single step
                // backwards or past the target fails; the millimetre absorbs float rounding.
                EXPECT_LE(d, last + 1e-3f);
                last = d;
                closest = std::min(closest, d);
                topSpeed = std::max(topSpeed, agent->velocity().magnitude());
                return Arrived(agent);
            },
            budget);
        ASSERT_TRUE(arrived);
        // Full speed, or as fast as it can go while keeping room to brake over the 30 m.
        EXPECT_GT(topSpeed, 0.9f * std::min(c.speed, std::sqrt(c.acceleration * 30.0f)));
        EXPECT_LE(topSpeed, c.speed + 1e-3f);
        // A stopping distance of 0 still allows 0.05 m, while 1.5 stays 1.5. For the latter the
        // agent must rest between 1.4 and about 1.5 m from the target.
        const float stop = std::max(c.stoppingDistance, NavMeshAgent::kArrivalTolerance);
        EXPECT_LE(last, stop + 1e-3f);
        EXPECT_GE(closest, c.stoppingDistance - 0.1f);

        // Arrived: no velocity, no creeping, no turning back, for two more seconds.
        const Vector3 rest = agent->transform()->position();
        EXPECT_EQ(agent->velocity(), Vector3::zero());
        for (int i = 0; i < 120; ++i) {
            Step();
            ASSERT_EQ(agent->velocity().sqrMagnitude(), 0.0f) << "frame " << i;
            ASSERT_LT(Vector3::Distance(agent->transform()->position(), rest), 1e-4f) << "frame " << i;
        }
        // Arriving does not drop the path: hasPath stays true until something resets it, which is
        // what Arrived relies on.
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
        // The finished agent stands at the target that the next case walks to, so left in place it
        // would be an obstacle there.
        Destroy(agent->gameObject());
    }
}

TEST_F(NavMeshAgentTest, RemainingDistanceFallsAlongAStraightPath) {
    MakeNavPlanet(25.0f);
    NavMeshAgent* agent = MakeNavAgent({-15.0f, 0.0f, 0.0f});
    EXPECT_EQ(agent->remainingDistance(), 0.0f);  // nowhere to go yet
    ASSERT_TRUE(agent->SetDestination({15.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(agent->pathPending());
    // Infinity keeps a caller that only compares the distance from taking an unplanned path for a
    // finished one.
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    Step();
    ASSERT_FALSE(agent->pathPending());
    EXPECT_NEAR(agent->remainingDistance(), 30.0f, 0.2f);

    float last = agent->remainingDistance();
    const bool arrived = StepUntil(
        [&] {
            const float left = agent->remainingDistance();
            const float straight = Vector3::Distance(agent->transform()->position(), agent->destination());
            // No corner lies on the way, so path length and straight distance must agree
            // throughout the walk.
            EXPECT_NEAR(left, straight, 0.05f);
            EXPECT_LE(left, last + 1e-3f);
            last = left;
            return Arrived(agent);
        },
        15.0f);
    EXPECT_TRUE(arrived);
}

TEST_F(NavMeshAgentTest, RemainingDistanceIsMeasuredAroundTheCorner) {
    // A 10 x 10 block in the middle: from its west side to its north side the path turns one corner.
    MakeNavPlanet(25.0f, {{{0.0f, 0.0f, 0.0f}, {10.0f, 2.0f, 10.0f}}});
    const Vector3 start{-8.0f, 0.0f, -4.0f};
    const Vector3 end{4.0f, 0.0f, 8.0f};
    NavMeshAgent* agent = MakeNavAgent(start);
    ASSERT_TRUE(agent->SetDestination(end));
    // The length is infinite until planning ends, so it can't be sampled as the starting value
    // before this.
    ASSERT_TRUE(StepUntil([&] { return !agent->pathPending(); }, 1.0f));

    // Via the block's corner near (-5.5, 5.5): about 19.5, well above the straight 17.
    const float initial = agent->remainingDistance();
    EXPECT_GT(initial, 19.0f);
    EXPECT_LT(initial, 20.2f);

    // Sums the short straight moves between samples, which gives the length actually walked,
    // including the bend.
    float walked = 0.0f;
    float last = initial;
    Vector3 prev = agent->transform()->position();
    // Proves the distance follows the path: a plain straight-line measure would never exceed
    // itself by 0.5. Before the corner the detour adds up to about 2.5 m, and after it both values
    // coincide.
    bool sawCorner = false;
    const bool arrived = StepUntil(
        [&] {
            const Vector3 pos = agent->transform()->position();
            walked += Vector3::Distance(prev, pos);
            prev = pos;
            const float left = agent->remainingDistance();
            const float straight = Vector3::Distance(pos, agent->destination());
            EXPECT_GE(left, straight - 0.01f);
            EXPECT_LE(left, last + 0.02f);
            // What is left plus what was walked is the path it set out on, give or take the rounding of
            // the corner (measured straight, it would start 2.5 short).
            EXPECT_NEAR(left + walked, initial, 0.8f);
            if (left > straight + 0.5f) sawCorner = true;
            last = left;
            return Arrived(agent);
        },
        15.0f);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(sawCorner);
}

TEST_F(NavMeshAgentTest, WalksItsTransformAndFacesWhereItGoes) {
    MakeNavPlanet(25.0f);
    NavMeshAgent* agent = MakeNavAgent({0.0f, 0.0f, 0.0f});
    agent->transform()->SetEulerAngles({0.0f, 180.0f, 0.0f});  // facing -z
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
    // Turning from -z to +x is 90 degrees, which takes 0.75 s at the class's default angularSpeed
    // of 120, so the turn should be over well before the checks.
    RunSeconds(1.5f);
    const Vector3 pos = agent->transform()->position();
    EXPECT_GT(pos.x, 2.0f);
    EXPECT_NEAR(pos.z, 0.0f, 0.2f);
    EXPECT_NEAR(pos.y, 0.0f, 0.02f);
    // A dot product above 0.95 means the heading is within about 18 degrees of +x.
    EXPECT_GT(Vector3::Dot(agent->transform()->forward(), Vector3::right()), 0.95f);
    EXPECT_GT(agent->velocity().x, 3.0f);
}

TEST_F(NavMeshAgentTest, StoppingKeepsThePathAndZeroesTheVelocity) {
    MakeNavPlanet(25.0f);
    NavMeshAgent* agent = MakeNavAgent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
    RunSeconds(1.0f);
    ASSERT_GT(agent->velocity().magnitude(), 3.0f);

    // No step runs between this call and the velocity check, so stopping has to zero the velocity
    // itself and not wait for the next frame.
    agent->SetIsStopped(true);
    EXPECT_TRUE(agent->isStopped());
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    const Vector3 held = agent->transform()->position();
    const float left = agent->remainingDistance();
    RunSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), held), 1e-4f);
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), left, 1e-3f);

    // No new SetDestination follows: the agent must finish on the path it kept while stopped.
    agent->SetIsStopped(false);
    EXPECT_TRUE(StepUntil([&] { return Arrived(agent); }, 10.0f));
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {10.0f, 0.0f, 0.0f}), 0.1f);
}

TEST_F(NavMeshAgentTest, ResetPathAndAStopAtItsOwnPositionHaltAtOnce) {
    MakeNavPlanet(25.0f);
    struct Case {
        const char* name;
        // Returns void because ASSERT_TRUE leaves its function with a plain return; a failure
        // there ends the lambda, not the test.
        std::function<void(NavMeshAgent*)> halt;
        // ResetPath leaves no path at all, whereas a destination at the agent's own position
        // counts as a path already followed to its end.
        bool keepsPath;
    };
    const std::vector<Case> cases = {
        {"ResetPath", [](NavMeshAgent* a) { a->ResetPath(); }, false},
        {"destination set to where it stands",
         [](NavMeshAgent* a) { ASSERT_TRUE(a->SetDestination(a->transform()->position())); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* agent = MakeNavAgent({-10.0f, 0.0f, 0.0f});
        ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
        RunSeconds(1.0f);
        ASSERT_GT(agent->velocity().magnitude(), 3.0f);
        c.halt(agent);
        // Checked before any step: both ways must halt a moving agent within the call, and the
        // second must not leave a path pending.
        EXPECT_EQ(agent->velocity(), Vector3::zero());
        EXPECT_EQ(agent->hasPath(), c.keepsPath);
        EXPECT_FALSE(agent->pathPending());
        EXPECT_LE(agent->remainingDistance(), NavMeshAgent::kArrivalTolerance);
        const Vector3 held = agent->transform()->position();
        RunSeconds(1.0f);
        EXPECT_LT(Vector3::Distance(agent->transform()->position(), held), 1e-4f);
        Destroy(agent->gameObject());
    }
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshRefusesDestinationsUntilWarpedOn) {
    MakeNavPlanet(20.0f);
    NavMeshAgent* agent = MakeNavAgent({50.0f, 0.0f, 0.0f});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetDestination needs an enabled agent placed on the nav mesh"));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    Step(10);
    // Exact equality is meant: an agent off the mesh must not write its transform, not even a
    // rounded copy of the same position.
    EXPECT_EQ(agent->transform()->position(), Vector3(50.0f, 0.0f, 0.0f));  // left alone

    // A failed warp changes nothing, so the agent is still off the mesh and the next warp starts
    // from the same state.
    EXPECT_FALSE(agent->Warp({60.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->Warp({3.0f, 0.0f, 4.0f}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {3.0f, 0.0f, 4.0f}), 0.02f);
    EXPECT_TRUE(agent->SetDestination({-5.0f, 0.0f, 0.0f}));
}

TEST_F(NavMeshAgentTest, WarpTeleportsAndForgetsThePath) {
    MakeNavPlanet(20.0f);
    NavMeshAgent* agent = MakeNavAgent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
    RunSeconds(0.5f);
    ASSERT_TRUE(agent->Warp({0.0f, 0.0f, 8.0f}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    // Gives the old path time to show itself: if the warp had kept it, the agent would have walked
    // away from the new spot.
    RunSeconds(0.5f);
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {0.0f, 0.0f, 8.0f}), 0.02f);
}

TEST_F(NavMeshAgentTest, MovingTheObjectCarriesTheAgentWhichWalksOnFromThere) {
    MakeNavPlanet(20.0f);
    NavMeshAgent* agent = MakeNavAgent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
    RunSeconds(0.5f);
    // Moved behind the agent's back, without Warp, so unlike a warp this must keep the
    // destination.
    agent->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    Step();
    // The tolerance leaves room for the agent to walk on during that same step.
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {0.0f, 0.0f, 10.0f}), 0.3f);
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 10.0f));
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {10.0f, 0.0f, 0.0f}), 0.1f);
}

TEST_F(NavMeshAgentTest, DisablingTakesTheAgentOffTheMeshAndEnablingPutsItBack) {
    MakeNavPlanet(20.0f);
    NavMeshAgent* agent = MakeNavAgent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
    RunSeconds(0.5f);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    const Vector3 held = agent->transform()->position();
    RunSeconds(0.5f);
    // A disabled agent leaves the transform alone, hence the exact comparison.
    EXPECT_EQ(agent->transform()->position(), held);

    agent->transform()->SetPosition({0.0f, 0.0f, 5.0f});  // moved while off, as a knockback does
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    // Disabling dropped the path and enabling does not bring it back; the caller has to set a
    // destination again.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Vector3::Distance(agent->transform()->position(), {0.0f, 0.0f, 5.0f}), 0.02f);
}

TEST_F(NavMeshAgentTest, AgentsEnabledBeforeTheirPlanetJoinItsMesh) {
    NavMeshAgent* agent = MakeNavAgent({2.0f, 0.0f, 2.0f});
    EXPECT_FALSE(agent->isOnNavMesh());
    // Creating the planet must pick up agents that are already waiting, and without a step in
    // between.
    NavMeshSurface* planet = MakeNavPlanet(10.0f);
    EXPECT_TRUE(agent->isOnNavMesh());
    Destroy(planet->gameObject());
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    // Steps once with an enabled agent whose mesh is gone, which must not reach for it.
    Step();
}

// A planet whose walkers stand under it goes in one destroy: its mesh may go before the walkers
// leave it, and they must not reach into the freed crowd (the sanitizers and valgrind see it).
TEST_F(NavMeshAgentTest, APlanetDestroyedWithItsWalkersUnderItLeavesNoWalkerOnAFreedMesh) {
    // Tries a lone walker and a group, so that walkers leaving after others are covered too.
    for (int walkers : {1, 3}) {
        SCOPED_TRACE(walkers);
        NavMeshSurface* planet = MakeNavPlanet(10.0f);
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < walkers; ++i) {
            NavMeshAgent* agent = MakeNavAgent({1.0f + i, 0.0f, 2.0f});
            // Parenting puts the walkers into the planet's own destroy, which is what mixes the
            // order of teardown.
            agent->transform()->SetParent(planet->transform(), true);
            ASSERT_TRUE(agent->isOnNavMesh());
            ASSERT_TRUE(agent->SetDestination({-3.0f, 0.0f, -3.0f}));
            agents.push_back(agent);
        }
        // Lets the walkers get under way, so the destroy hits agents in use and not ones merely
        // placed.
        Step(5);
        Destroy(planet->gameObject());
        Step();
        // A walker made afterwards finds no mesh and is not disturbed by the old one.
        NavMeshAgent* later = MakeNavAgent({0.0f, 0.0f, 0.0f});
        EXPECT_FALSE(later->isOnNavMesh());
        Destroy(later->gameObject());
        Step();
    }
}

TEST_F(NavMeshAgentTest, AgentsWalkingHeadOnPassEachOther) {
    MakeNavPlanet(25.0f);
    NavMeshAgent* a = MakeNavAgent({-10.0f, 0.0f, 0.0f});
    NavMeshAgent* b = MakeNavAgent({10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a->SetDestination({10.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(b->SetDestination({-10.0f, 0.0f, 0.0f}));
    // Starts above the 20 m that separates the two, so the first sample replaces it.
    float nearest = 100.0f;
    const bool done = StepUntil(
        [&] {
            nearest = std::min(nearest, Vector3::Distance(a->transform()->position(), b->transform()->position()));
            return Arrived(a) && Arrived(b);
        },
        15.0f);
    EXPECT_TRUE(done);
    EXPECT_GT(nearest, 0.8f);  // two radii of 0.5, barely touching at worst
}

TEST_F(NavMeshAgentTest, AgentsStandStillWhileTimeIsFrozen) {
    MakeNavPlanet(20.0f);
    NavMeshAgent* agent = MakeNavAgent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
    RunSeconds(0.5f);
    Time::SetTimeScale(0.0f);
    const Vector3 held = agent->transform()->position();
    RunSeconds(1.0f);
    EXPECT_EQ(agent->transform()->position(), held);
    Time::SetTimeScale(1.0f);
    RunSeconds(0.5f);
    // With the default speed 3.5 and acceleration 8, starting from rest would cover only about
    // 0.98 m in this half second, so passing 1 m means the speed outlived the freeze.
    EXPECT_GT(agent->transform()->position().x, held.x + 1.0f);
}

}  // namespace
}  // namespace engine
