// The player's movement: the walk, the stretch zone beyond the dome, the throw back, dome changes,
// scripted walks and the opening and closing of its input.
#include "actors/player/player_movement_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actors/player/mounts/mount_data_manager.h"
#include "actors/player/testing/player_rig.h"
#include "interface/widgets/warning_text.h"
#include "world/planet/planet.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using player_testing::BusRecorder;

// Drives the real controller through the joystick, the event bus and stepped frames, and judges it
// by position, input state, haptics and the animator's move flag. Tests call SetUpInDome first,
// except where upgrades must exist beforehand or a test builds its own player for each row.
class PlayerMovementControllerTest : public player_testing::PlayerTest {
protected:
    // Dome 1: radius 10 at the origin.
    void SetUpInDome(Vector3 position = {}) {
        // The second argument is the full width, so 20 gives the radius of 10 on which the
        // distances in these tests rest.
        dome = MakeDome({}, 20.0f, 1);
        MakePlayer(position);
        movement->dome = dome;
        Step();
    }

    // A catalogue with a 1.5x mount (Dino1).
    void MakeMountCatalogue() {
        // The object stays inactive until its list is filled, so the catalogue does not wake up
        // with empty data.
        engine::GameObject* go = engine::GameObject::Create("Mounts", nullptr, false);
        auto* catalogue = go->AddComponent<MountDataManager>();
        MountData dino;
        dino.mountType = MountType::Dino1;
        dino.movementMultiplier = 1.5f;
        dino.mountPrefab = engine::GameObject::Create("Dino model", nullptr, false);
        catalogue->mountData = {dino};
        go->SetActive(true);
    }

    bool InputOpen() const { return joystick->CanGetInput(); }
    // Counts as dragging while either a finger is tracked or a direction is left over, so
    // expecting false demands that both are cleared.
    bool Dragging() const { return joystick->IsGettingInput() || joystick->InputDirection().sqrMagnitude() > 0.0f; }

    // Null until a test makes a dome; a test that destroys the dome must null it too, or the
    // pointer dangles.
    Dome* dome = nullptr;
};

