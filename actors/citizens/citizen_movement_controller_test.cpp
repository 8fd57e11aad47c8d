/*
 * Runs the movement component on small built scenes and steps time by hand to check the stuck
 * verdict, turning, mesh walks and timed moves. Two further tests cover the neighbours: how a
 * citizen is initialized under an area, and how the registry clones templates. The fixture builds
 * most citizens, while a static journal records the order of initialization.
 */
#include "actors/citizens/citizen_movement_controller.h"

#include <gtest/gtest.h>

#include "actors/citizens/citizen.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/nav_planet.h"
#include "engine/testing/scripted_random.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Writes down the order its parts were initialized in.
class InitOrder : public engine::Component, public IInitializable {
public:
    // One journal serves every InitOrder component, so entries from several parts land in a single
    // sequence that can be compared.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    std::string label;
    void Initialize() override { Journal().push_back(label); }
};

class CitizenMovementControllerTest : public engine::testing::EngineTest {
protected:
    // The journal is static and outlives the test, so it is emptied here to keep entries from
    // reaching the next one.
    ~CitizenMovementControllerTest() override { InitOrder::Journal().clear(); }

    // The object stays inactive until its parts are added, so the lookups in Awake find them. The
    // agent starts disabled, which lets a test see whether a move enabled it.
    CitizenMovementController* MakeCitizen(Vector3 at, bool withAgent = true) {
        GameObject* go = GameObject::Create("Citizen", nullptr, false);
        go->transform()->SetPosition(at);
        go->AddComponent<Citizen>();
        if (withAgent) go->AddComponent<engine::NavMeshAgent>()->SetEnabled(false);
        auto* movement = go->AddComponent<CitizenMovementController>();
        go->SetActive(true);
        return movement;
    }
};

TEST_F(CitizenMovementControllerTest, TheStuckCheckNeedsASecondWithinATenth) {
    struct Case {
        const char* name;
        float stepEvery;  // seconds between moves of `stepLength`
        float stepLength;
        bool stuck;
    };
    // Creeping reaches 0.05 and then 0.10 from the anchor, which still counts as standing, so the
    // timer fills its second before the step at 1.5 s. A step of 0.11 after 0.9 s passes the limit
    // and resets the timer just in time.
    for (const Case& c : {Case{"standing still", 10.0f, 0.0f, true}, Case{"creeping", 0.5f, 0.05f, true},
                          Case{"moving on in time", 0.9f, 0.11f, false}}) {
        SCOPED_TRACE(c.name);
        CitizenMovementController* movement = MakeCitizen({0, 0, 0}, false);
        float sinceStep = 0.0f;
        for (int frame = 0; frame < 300; ++frame) {
            Step(1, 0.01f);
            sinceStep += 0.01f;
            // Summing 0.01f can fall slightly short of 0.9; without the tolerance the step could
            // slip by a frame.
            if (sinceStep >= c.stepEvery - 1e-4f) {
                sinceStep = 0.0f;
                engine::Transform* t = movement->transform();
                t->SetPosition(t->position() + Vector3(c.stepLength, 0, 0));
            }
            movement->CheckForStuck();
        }
        EXPECT_EQ(movement->IsStuck(), c.stuck);
        // Stopping is what lowers the flag; walking on would not.
        movement->StopMovement();
        EXPECT_FALSE(movement->IsStuck());
    }
}

TEST_F(CitizenMovementControllerTest, AZeroDirectionLeavesTheTurnAlone) {
    CitizenMovementController* movement = MakeCitizen({0, 0, 0}, false);
    const engine::Quaternion before = engine::Quaternion::Euler(0, 33, 0);
    movement->transform()->SetRotation(before);
    movement->RotateToDirection(Vector3::zero());
    EXPECT_FLOAT_EQ(movement->transform()->rotation().y, before.y);
    // A real direction turns only about the vertical, however steep it is.
    movement->RotateToDirection({1, 5, 0});
    // This reads the result of a single call, so it relies on a fixed step of at least 1/150 s,
    // where the turn completes at once.
    const Vector3 f = movement->transform()->forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
}

TEST_F(CitizenMovementControllerTest, OffTheMeshANavMeshMoveDoesNothing) {
    engine::testing::MakeNavPlanet(5.0f);
    CitizenMovementController* movement = MakeCitizen({40, 0, 0});
    movement->MoveToPositionWithNavMesh({41, 0, 0});
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(movement->transform()->position().x, 40.0f);
    // The agent began disabled, so this shows that enabling happens even though the move was
    // refused for being off the mesh.
    EXPECT_TRUE(movement->GetComponent<engine::NavMeshAgent>()->enabled());

    CitizenMovementController* onMesh = MakeCitizen({0, 0, 0});
    onMesh->MoveToPositionWithNavMesh({3, 0, 0});
    RunSeconds(2.0f);
    EXPECT_NEAR(onMesh->transform()->position().x, 3.0f, 0.2f);
}

TEST_F(CitizenMovementControllerTest, ATimedMoveArrivesFacingItsWayAndCallsBack) {
    CitizenMovementController* movement = MakeCitizen({0, 0, 0}, false);
    int arrived = 0;
    // Passing true for the speed flag changes nothing: the move still takes 1 s, so x is about 2
    // at half time.
    movement->MoveToPositionWithoutNavMesh({4, 0, 0}, 1.0f, true, [&] { ++arrived; });
    RunSeconds(0.5f);
    EXPECT_NEAR(movement->transform()->position().x, 2.0f, 0.1f);
    // This brings the total to 1.1 s, just past the end, so the callback must have run exactly
    // once.
    RunSeconds(0.6f);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(movement->transform()->position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(movement->transform()->forward().x, 1.0f, 1e-3f);
}

TEST_F(CitizenMovementControllerTest, InitializeMovesUnderTheAreaAndStartsEveryPartInOrder) {
    GameObject* areaObject = GameObject::Create("Area");
    areaObject->transform()->SetPosition({5, 0, 0});
    auto* area = areaObject->AddComponent<DomeArea>();
    GameObject* go = GameObject::Create("Citizen");
    go->transform()->SetPosition({1, 0, 1});
    auto* citizen = go->AddComponent<Citizen>();
    go->AddComponent<InitOrder>()->label = "first";
    go->AddComponent<InitOrder>()->label = "second";
    citizen->Initialize(area);
    EXPECT_EQ(citizen->GetDomeArea(), area);
    EXPECT_EQ(go->transform()->parent(), areaObject->transform());
    // The world position must survive the new parent: keeping the local one under an area at x = 5
    // would give 6.
    EXPECT_FLOAT_EQ(go->transform()->position().x, 1.0f);
    EXPECT_EQ(InitOrder::Journal(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(CitizenMovementControllerTest, TheRegistryMakesCitizensFromItsTemplates) {
    // The template is inactive, so the activity check below proves that the registry switches its
    // clones on.
    GameObject* prototype = GameObject::Create("Worker", nullptr, false);
    prototype->AddComponent<Citizen>();
    auto* registry = GameObject::Create("Population")->AddComponent<PlanetPopulationController2>();
    EXPECT_EQ(registry->GetRandomCitizen(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no citizen templates"));
    registry->citizenPrefabs = {prototype};
    for (int i = 0; i < 3; ++i) {
        Citizen* made = registry->GetRandomCitizen();
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made->gameObject(), prototype);
        // Searching backwards from position 0 is a prefix test, which leaves room for a suffix on
        // the clone's name.
        EXPECT_EQ(made->gameObject()->name().rfind("Worker", 0), 0u);
        EXPECT_TRUE(made->gameObject()->activeInHierarchy());
    }
}

}  // namespace
