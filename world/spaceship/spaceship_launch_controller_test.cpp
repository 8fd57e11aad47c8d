/*
 * Checks the launch pad and the boarding sequence in a world advanced step by step. StartRevealed
 * sets up the services and planets, then MakeRepairedShip builds a ship and loads a record that
 * says it is repaired, which is what brings up the pad. That order matters, because the ship
 * builder reads LevelManager::Instance() without a null check. One parameterised test compares the
 * pad with the coming-soon area; the other raises the pad's entry event by hand and times the
 * milestones up to the next planet.
 */
#include "world/spaceship/spaceship_launch_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "actors/player/player_movement_controller.h"
#include "economy/areas/interaction_area.h"
#include "economy/transfer/resource_gather_controller.h"
#include "economy/transfer/resource_gather_movement.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/spaceship/spaceship.h"
#include "world/testing/world_fixture.h"

namespace {

class SpaceshipLaunchControllerTest : public world::testing::WorldTest {
protected:
    // Takes a point on the engine clock, not a duration: a time already past returns without a
    // step, so a caller wanting a span adds the current time.
    void RunUntil(float seconds) {
        while (engine::Time::time() < seconds) Step();
    }
    LevelManager* StartRevealed(const std::vector<int>& order) {
        MakeWorldServices();
        LevelManager* levels = MakePlanetLevelManager(order);
        RunUntil(6.5f);
        return levels;
    }

    // Pointers into the scene for the tests to inspect. comingSoon stays null when the ship is
    // built without one.
    struct Ship {
        Spaceship* ship = nullptr;
        SpaceshipLaunchController* launch = nullptr;
        InteractionArea* pad = nullptr;
        engine::GameObject* ring = nullptr;
        engine::GameObject* comingSoon = nullptr;
        engine::Image* fill = nullptr;
        engine::Transform* body = nullptr;
        engine::Collider* collider = nullptr;
        engine::Transform* door = nullptr;
        engine::Transform* doorPoint = nullptr;
        engine::Transform* inside = nullptr;
        engine::GameObject* ignition = nullptr;
    };

    // A repaired ship on the open planet at (10, 0, 0): its door faces +x, its pad lies 3 units on.
    Ship MakeRepairedShip(bool withComingSoon) {
        Ship s;
        Planet* planet = LevelManager::Instance()->CurrentPlanet();
        // Built inactive and switched on only after all references are set, so that the launch
        // controller's Awake finds the pad, ring and coming-soon area it has to hide.
        auto* go = engine::GameObject::Create("Spaceship", planet ? planet->transform() : nullptr, false);
        go->transform()->SetPosition({10, 0, 0});
        auto* body = engine::GameObject::Create("Body", go->transform());
        s.body = body->transform();
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->SetSize({3, 5, 3});
        s.collider = box;
        auto* door = engine::GameObject::Create("Door", body->transform());
        door->transform()->SetLocalPosition({1.5f, 0, 0});
        s.door = door->transform();
        s.inside = engine::GameObject::Create("Inside", body->transform())->transform();
        auto* ignition = engine::GameObject::Create("Ignition", body->transform());
        ignition->AddComponent<engine::ParticleSystem>();
        ignition->SetActive(false);
        s.ignition = ignition;
        // With the ship at x = 10 the door point lies at 12.5, the pad at 15.5 and the inside
        // point at 10. A walker on the pad therefore has 3 units to the door and 2.5 more to the
        // inside, which the expected times below rely on.
        s.doorPoint = engine::GameObject::Create("Door Point", go->transform())->transform();
        s.doorPoint->SetLocalPosition({2.5f, 0, 0});
        auto* padObject = engine::GameObject::Create("Launch Area", go->transform());
        padObject->transform()->SetLocalPosition({5.5f, 0, 0});
        s.pad = padObject->AddComponent<InteractionArea>();
        s.ring = engine::GameObject::Create("Ring", go->transform());
        s.fill = engine::GameObject::Create("Fill", s.ring->transform())->AddComponent<engine::Image>();
        if (withComingSoon) s.comingSoon = engine::GameObject::Create("Coming Soon", go->transform());

        auto* savable = go->AddComponent<SavableObject>();
        auto* gather = go->AddComponent<ResourceGatherController>();
        ResourceTypesAndAmounts stage;
        stage.resourceTypeResourceAmountEntries = {{ResourceType::Money, 5}};
        gather->resourcesNeeded = {stage};
        gather->resourceGatherMovement = go->AddComponent<StraightResourceGatherMovement>();
        s.launch = go->AddComponent<SpaceshipLaunchController>();
        s.launch->launchArea = s.pad;
        s.launch->launchAreaFillHolder = s.ring;
        s.launch->comingSoonArea = s.comingSoon;
        s.launch->launchAreaFiller = s.fill;
        s.launch->spaceshipCollider = s.collider;
        s.launch->doorPoint = s.doorPoint;
        s.launch->insidePoint = s.inside;
        s.launch->spaceshipDoor = s.door;
        s.launch->doorOpenRotation = {0, 90, 0};
        s.launch->ignitionParticle = ignition->GetComponent<engine::ParticleSystem>();
        s.ship = go->AddComponent<Spaceship>();
        go->SetActive(true);

        // The repair comes from a loaded record instead of payments. Index 1 is one past the only
        // stage, and the flag marks the ship as complete.
        auto record = std::make_shared<ObjectSaveData>();
        SpaceshipSaveData repaired;
        repaired.AreAllNeededResourcesGathered = true;
        repaired.CurrentIndexOfNeededResources = 1;
        record->SetGenericValue(Spaceship::kSaveKey, repaired);
        savable->Load(record);
        Step(2);
        return s;
    }