// Calls StepSpeed directly, without walking. Beyond the radius and facing out, the speed is scaled
// by 1 - over / range: at 13 the player is 3 into a zone of 10, so 5 * 0.7 = 3.5. Past the edge
// the factor stops at 0 instead of turning negative, which would walk the player backwards.
TEST_F(PlayerMovementControllerTest, StepSpeedSlowsAcrossTheStretchZoneOnlyWhenFacingOut) {
    SetUpInDome();
    MakeMountCatalogue();
    struct Case {
        const char* name;
        float distance;
        bool facingInward;
        bool road;
        MountType mount;
        // Road and mount multiply: 5 * 1.25 * 1.5 = 9.375, and the stretch factor then applies to
        // that product.
        float speed;
        // True from the radius itself, where the factor is still 1, so the stretch state begins
        // before any slowing can be measured.
        bool stretch;
    };
    // Radius 10, zone 10 deep, speed 5.
    const std::vector<Case> cases = {
        {"inside, facing out", 5.0f, false, false, MountType::None, 5.0f, false},
        {"3 beyond, facing out", 13.0f, false, false, MountType::None, 3.5f, true},
        {"3 beyond, facing in", 13.0f, true, false, MountType::None, 5.0f, false},
        {"at the radius, facing out", 10.0f, false, false, MountType::None, 5.0f, true},
        {"at the zone's edge", 20.0f, false, false, MountType::None, 0.0f, true},
        {"past the zone's edge", 25.0f, false, false, MountType::None, 0.0f, true},
        {"road and a 1.5 mount", 5.0f, false, true, MountType::Dino1, 9.375f, false},
        {"road and a 1.5 mount, 3 beyond", 13.0f, false, true, MountType::Dino1, 9.375f * 0.7f, true},
        {"a mount without catalogue entry keeps walking speed", 5.0f, false, false, MountType::MotorBike, 5.0f,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting None first drops the previous row's mount, so the row without a catalogue
        // entry starts from walking speed and not from Dino1's 1.5.
        Brindle::EventManager::Get<MountSelected>().Execute(MountType::None);
        Brindle::EventManager::Get<MountSelected>().Execute(c.mount);
        movement->SetRoadSpeedBoosterActive(c.road);
        bool stretch = false;
        float over = 0.0f;
        EXPECT_NEAR(movement->StepSpeed(c.distance, c.facingInward, stretch, over), c.speed, 1e-4f);
        EXPECT_EQ(stretch, c.stretch);
    }
}

// Follows one uninterrupted press through the walk, the stretch, the throw and the landing. The
// finger is not lifted until after the landing, so the throw here comes from the distance alone.
TEST_F(PlayerMovementControllerTest, AJoystickWalkReachesTheEdgeStretchesAndIsThrownBack) {
    SetUpInDome();
    Hold({1.0f, 0.0f});
    // Full speed inside: 5 units a second.
    RunSeconds(1.0f);
    // At 60 steps a second one step covers about 0.083 units, so the tolerance allows for roughly
    // four steps of start-up.
    EXPECT_NEAR(player->transform()->position().x, 5.0f, 0.35f);
    EXPECT_NEAR(player->transform()->position().z, 0.0f, 1e-3f);

    float farthest = 0.0f;
    float lastDistance = DistanceTo(dome);
    float slowestStep = 1e9f;
    const bool thrown = StepUntil(
        [&] {
            const float d = DistanceTo(dome);
            // Only growth beyond 10.5 counts, which keeps steps from inside the dome out of the
            // minimum.
            if (d > 10.5f) slowestStep = std::min(slowestStep, d - lastDistance);
            lastDistance = d;
            // Updated before the return, so the position at which the throw fires is included.
            farthest = std::max(farthest, d);
            return movement->isJumpingBack();
        },
        10.0f);
    // The checks below describe a throw, so the test ends here if none came.
    ASSERT_TRUE(thrown);
    // A soft pulse about every 0.1 units walked across the zone, one firm one for the throw.
    EXPECT_GE(Haptics(vendor::HapticPreset::SoftImpact), 60);
    // Nine units at one pulse per 0.1 would give 90. Pulses fall on whole steps, so the gaps can
    // be longer than 0.1 and the count lower, which is why the band reaches down to 60.
    EXPECT_LE(Haptics(vendor::HapticPreset::SoftImpact), 95);
    EXPECT_EQ(Haptics(vendor::HapticPreset::MediumImpact), 1);
    // The throw fires 9 beyond the radius (0.9 of the zone), after slowing to a crawl.
    EXPECT_GE(farthest, 19.0f);
    // At 9 into the zone the speed is down to a tenth, about 0.008 units a step, so a throw that
    // fires promptly cannot overshoot by 0.2.
    EXPECT_LT(farthest, 19.2f);
    EXPECT_LT(slowestStep, 0.5f * 5.0f / 60.0f);
    EXPECT_NEAR(movement->lastPassedDistanceRatioBeforeJumpBack(), 1.025f, 0.02f);
    EXPECT_FALSE(InputOpen());
    // The finger is still down at this moment; the throw itself must discard the drag, or the
    // player would walk out again on landing.
    EXPECT_FALSE(Dragging());

    ASSERT_TRUE(StepUntil([&] { return !movement->isJumpingBack(); }, 3.0f));
    EXPECT_LE(DistanceTo(dome), 10.0f);
    EXPECT_TRUE(InputOpen());
    // The held finger was forgotten: the player stands until a new press.
    const Vector3 landed = player->transform()->position();
    RunSeconds(0.5f);
    // Half a second of walking would cover 2.5 units, so 1.5 tells a standing player from a
    // walking one while allowing some settling after the landing.
    EXPECT_LT(Vector3::Distance(player->transform()->position(), landed), 1.5f);
    EXPECT_FALSE(movement->IsMoving());
    // The first press is still held, so it has to end before a new one can begin.
    Release();
    Hold({0.0f, 1.0f});
    RunSeconds(0.5f);
    EXPECT_TRUE(movement->IsMoving());
    EXPECT_GT(player->transform()->position().z, 1.5f);
}

// The walk runs from 15 to about 12.5 and so stays beyond the radius throughout. Were it slowed as
// when facing out, it would fall well short of 2.5 units. Facing in must also give neither pulses
// nor a throw.
TEST_F(PlayerMovementControllerTest, FacingTheCentreBeyondTheRadiusWalksAtFullSpeed) {
    SetUpInDome({15.0f, 0.0f, 0.0f});
    Hold({-1.0f, 0.0f});
    RunSeconds(0.5f);
    EXPECT_FALSE(movement->isJumpingBack());
    EXPECT_NEAR(player->transform()->position().x, 15.0f - 2.5f, 0.35f);
    EXPECT_TRUE(vendors.haptics.played.empty());
}

// With the automatic throw off, lifting the finger is the only trigger left. Each row gets a fresh
// player and dome so that no throw or drag carries over.
TEST_F(PlayerMovementControllerTest, LiftingTheFingerAtOrBeyondTheRadiusThrowsBackEvenWithoutTheAutomaticThrow) {
    struct Case {
        const char* name;
        Vector3 start;
        bool withDome;
        bool thrown;
    };
    const std::vector<Case> cases = {
        {"beyond the radius", {12.0f, 0.0f, 0.0f}, true, true},
        {"inside", {6.0f, 0.0f, 0.0f}, true, false},
        {"no dome yet", {12.0f, 0.0f, 0.0f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (player) engine::Destroy(player);
        if (dome) engine::Destroy(dome->gameObject());
        // Stays null in the row without a dome, which then checks that lifting the finger copes
        // with having no centre to be thrown towards.
        dome = nullptr;
        Step();
        if (c.withDome) dome = MakeDome({}, 20.0f, 1);
        MakePlayer(c.start);
        movement->dome = dome;
        movement->isAutoJumpBackActive = false;
        Step();
        // A short push along the rim, then the finger goes up.
        Hold({0.0f, 1.0f}, 30.0f);
        Release();
        EXPECT_EQ(movement->isJumpingBack(), c.thrown);
        if (c.thrown) {
            EXPECT_FALSE(InputOpen());
            ASSERT_TRUE(StepUntil([&] { return !movement->isJumpingBack(); }, 3.0f));
            EXPECT_LE(DistanceTo(dome), 10.0f);
            EXPECT_TRUE(InputOpen());
        } else {
            EXPECT_TRUE(InputOpen());
        }
    }
}

TEST_F(PlayerMovementControllerTest, AThrowThatEndsOutsideTheRadiusStillGivesTheInputBack) {
    // Odd data: the throw is too short to reach back inside.
    SetUpInDome({12.0f, 0.0f, 0.0f});
    // The negative offset shortens the throw, so from 12 it lands still beyond the radius of 10.
    movement->effectorPosOffset = -3.0f;
    movement->isAutoJumpBackActive = false;
    Hold({0.0f, 1.0f}, 30.0f);
    Release();
    ASSERT_TRUE(movement->isJumpingBack());
    ASSERT_TRUE(StepUntil([&] { return !movement->isJumpingBack(); }, 3.0f));
    EXPECT_GT(DistanceTo(dome), 10.0f);
    // Reopening must not depend on landing inside; otherwise a short throw would leave the player
    // without input.
    EXPECT_TRUE(InputOpen());
}

TEST_F(PlayerMovementControllerTest, WithoutTheAutomaticThrowTheZoneEdgeStopsThePlayer) {
    SetUpInDome({18.0f, 0.0f, 0.0f});
    movement->isAutoJumpBackActive = false;
    Hold({1.0f, 0.0f});
    RunSeconds(4.0f);
    EXPECT_FALSE(movement->isJumpingBack());
    EXPECT_LE(DistanceTo(dome), 20.0f + 1e-3f);
    // Beyond the radius the speed is half the gap left to the edge, so the gap shrinks by
    // e^(-t/2). From 2 units it is about 0.27 after 4 seconds, which puts the player near 19.73:
    // close to the edge without reaching it.
    EXPECT_GT(DistanceTo(dome), 19.5f);
}

TEST_F(PlayerMovementControllerTest, EnteringAnotherDomeMakesItCurrentAfterASlide) {
    SetUpInDome({9.0f, 0.0f, 0.0f});
    // The new dome spans 7 to 27 on x and overlaps the old one, so at 9 the player stands inside
    // both.
    Dome* next = MakeDome({17.0f, 0.0f, 0.0f}, 20.0f, 2);
    // The slide runs along the player's facing, so turning towards +x makes the end point
    // predictable.
    player->transform()->SetRotation(engine::Quaternion::LookRotation({1.0f, 0.0f, 0.0f}));
    BusRecorder<DomeChanged, int> changed;

    movement->ChangeDome(dome);  // the current one: nothing
    EXPECT_FALSE(movement->isChangingDome());
    EXPECT_EQ(movement->currentDome(), dome);

    Hold({1.0f, 0.0f});
    movement->ChangeDome(next);
    // The new dome is current from the moment of entry, while the DomeChanged event waits for the
    // end of the slide.
    EXPECT_EQ(movement->currentDome(), next);
    EXPECT_TRUE(movement->isChangingDome());
    EXPECT_EQ(changed.count(), 0u);
    // Letting go during the slide changes nothing.
    Release();
    RunSeconds(0.5f);
    EXPECT_FALSE(movement->isChangingDome());
    ASSERT_EQ(changed.count(), 1u);
    EXPECT_EQ(std::get<0>(changed.calls[0]), 2);
    // At 10.5 the player is 6.5 from the new centre and half a unit beyond the old radius.
    EXPECT_NEAR(player->transform()->position().x, 9.0f + 1.5f, 0.05f);
    EXPECT_TRUE(next->IsPlayerInsideDome());
    EXPECT_FALSE(dome->IsPlayerInsideDome());
}

// The second walk is started from inside the first one's callback. The controller must therefore
// be done with the first walk's state before it calls back, or its clean-up would wipe out the
// walk just begun.
TEST_F(PlayerMovementControllerTest, ScriptedWalksTurnThenWalkToThePointAndCallBackOnce) {
    SetUpInDome();
    engine::GameObject* first = engine::GameObject::Create("First");
    first->transform()->SetPosition({0.0f, 0.0f, 4.0f});
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->transform()->SetPosition({3.0f, 0.0f, 4.0f});
    std::vector<std::string> done;

    Hold({-1.0f, 0.0f});
    movement->CloseInputs();
    EXPECT_FALSE(InputOpen());
    EXPECT_FALSE(Dragging());
    movement->MoveToPointWithTween(first->transform(), [&] {
        done.push_back("first");
        movement->MoveToPointWithTween(second->transform(), [&] { done.push_back("second"); });
    });
    EXPECT_TRUE(movement->isMovingWithTween());
    // 0.25 s turn, then 4 units at 5 a second.
    RunSeconds(0.9f);
    // Turn and walk take 0.25 + 4 / 5 = 1.05 seconds, so at 0.9 the callback must not have run
    // yet.
    EXPECT_TRUE(done.empty());
    ASSERT_TRUE(StepUntil([&] { return done.size() == 1; }, 1.0f));
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {0.0f, 0.0f, 4.0f}), 1e-3f);
    ASSERT_TRUE(StepUntil([&] { return done.size() == 2; }, 2.0f));
    EXPECT_FALSE(movement->isMovingWithTween());
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {3.0f, 0.0f, 4.0f}), 1e-3f);
    EXPECT_NEAR(Vector3::Dot(player->transform()->forward(), {1.0f, 0.0f, 0.0f}), 1.0f, 1e-3f);
    EXPECT_FALSE(animator->GetBool("move"));
    // Extra time after the end shows that neither callback runs a second time.
    RunSeconds(0.5f);
    EXPECT_EQ(done.size(), 2u);
}

