/*
 * Exercises run-time carving end to end: obstacles are created, changed or destroyed, frames are
 * stepped, and the mesh is then probed at points on the ground. A carve shows only after a step,
 * so each change is followed by one before the probes. Expected edges are the obstacle's half size
 * plus the agent radius of 0.5, and the probes sit a little to either side of them. Tests with an
 * agent also follow its path state and position while the tiles under its route are rebuilt.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_system.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/nav_planet.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::MakeCarvingBox;
using testing::MakeCarvingCylinder;
using testing::MakeNavAgent;
using testing::MakeNavPlanet;

// The reach of 0.05 makes this a test of the point itself, so p must lie at ground height; a wider
// reach would find the mesh beside a hole.
bool Walkable(Vector3 p) { return NavMesh::SamplePosition(p, 0.05f).has_value(); }

class NavMeshObstacleTest : public EngineTest {
protected:
    // A pending path does not count as arrival, as its remaining distance is not yet that of the
    // new route.
    static bool Arrived(const NavMeshAgent* a) {
        return a->hasPath() && !a->pathPending() && a->remainingDistance() <= NavMeshAgent::kArrivalTolerance;
    }
    int pending() { return engine().System<NavigationSystem>().pendingCarves(); }
};

TEST_F(NavMeshObstacleTest, ACarvedObstacleOnThePathIsWalkedAroundAndItsRemovalRestoresTheShortPath) {
    MakeNavPlanet(20.0f);
    NavMeshAgent* agent = MakeNavAgent({-10.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
    Step();
    // The tolerance covers the little the agent may have walked during the step.
    ASSERT_NEAR(agent->remainingDistance(), 20.0f, 0.2f);

    // A 4 x 4 house appears in the way; the agent has walked a little since.
    NavMeshObstacle* house = MakeCarvingBox({0.0f, 0.0f, 0.0f}, {4.0f, 3.0f, 4.0f});
    EXPECT_TRUE(Walkable({0.0f, 0.0f, 0.0f}));  // nothing before the mesh updates after LateUpdate
    Step();
    EXPECT_FALSE(Walkable({0.0f, 0.0f, 0.0f}));
    // The hole reaches 2 + 0.5 = 2.5 from the centre, so 2.3 is inside it and 2.7 is outside.
    EXPECT_FALSE(Walkable({2.3f, 0.0f, 0.0f}));  // the agent radius around it too
    EXPECT_TRUE(Walkable({2.7f, 0.0f, 0.0f}));
    ASSERT_TRUE(StepUntil([&] { return !agent->pathPending(); }, 1.0f));
    // Around the grown house's corners at (+-2.5, +-2.5): about 20.8 instead of 20.
    const float around =
        agent->remainingDistance() + Vector3::Distance({-10.0f, 0.0f, 0.0f}, agent->transform()->position());
    // The distance already walked was added back, so the sum compares with the whole 20 long trip.
    // Above 20.5 shows that the path bends around the house, below 21.3 that it takes no needless
    // detour.
    EXPECT_GT(around, 20.5f);
    EXPECT_LT(around, 21.3f);

    // Around the house, never through it, and the path is kept all the way.
    bool entered = false;
    bool lostPath = false;
    const bool arrived = StepUntil(
        [&] {
            const Vector3 p = agent->transform()->position();
            // The hole ends at 2.5; the 0.1 of slack lets the agent brush a corner without
            // counting as inside.
            if (std::fabs(p.x) < 2.4f && std::fabs(p.z) < 2.4f) entered = true;
            // Having no path is allowed while a new one is pending, since the carve may force a
            // fresh search.
            if (!agent->hasPath() && !agent->pathPending()) lostPath = true;
            return Arrived(agent);
        },
        12.0f);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(entered);
    EXPECT_FALSE(lostPath);

    Destroy(house->gameObject());
    Step();
    EXPECT_TRUE(Walkable({0.0f, 0.0f, 0.0f}));
    // The way back crosses the old site of the house, so a length of 20 again shows that the hole
    // is really closed.
    ASSERT_TRUE(agent->SetDestination({-10.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(StepUntil([&] { return !agent->pathPending(); }, 1.0f));
    EXPECT_NEAR(agent->remainingDistance() + Vector3::Distance({10.0f, 0.0f, 0.0f}, agent->transform()->position()),
                20.0f, 0.3f);
}

TEST_F(NavMeshObstacleTest, AnAgentMidWayAcrossRebuiltTilesKeepsWalkingToItsDestination) {
    MakeNavPlanet(25.0f);
    NavMeshAgent* agent = MakeNavAgent({-20.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({20.0f, 0.0f, 0.0f}));
    // Gets the agent up to speed and well on its way, so that its start does not count in the
    // slowest speed measured below.
    RunSeconds(2.0f);
    // Carve next to the agent and further along its way, so the tiles under it and under its path
    // are all rebuilt with new polygons.
    const Vector3 at = agent->transform()->position();
    // This hole has a radius of 0.5 + 0.5 = 1 and is centred 2 to the side, so it changes the mesh
    // beside the agent without swallowing it. The two further on reach 1.5 from centres 4 off the
    // line, which leaves the straight route along z = 0 open.
    MakeCarvingCylinder({at.x, 0.0f, at.z + 2.0f}, 0.5f);
    MakeCarvingCylinder({5.0f, 0.0f, 4.0f}, 1.0f);
    MakeCarvingCylinder({12.0f, 0.0f, -4.0f}, 1.0f);
    Step();
    ASSERT_FALSE(Walkable({5.0f, 0.0f, 4.0f}));
    float slowest = 100.0f;
    bool lostPath = false;
    const bool arrived = StepUntil(
        [&] {
            if (!agent->hasPath() && !agent->pathPending()) lostPath = true;
            // Speed is sampled only while more than 3 remain, so slowing down to arrive is not
            // mistaken for a stall.
            if (agent->remainingDistance() > 3.0f) slowest = std::min(slowest, agent->velocity().magnitude());
            return Arrived(agent);
        },
        15.0f);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(lostPath);
    EXPECT_GT(slowest, 1.0f);  // it never stood waiting on the way
}

TEST_F(NavMeshObstacleTest, AHouseAppearingOnTheDestinationLeavesTheAgentWalkingToItsDoor) {
    MakeNavPlanet(25.0f);
    NavMeshAgent* agent = MakeNavAgent({-15.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
    RunSeconds(1.0f);
    // 6 x 6 with the agent margin: the destination ends 3.5 inside the carve, beyond where the crowd
    // looks for it again by itself.
    MakeCarvingBox({10.0f, 0.0f, 0.0f}, {6.0f, 3.0f, 6.0f});
    bool lostPath = false;
    const bool arrived = StepUntil(
        [&] {
            if (!agent->hasPath() && !agent->pathPending()) lostPath = true;
            return Arrived(agent);
        },
        10.0f);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(lostPath);
    // At the house's wall, as near the old destination as it allows.
    const Vector3 p = agent->transform()->position();
    // The larger of the two offsets measures distance from a square's centre; the grown wall
    // stands at 3 + 0.5 = 3.5.
    EXPECT_GE(std::max(std::fabs(p.x - 10.0f), std::fabs(p.z)), 3.4f) << p.x << ", " << p.z;
    // The nearest point of that wall is 3.5 away while a corner is about 4.95 away, so this rules
    // out stopping at the wrong part of the house.
    EXPECT_LT(Vector3::Distance(p, {10.0f, 0.0f, 0.0f}), 3.6f);
    // The agent's destination must have moved to the wall too; the one first asked for is still
    // 3.5 away.
    EXPECT_LT(Vector3::Distance(p, agent->destination()), 0.1f);
}

TEST_F(NavMeshObstacleTest, SixtyFiveObstaclesAddedInOneFrameAllCarveAndAllGoAgain) {
    // Detour queues 64 requests; the one beyond must wait for the next update, not vanish.
    MakeNavPlanet(40.0f);
    std::vector<NavMeshObstacle*> posts;
    // Nine posts to a row, 6 apart, starting at (-24, -24). The last, i = 64, is in column 1 of
    // row 7, at (-18, 18). Each hole has a radius of 0.6 + 0.5 = 1.1, so neighbours do not merge.
    for (int i = 0; i < 65; ++i) {
        const float x = -24.0f + 6.0f * static_cast<float>(i % 9);
        const float z = -24.0f + 6.0f * static_cast<float>(i / 9);
        posts.push_back(MakeCarvingCylinder({x, 0.0f, z}, 0.6f));
    }
    auto carved = [&] {
        return std::count_if(posts.begin(), posts.end(), [](NavMeshObstacle* o) {
            Vector3 foot = o->transform()->position();
            // The post's own position may be above the ground, where Walkable's short reach would
            // miss the mesh and count it as carved.
            foot.y = 0.0f;
            return !Walkable(foot);
        });
    };
    // The short limit leaves room for a few updates but not for a slow trickle of carves.
    ASSERT_TRUE(StepUntil([&] { return carved() == 65; }, 0.1f)) << carved() << " of 65 carved";
    EXPECT_EQ(pending(), 0);
    // The ground between them is untouched.
    EXPECT_TRUE(Walkable({-21.0f, 0.0f, -21.0f}));

    // Switching all of them off in one frame puts the same load on the queue with removals.
    for (NavMeshObstacle* o : posts) o->carving = false;
    ASSERT_TRUE(StepUntil([&] { return carved() == 0; }, 0.1f)) << carved() << " still carved";
    EXPECT_EQ(pending(), 0);
}

TEST_F(NavMeshObstacleTest, MovedTurnedAndSwitchedObstaclesCarveWhereTheyAreNow) {
    MakeNavPlanet(20.0f);
    NavMeshObstacle* wall = MakeCarvingBox({5.0f, 0.0f, 0.0f}, {6.0f, 2.0f, 1.0f});  // along x
    Step();
    // The wall is 6 x 1, so its hole spans x from 1.5 to 8.5 and z from -1 to 1.
    EXPECT_FALSE(Walkable({7.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Walkable({5.0f, 0.0f, 2.5f}));

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<Vector3> blocked;
        std::vector<Vector3> free;
    };
    // The cases run in order on the same wall, each starting from where the one before left it, so
    // reordering them changes what the probes mean. After the quarter turn the wall lies along z
    // near x = -5, with its hole reaching 3.5 each way; doubling its length stretches that to 6.5,
    // between the probes at 5.5 and 7.5.
    const std::vector<Case> cases = {
        {"moved", [&] { wall->transform()->SetPosition({-5.0f, 1.0f, 0.0f}); },
         {{-7.0f, 0.0f, 0.0f}}, {{7.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}}},
        {"nudged less than the threshold", [&] { wall->transform()->SetPosition({-5.05f, 1.0f, 0.0f}); },
         {{-7.0f, 0.0f, 0.0f}}, {{5.0f, 0.0f, 0.0f}}},
        {"turned a quarter", [&] { wall->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f}); },
         {{-5.0f, 0.0f, 2.5f}, {-5.0f, 0.0f, -2.5f}}, {{-7.5f, 0.0f, 0.0f}, {-2.5f, 0.0f, 0.0f}}},
        {"carving off", [&] { wall->carving = false; }, {}, {{-5.0f, 0.0f, 2.5f}, {-5.0f, 0.0f, 0.0f}}},
        {"carving on", [&] { wall->carving = true; }, {{-5.0f, 0.0f, 2.5f}}, {}},
        {"carving refreshed within a frame", [&] {
             // carving holds its old value again by the time the frame steps, and the hole must
             // still be there afterwards.
             wall->carving = false;
             wall->carving = true;
         },
         {{-5.0f, 0.0f, 2.5f}}, {}},
        {"grown", [&] { wall->transform()->SetLocalScale({2.0f, 1.0f, 1.0f}); },
         {{-5.0f, 0.0f, 5.5f}}, {{-5.0f, 0.0f, 7.5f}}},
        {"object switched off", [&] { wall->gameObject()->SetActive(false); }, {}, {{-5.0f, 0.0f, 2.5f}}},
        {"object switched back on", [&] { wall->gameObject()->SetActive(true); }, {{-5.0f, 0.0f, 2.5f}}, {}},
        {"component disabled", [&] { wall->SetEnabled(false); }, {}, {{-5.0f, 0.0f, 2.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // A single step has to be enough for each change, whether it cuts, moves or closes the
        // hole.
        Step();
        for (Vector3 p : c.blocked) EXPECT_FALSE(Walkable(p)) << p.x << ", " << p.z;
        for (Vector3 p : c.free) EXPECT_TRUE(Walkable(p)) << p.x << ", " << p.z;
    }
}

TEST_F(NavMeshObstacleTest, CylindersCarveRoundWithTheAgentRadius) {
    MakeNavPlanet(20.0f);
    MakeCarvingCylinder({0.0f, 0.0f, 0.0f}, 1.0f);
    Step();
    // Radius 1 plus the agent's 0.5.
    for (float angle : {0.0f, 45.0f, 90.0f, 200.0f}) {
        // The hole ends at 1.5. The diagonal tells a circle from a square: 1.8 out at 45 degrees
        // is about (1.27, 1.27), which a square hole of half size 1.5 would still cover.
        const float r = angle * Mathf::Deg2Rad;
        const Vector3 dir{std::cos(r), 0.0f, std::sin(r)};
        EXPECT_FALSE(Walkable(dir * 1.3f)) << angle;
        EXPECT_TRUE(Walkable(dir * 1.8f)) << angle;
    }
}

TEST_F(NavMeshObstacleTest, AnAgentStandingWhereAHouseAppearsStepsOutOfIt) {
    MakeNavPlanet(20.0f);
    NavMeshAgent* agent = MakeNavAgent({0.5f, 0.0f, 0.0f});
    // The hole reaches 1.5 + 0.5 = 2 from the centre, and the agent stands only 0.5 from it.
    MakeCarvingBox({0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 3.0f});
    Step(2);
    EXPECT_TRUE(agent->isOnNavMesh());
    const Vector3 p = agent->transform()->position();
    // Being past the wall along one axis is enough to be outside a square hole; 1.9 allows 0.1 of
    // slack.
    EXPECT_TRUE(std::fabs(p.x) >= 1.9f || std::fabs(p.z) >= 1.9f) << p.x << ", " << p.z;
    EXPECT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
}

TEST_F(NavMeshObstacleTest, ObstaclesWaitForTheMeshAndCarveTheNextOneBuilt) {
    NavMeshObstacle* house = MakeCarvingBox({0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 3.0f});
    Step();  // no mesh: nothing to do, nothing lost
    NavMeshSurface* first = MakeNavPlanet(10.0f);
    Step();
    EXPECT_FALSE(Walkable({0.0f, 0.0f, 0.0f}));
    // Only the surface goes; the house stays enabled and has to cut the next mesh without being
    // touched.
    Destroy(first->gameObject());
    Step();
    MakeNavPlanet(12.0f);
    EXPECT_TRUE(Walkable({0.0f, 0.0f, 0.0f}));  // a fresh mesh, not yet carved
    Step();
    EXPECT_FALSE(Walkable({0.0f, 0.0f, 0.0f}));
    Destroy(house->gameObject());
    Step();
    // The second mesh must heal as well, although the house is older than that mesh.
    EXPECT_TRUE(Walkable({0.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace engine