    engine::GameObject* MakeWalker(engine::Vector3 at) {
        auto* go = engine::GameObject::Create("Player", nullptr, false);
        go->transform()->SetPosition(at);
        // The speed is part of the expected timings: 3 units at 5 a second take 0.6 s.
        go->AddComponent<PlayerMovementController>()->movementSpeed = 5.0f;
        go->SetActive(true);
        return go;
    }

    world::testing::TransitionJournal journal;
};

// The order decides whether the open planet is the last one. padShown is the expected state of the
// pad, the ring and IsActivated(); a coming-soon area, where there is one, must show the opposite.
struct PadCase {
    const char* name;
    std::vector<int> order;
    bool comingSoon;
    bool padShown;
};

class SpaceshipPadTest : public SpaceshipLaunchControllerTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(SpaceshipPadTest, TheLastPlanetShowsItsComingSoonAreaInsteadOfThePad) {
    const PadCase& c = GetParam();
    StartRevealed(c.order);
    Ship s = MakeRepairedShip(c.comingSoon);
    EXPECT_EQ(s.pad->gameObject()->activeSelf(), c.padShown);
    EXPECT_EQ(s.ring->activeSelf(), c.padShown);
    if (s.comingSoon) {
        EXPECT_EQ(s.comingSoon->activeSelf(), !c.padShown);
    }
    EXPECT_EQ(s.launch->IsActivated(), c.padShown);
}

// The third case covers the fallback: a last planet with no coming-soon area still gets a working
// pad.
INSTANTIATE_TEST_SUITE_P(Planets, SpaceshipPadTest,
                         ::testing::Values(PadCase{"NotLast", {1, 2}, true, true}, PadCase{"Last", {1}, true, false},
                                           PadCase{"LastWithoutComingSoon", {1}, false, true}),
                         [](const ::testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

TEST_F(SpaceshipLaunchControllerTest, AFullRingBoardsThePlayerAndTheShipLeavesForTheNextPlanet) {
    LevelManager* levels = StartRevealed({1, 2});
    Ship s = MakeRepairedShip(false);
    engine::GameObject* walker = MakeWalker({15.5f, 0, 0});
    // The planet change could destroy the walker, so this reference is tested after each step
    // before the raw pointer is used again.
    engine::Ref<engine::GameObject> walkerRef(walker);

    // Milestones by the first frame each is seen.
    std::map<std::string, float> at;
    // Keeps the first sighting only; later frames in which the condition still holds do not move
    // the time.
    auto mark = [&](const std::string& what, bool seen) {
        if (seen && !at.count(what)) at[what] = engine::Time::time();
    };
    std::optional<float> doorAngleWhenInside;
    const float t0 = engine::Time::time();
    // Raising the event directly starts the fill exactly at t0, with no walk onto the pad to add
    // to the timings.
    s.pad->InteractionAreaUserEnteredArea.Raise(walker);
    // The limit of 20 s is generous: 1.5 s of filling, 0.85 s to the door, 0.75 s inside, 1 s of
    // delay and 5 s of rising make about 9.1 s.
    while (engine::Time::time() < t0 + 20.0f && !at.count("transition")) {
        Step();
        if (!walkerRef) break;
        const engine::Vector3 p = walker->transform()->position();
        mark("launched", s.launch->IsLaunchStarted());
        mark("at door", (p - s.doorPoint->position()).magnitude() < 0.05f);
        // The upper bound shuts out an angle just below zero, which would read as nearly 360 and
        // pass for an open door.
        mark("door opening", s.door->eulerAngles().y > 0.01f && s.door->eulerAngles().y < 180.0f);
        const bool aboard = walker->transform()->parent() == s.body;
        // Must come before the mark for "aboard". Once that is recorded the condition is false,
        // and the angle would never be sampled.
        if (aboard && !at.count("aboard")) doorAngleWhenInside = s.door->eulerAngles().y;
        mark("aboard", aboard);
        mark("ignition", s.ignition->activeSelf());
        mark("rising", s.body->position().y > 0.01f);
        mark("transition", journal.Count("LevelTransitionStarted") == 1);
    }
    ASSERT_TRUE(walkerRef) << "the player survives the trip";
    for (const char* m : {"launched", "at door", "door opening", "aboard", "ignition", "rising", "transition"})
        ASSERT_TRUE(at.count(m)) << m;

    EXPECT_NEAR(at["launched"] - t0, 1.5f, 0.05f) << "the ring fills in 1.5 s";
    EXPECT_FALSE(s.collider->enabled()) << "the ship's collider makes way";
    // 3 units to the door at 5 u/s after a 0.25 s turn; the door opens as the player walks on in.
    EXPECT_NEAR(at["at door"] - at["launched"], 0.25f + 0.6f, 0.1f);
    EXPECT_LE(at["door opening"] - at["at door"], 0.05f);
    EXPECT_NEAR(at["aboard"] - at["at door"], 0.25f + 0.5f, 0.1f) << "the walk inside does not wait for the door";
    ASSERT_TRUE(doorAngleWhenInside);
    // Boarding comes about 0.75 s after the door starts its 1.5 s opening, so an opening left to
    // run would stand near 45 degrees here, not 90.
    EXPECT_NEAR(*doorAngleWhenInside, 90.0f, 0.5f) << "the door's opening is finished at once when aboard";
    EXPECT_NEAR(at["ignition"], at["aboard"], 0.02f);
    EXPECT_NEAR(at["rising"] - at["aboard"], 1.0f, 0.05f) << "take-off 1 s after boarding, not after the door";
    EXPECT_NEAR(at["transition"] - at["rising"], 15.0f / 3.0f, 0.1f) << "up to 15 at 3 units a second";
    // The closing takes 1.5 s from boarding and the transition follows about 6 s after it, so the
    // door has long settled.
    EXPECT_NEAR(s.door->eulerAngles().y, 0.0f, 0.5f) << "the door has closed behind the player";

    EXPECT_TRUE(levels->IsChangingPlanet()) << "the take-off hands over to the level manager";
    EXPECT_EQ(walker->transform()->parent(), nullptr) << "the player leaves the ship with the planet change";
    // Four more seconds let the planet change finish before the current level is read.
    RunUntil(engine::Time::time() + 4.0f);
    ASSERT_TRUE(walkerRef);
    ASSERT_TRUE(levels->CurrentPlanet());
    EXPECT_EQ(levels->CurrentPlanet()->LevelID(), 2);
}

}  // namespace