// Builds a player upgrade whose values are indexed by level, entry 0 included.
Upgrade PlayerUpgrade(UpgradeType type, std::vector<float> values) {
    Upgrade u;
    u.upgradeType = type;
    u.targetId = UpgradeTargetId::Player;
    u.upgradeValues = std::move(values);
    return u;
}

// The upgrades are made before the player, so the values are already there when it starts up. A
// value of 0 means no override, which is why the speed stays at 5.
TEST_F(PlayerMovementControllerTest, UpgradeValuesAboveZeroReplaceSpeedAndRange) {
    // Level 1 reads entry 1: 0 for the speed (the setting stays), 14 for the range.
    MakeUpgrades({PlayerUpgrade(UpgradeType::PlayerMovementSpeed, {0.0f, 0.0f, 7.0f}),
                  PlayerUpgrade(UpgradeType::PlayerMovementRangeOutsideDome, {0.0f, 14.0f, 16.0f})});
    SetUpInDome();
    EXPECT_EQ(movement->movementSpeed, 5.0f);
    EXPECT_EQ(movement->movementRange, 14.0f);
    // Raises the speed upgrade to level 2, which reads entry 2, 7. The range has its own level and
    // must stay at 14.
    ApplyUpgrade(UpgradeType::PlayerMovementSpeed);
    EXPECT_EQ(movement->movementSpeed, 7.0f);
    EXPECT_EQ(movement->movementRange, 14.0f);
    ApplyUpgrade(UpgradeType::PlayerMovementRangeOutsideDome);
    EXPECT_EQ(movement->movementRange, 16.0f);
}

