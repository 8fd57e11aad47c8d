/*
 * Tests the wander state on a walking citizen and the home states by calling their methods
 * directly. None of them is added to a state machine: the test plays that part and calls OnEnter,
 * UpdateState and OnExit in turn. Random lengths are checked against their bounds, not against
 * fixed values.
 */
#include "actors/citizens/citizen_home_states.h"

#include <gtest/gtest.h>

#include <cmath>

#include "actors/citizens/testing/citizen_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace {

using citizen_testing::CitizenTest;
using engine::Vector3;

class CitizenWanderStateTest : public CitizenTest {};

TEST_F(CitizenWanderStateTest, WalksToNearbyPointsOnTheMeshAndRestsAtEach) {
    MakeArea({});
    Citizen* citizen = MakeCitizen({2, 0, 2});
    // The citizen's own controller and machine are switched off so that they do not steer it while
    // the test runs the wander state.
    citizen->GetComponent<CitizenStateController>()->SetEnabled(false);
    Machine(citizen)->SetEnabled(false);
    citizen->GetComponent<CitizenMovementController>()->wanderRadius = 4.0f;
    CitizenWanderState wander("Wander", citizen);

    for (int walk = 0; walk < 3; ++walk) {
        SCOPED_TRACE(walk);
        const Vector3 from = citizen->transform()->position();
        // Only the first walk starts here. Later ones are started by the delayed call at the end
        // of the rest, so the destination is already new when the loop comes round.
        if (walk == 0) wander.OnEnter();
        const Vector3 to = wander.Destination();
        const float reach = std::hypot(to.x - from.x, to.z - from.z);
        EXPECT_GE(reach, 0.5f - 1e-3f);
        EXPECT_LE(reach, 4.0f + 1e-3f);
        ASSERT_TRUE(StepUntil([&] { wander.UpdateState(); return wander.IsWaiting(); }, 6.0f));
        // Rests three to seven seconds, then sets off again.
        RunSeconds(2.9f);
        EXPECT_TRUE(wander.IsWaiting());
        // 2.9 and 4.2 seconds make 7.1, just past the longest rest of 7.
        ASSERT_TRUE(StepUntil([&] { return !wander.IsWaiting(); }, 4.2f));
    }

    // One more walk, so that the state is left in the middle of a rest with the delayed call still
    // pending.
    ASSERT_TRUE(StepUntil([&] { wander.UpdateState(); return wander.IsWaiting(); }, 6.0f));
    const Vector3 last = wander.Destination();
    wander.OnExit();
    // Longer than the longest rest, so a call that survived OnExit would have run by now and
    // picked another point.
    RunSeconds(8.0f);
    EXPECT_EQ(wander.Destination().x, last.x) << "leaving cancels the rest and the next walk";
}

class CitizenHomeStatesTest : public CitizenTest {};

TEST_F(CitizenHomeStatesTest, EachHomeStateKeepsItsFlagForItsOwnVisit) {
    MakeArea({});
    Citizen* citizen = MakeCitizen();
    auto* agent = citizen->GetComponent<engine::NavMeshAgent>();

    CitizenGoToHomeState go("GoToHome", citizen);
    go.OnEnter();
    EXPECT_FALSE(go.IsArrivedToHouseEntrance());
    go.UpdateState();
    EXPECT_TRUE(go.IsArrivedToHouseEntrance());
    go.OnEnter();
    EXPECT_FALSE(go.IsArrivedToHouseEntrance());

    CitizenGetInsideHomeState inside("GetInsideHome", citizen);
    ASSERT_TRUE(agent->enabled());
    // Set before entering to show that OnEnter clears a value left over from earlier.
    inside.SetArrivedToHouseInsidePoint(true);
    inside.OnEnter();
    EXPECT_FALSE(agent->enabled()) << "walks in off the mesh";
    EXPECT_FALSE(inside.IsArrivedToHouseInsidePoint());
    inside.SetArrivedToHouseInsidePoint(true);
    inside.OnExit();
    EXPECT_FALSE(inside.IsArrivedToHouseInsidePoint());

    CitizenGetOutHomeState out("GetOutHome");
    out.SetArrivedToHouseEntrancePoint(true);
    out.OnExit();
    EXPECT_FALSE(out.IsArrivedToHouseEntrancePoint());
}

TEST_F(CitizenHomeStatesTest, ARestLastsTenToThirtySeconds) {
    CitizenRestInsideHomeState rest("RestInsideHome");
    // Repeated because the length is random, and to show that each visit starts again from 0.
    for (int visit = 0; visit < 20; ++visit) {
        rest.OnEnter();
        EXPECT_GE(rest.RestDuration(), 10.0f);
        EXPECT_LE(rest.RestDuration(), 30.0f);
        EXPECT_FLOAT_EQ(rest.RestTimer(), 0.0f);
        // 30 frames of 0.1 seconds make 3 seconds, well under the shortest rest of 10, so the rest
        // cannot be over whatever length was drawn.
        for (int frame = 0; frame < 30; ++frame) {
            Step(1, 0.1f);
            rest.UpdateState();
        }
        EXPECT_NEAR(rest.RestTimer(), 3.0f, 1e-3f);
        EXPECT_FALSE(rest.IsRestOver());
        rest.OnExit();
        EXPECT_FLOAT_EQ(rest.RestTimer(), 0.0f);
    }
}

}  // namespace
