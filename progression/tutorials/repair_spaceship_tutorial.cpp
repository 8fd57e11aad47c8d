/*
 * Runs the spaceship repair step as a sequence of timed callbacks. Either the end of the dome step
 * or an arrival on the right planet with that step done activates it, and after a delay
 * WaitAndShow finds the ship and starts the camera show. The show passes from OnCameraAtSpaceship
 * to ReturnCamera to OnCameraReturned, while completion comes separately from the ship's own
 * event. Since time passes between these stages, callbacks hold weak references and the planet is
 * looked up again.
 */
#include "progression/tutorials/repair_spaceship_tutorial.h"

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "world/camera/camera_controller.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/planet/planet_data_entry.h"
#include "world/rendering/curved_world_manager.h"
#include "world/spaceship/spaceship.h"

ENGINE_REGISTER_COMPONENT(RepairSpaceshipTutorial);

namespace {

// Null when there is no level manager or no open planet; both callers handle that.
Planet* OpenPlanet() {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->CurrentPlanet() : nullptr;
}

// True opens the show and false closes it. A step that ends before the show sends neither.
void Announce(bool started) {
    Brindle::EventManager::Get<RepairSpaceShipTutorialCameraMovementSequenceCallback>().Execute(started);
}

}  // namespace

void RepairSpaceshipTutorial::Describe(engine::Settings<RepairSpaceshipTutorial>& s) {
    s.Inherit<Tutorial>();
    s.Field("planetId", &RepairSpaceshipTutorial::planetId);
    s.Field("tutorialArrow", &RepairSpaceshipTutorial::tutorialArrow);
    s.Field("startDelay", &RepairSpaceshipTutorial::startDelay);
    s.Field("cameraMovePoint", &RepairSpaceshipTutorial::cameraMovePoint);
    s.Field("cameraMoveDuration", &RepairSpaceshipTutorial::cameraMoveDuration);
}

void RepairSpaceshipTutorial::OnEnable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().AddListener(this,
                                                                        &RepairSpaceshipTutorial::OnLevelTransitionCompleted);
    Brindle::EventManager::Get<TutorialEnded>().AddListener(this, &RepairSpaceshipTutorial::OnTutorialEnded);
}

// Also drops the ship's event, which is subscribed later than the other two and only if a ship was
// found.
void RepairSpaceshipTutorial::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().RemoveListener(
        this, &RepairSpaceshipTutorial::OnLevelTransitionCompleted);
    Brindle::EventManager::Get<TutorialEnded>().RemoveListener(this, &RepairSpaceshipTutorial::OnTutorialEnded);
    Forget();
}

// May be called repeatedly: once the reference is cleared, a further call does nothing.
void RepairSpaceshipTutorial::Forget() {
    if (_spaceship) _spaceship->AllResourcesGathered.Remove(this, &RepairSpaceshipTutorial::OnAllResourcesGathered);
    _spaceship = {};
}

// The resume path, for a player who finished the dome step earlier. The delay must be replaced
// before ActivateTutorial, because WaitAndShow reads it from the field.
void RepairSpaceshipTutorial::OnLevelTransitionCompleted(engine::Ref<Planet> planet) {
    if (!planet || planet->LevelID() != planetId) return;
    if (Completed(tutorialID) || !Completed(TutorialID::IncreaseDomeSize)) return;
    startDelay = kResumeStartDelay;
    ActivateTutorial();
}

// The direct path, which keeps the configured delay. The arrow is shown here already, so it is
// visible during the wait and not just after it.
void RepairSpaceshipTutorial::OnTutorialEnded(engine::Ref<Tutorial> tutorial) {
    if (!tutorial || tutorial.get() == this || tutorial->GetTutorialID() != TutorialID::IncreaseDomeSize) return;
    if (Completed(tutorialID)) return;
    ShowArrow(tutorialArrow, true);
    ActivateTutorial();
}