TEST_F(PlayerMovementControllerTest, TheStretchWarningNamesTheSuitLevelNeeded) {
    SetUpInDome();
    engine::GameObject* go = engine::GameObject::Create("Warning", nullptr, false);
    auto* warning = go->AddComponent<WarningText>();
    warning->warningText = go->AddComponent<engine::Text>();
    go->SetActive(true);
    movement->stretchPowerWarningText = warning;
    Step();
    movement->ShowStretchPowerWarning(3);
    EXPECT_EQ(warning->warningText->text(), "YOU NEED LV. 3 SUIT!");
    EXPECT_TRUE(warning->IsActive());
}

// ---- input gating ----

struct GateCase {
    const char* name;
    // Input state set just before the event, so an opening event has something to open.
    bool openBefore;
    std::function<void()> raise;
    bool openAfter;
    // Whether the held direction is gone right after the event. Closing events and those that only
    // reset end it; opening events leave it alone.
    bool dragEnds;
    bool stops;  // stopped at once, not only by the next step that finds no direction
};

TEST_F(PlayerMovementControllerTest, EachGatingEventOpensClosesOrResetsTheInput) {
    SetUpInDome({3.0f, 0.0f, 0.0f});
    using Brindle::EventManager::Get;
    const std::vector<GateCase> cases = {
        {"level transition started", true, [] { Get<LevelTransitionStarted>().Execute(); }, false, true, false},
        {"planet map opening", true, [] { Get<PlanetSelectionTransitionStarted>().Execute(); }, false, true, false},
        {"planet map closed", false, [] { Get<PlanetSelectionTransitionCompleted>().Execute(); }, true, false, false},
        {"pop-up panel", true, [] { Get<PopUpPanelShown>().Execute(); }, true, true, true},
        {"advertisement", true, [] { Get<AdvertisementShown>().Execute(); }, true, true, true},
        {"dome growth starts", true, [] { Get<DomeSizeIncreaseSequenceCallback>().Execute(1, true); }, false, true, false},
        {"dome growth ends", false, [] { Get<DomeSizeIncreaseSequenceCallback>().Execute(1, false); }, true, false, false},
        {"spaceship camera starts", true,
         [] { Get<RepairSpaceShipTutorialCameraMovementSequenceCallback>().Execute(true); }, false, true, false},
        {"spaceship camera ends", false,
         [] { Get<RepairSpaceShipTutorialCameraMovementSequenceCallback>().Execute(false); }, true, false, false},
        {"quest pan starts", true, [] { Get<QuestPanSequenceCallback>().Execute(true); }, false, true, false},
        {"quest pan ends", false, [] { Get<QuestPanSequenceCallback>().Execute(false); }, true, false, false},
        {"mount offer starts", true, [] { Get<MountOfferSequenceCallback>().Execute(true); }, false, true, false},
        {"mount offer ends", false, [] { Get<MountOfferSequenceCallback>().Execute(false); }, true, false, false},
        {"rocket launched", true, [] { Get<PumpMachineRocketLaunched>().Execute(); }, false, true, false},
        {"rocket arrived", false, [] { Get<DomeAreaOpened>().Execute(2); }, true, false, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened for every row, since a drag can only begin on open input; the row's own starting
        // state is set once the player is walking.
        joystick->SetCanGetInput(true);
        Hold({0.0f, 1.0f}, 40.0f);
        Step(3);
        ASSERT_TRUE(Dragging());
        ASSERT_TRUE(animator->GetBool("move"));
        // Closing the gate alone does not end a drag, so in the rows that start closed the
        // direction survives both this call and the event.
        joystick->SetCanGetInput(c.openBefore);
        c.raise();
        EXPECT_EQ(InputOpen(), c.openAfter);
        EXPECT_EQ(!Dragging(), c.dragEnds);
        // Read before any further step, which separates handlers that stop the player themselves
        // from those that leave it to the physics step.
        EXPECT_EQ(!animator->GetBool("move"), c.stops);
        // Without a direction the next physics step stands the player still.
        Step(2);
        EXPECT_EQ(!animator->GetBool("move"), c.dragEnds);
        Release();
        // Puts the player back well inside the dome, so the walks of successive rows do not add up
        // and reach the stretch zone.
        player->transform()->SetPosition({3.0f, 0.0f, 0.0f});
        Step();
    }
}

// A pop-up leaves the input open but forgets the held finger: the old press must not move the
// player, and the next one must do so without any opening event.
TEST_F(PlayerMovementControllerTest, AfterAPopUpANewTouchMovesThePlayerAtOnce) {
    SetUpInDome();
    Hold({1.0f, 0.0f});
    Step(5);
    Brindle::EventManager::Get<PopUpPanelShown>().Execute();
    const Vector3 stopped = player->transform()->position();
    Step(10);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), stopped), 1e-3f);
    Release();
    Hold({1.0f, 0.0f});
    Step(10);
    // Ten steps at 5 units a second cover about 0.83 units, so 0.5 shows prompt walking with a
    // little room for start-up.
    EXPECT_GT(player->transform()->position().x, stopped.x + 0.5f);
}

// Closing events are not counted or paired with their endings: any opening event opens the input,
// even while another sequence is still running.
TEST_F(PlayerMovementControllerTest, TheLastGatingEventDecides) {
    SetUpInDome();
    using Brindle::EventManager::Get;
    // Two camera sequences overlap: the first to end opens the input.
    Get<QuestPanSequenceCallback>().Execute(true);
    Get<DomeSizeIncreaseSequenceCallback>().Execute(1, true);
    Get<QuestPanSequenceCallback>().Execute(false);
    EXPECT_TRUE(InputOpen());
    // The rocket's arrival during a quest pan opens it before the pan ends.
    Get<QuestPanSequenceCallback>().Execute(true);
    Get<DomeAreaOpened>().Execute(1);
    EXPECT_TRUE(InputOpen());
}

TEST_F(PlayerMovementControllerTest, ADeadPlayerStaysClosedUntilTheReviveBringsItBackToTheStartPose) {
    SetUpInDome({2.0f, 0.0f, 1.0f});
    using Brindle::EventManager::Get;
    Hold({1.0f, 0.0f});
    RunSeconds(0.5f);
    // The finger is still down, so death has to end the drag as well as close the input.
    movement->SetObjectActive(false);
    EXPECT_FALSE(InputOpen());
    EXPECT_FALSE(Dragging());
    // Nothing that opens the input for the living opens it for the dead.
    Get<DomeSizeIncreaseSequenceCallback>().Execute(1, false);
    Get<DomeAreaOpened>().Execute(1);
    Get<PlanetSelectionTransitionCompleted>().Execute();
    EXPECT_FALSE(InputOpen());
    Release();
    // A fresh press on the dead player, to show that closed input yields no movement.
    Hold({0.0f, 1.0f});
    const Vector3 dead = player->transform()->position();
    RunSeconds(0.5f);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), dead), 1e-3f);
    Release();

    movement->SetObjectActive(true);
    EXPECT_TRUE(InputOpen());
    Step();
    // The start pose is where the player was first placed, not where it died.
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {2.0f, 0.0f, 1.0f}), 1e-3f);
    EXPECT_NEAR(engine::Quaternion::Angle(player->transform()->rotation(), engine::Quaternion::identity()), 0.0f,
                1e-2f);
}