void RepairSpaceshipTutorial::ActivateTutorial() {
    // Both triggers can arrive for one component; this latch lets only the first start the
    // routine.
    if (_activated) return;
    _activated = true;
    StartRoutine(WaitAndShow(engine::Ref<RepairSpaceshipTutorial>(this)));
    RaiseTutorialStarted();
}

engine::Routine RepairSpaceshipTutorial::WaitAndShow(engine::Ref<RepairSpaceshipTutorial> self) {
    // The object may be destroyed during the wait, so the reference is tested again before
    // anything is touched.
    co_await engine::Seconds(self ? self->startDelay : 0.0f);
    if (!self) co_return;
    ShowArrow(self->tutorialArrow, true);
    Planet* planet = OpenPlanet();
    Spaceship* ship = planet ? planet->GetSpaceship() : nullptr;
    // Completes the step instead of leaving it waiting for an event that no ship could raise.
    if (!ship) {
        engine::Log::Error("RepairSpaceshipTutorial => the open planet has no spaceship; the step ends here");
        ShowArrow(self->tutorialArrow, false);
        self->CompleteTutorial();
        co_return;
    }
    // Checked before subscribing, since a ship that is already repaired has its event behind it.
    if (ship->AreAllNeededResourcesGathered()) {
        // Repaired before the step could start: there is nothing left to point at.
        ShowArrow(self->tutorialArrow, false);
        self->CompleteTutorial();
        co_return;
    }
    self->_spaceship = ship;
    ship->AllResourcesGathered.Add(self.get(), &RepairSpaceshipTutorial::OnAllResourcesGathered);

    self->_isShowing = true;
    Announce(true);
    if (CurvedWorldManager* curve = CurvedWorldManager::Instance())
        curve->SetCurveAmount(kShowCurveAmount, self->cameraMoveDuration);
    CameraController* camera = CameraController::Instance();
    engine::Transform* point = self->cameraMovePoint.get();
    // Without a camera or a point the move is skipped, but the sequence still goes on, so the
    // closing announcement follows.
    if (camera && point) {
        camera->MoveToPoint(point, self->cameraMoveDuration, [self] {
            if (auto* t = self.get()) t->OnCameraAtSpaceship();
        });
    } else {
        self->OnCameraAtSpaceship();
    }
}

void RepairSpaceshipTutorial::OnCameraAtSpaceship() {
    // Ignores the time scale, so a slowed or paused game does not stretch the look.
    engine::Tween::DelayedCall(kLookDuration, this, &RepairSpaceshipTutorial::ReturnCamera).SetIgnoreTimeScale(true);
}

void RepairSpaceshipTutorial::ReturnCamera() {
    Planet* planet = OpenPlanet();
    const PlanetDataEntry* data = planet ? planet->GetPlanetDataEntry() : nullptr;
    // Bends the world back to the open planet's own amount, or to a default entry's amount when
    // there is no planet data.
    if (CurvedWorldManager* curve = CurvedWorldManager::Instance())
        curve->SetCurveAmount(data ? data->curveAmount : PlanetDataEntry{}.curveAmount, cameraMoveDuration);
    if (CameraController* camera = CameraController::Instance())
        camera->MoveToFollowPosition(cameraMoveDuration, [self = engine::Ref<RepairSpaceshipTutorial>(this)] {
            if (auto* t = self.get()) t->OnCameraReturned();
        });
    else
        OnCameraReturned();
}

void RepairSpaceshipTutorial::OnCameraReturned() {
    // Following is given back before the end is announced, and the flag is cleared too, so
    // listeners find the show fully over.
    if (CameraController* camera = CameraController::Instance()) camera->SetCanFollow(true, 0.0f);
    _isShowing = false;
    Announce(false);
}

void RepairSpaceshipTutorial::OnAllResourcesGathered() {
    // Unsubscribes first, so a repeated event cannot complete the step twice.
    Forget();
    ShowArrow(tutorialArrow, false);
    if (Completed(tutorialID)) return;
    CompleteTutorial();
}