TEST_F(PlayerMovementControllerTest, APlanetChangeDetachesReturnsToTheStartPoseAndTakesTheMasterDome) {
    SetUpInDome({4.0f, 0.0f, 0.0f});
    using Brindle::EventManager::Get;
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->transform()->SetPosition({1.0f, 0.0f, 0.0f});
    // Keeps the world position while parenting, so the player still stands at 4 on x.
    player->transform()->SetParent(holder->transform(), true);
    Hold({0.0f, 1.0f});
    RunSeconds(0.3f);

    Get<LevelTransitionStarted>().Execute();
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_FALSE(InputOpen());
    const Vector3 detached = player->transform()->position();
    Step();
    // Detaching must leave the player where it was; the return to the start comes only with the
    // middle of the transition.
    EXPECT_LT(Vector3::Distance(player->transform()->position(), detached), 1e-3f);

    Get<LevelTransitionMid>().Execute();
    Step();
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {4.0f, 0.0f, 0.0f}), 1e-3f);

    Dome* master = MakeDome({50.0f, 0.0f, 0.0f}, 30.0f, 7);
    engine::GameObject* planetObject = engine::GameObject::Create("Planet", nullptr, false);
    auto* planet = planetObject->AddComponent<Planet>();
    // The master dome is set before the planet wakes up and before the event hands the planet to
    // the controller, which takes its new current dome from it.
    planet->masterDome = master;
    planetObject->SetActive(true);
    Get<LevelTransitionCompleted>().Execute(engine::Ref<Planet>(planet));
    EXPECT_EQ(movement->currentDome(), master);
    EXPECT_TRUE(InputOpen());
    Release();
}

}  // namespace
