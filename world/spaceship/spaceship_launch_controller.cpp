/*
 * Takes the launch pad from hidden to a planet change. ActivateLaunchController shows the pad and
 * subscribes to its area; a player entering starts a timed fill, and a completed fill calls
 * StartLaunchSequence. From there each step is started by the end of the one before: walk to the
 * door, walk inside, a delay, the rise, and then the request for the next planet. _isLaunchStarted
 * is a one-way latch: nothing here clears it, and the area handlers ignore everybody once it is
 * set. The player reference is read afresh at each step, so the chain goes on without them.
 */
#include "world/spaceship/spaceship_launch_controller.h"

#include "actors/player/player_movement_controller.h"
#include "economy/areas/interaction_area.h"
#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "world/camera/camera_controller.h"
#include "world/flow/level_manager.h"

ENGINE_REGISTER_COMPONENT(SpaceshipLaunchController);

void SpaceshipLaunchController::Describe(engine::Settings<SpaceshipLaunchController>& s) {
    s.Field("launchArea", &SpaceshipLaunchController::launchArea);
    s.Field("launchAreaFillHolder", &SpaceshipLaunchController::launchAreaFillHolder);
    s.Field("comingSoonArea", &SpaceshipLaunchController::comingSoonArea);
    s.Field("launchAreaFiller", &SpaceshipLaunchController::launchAreaFiller);
    s.Field("launchAreaFillDuration", &SpaceshipLaunchController::launchAreaFillDuration);
    s.Field("spaceshipCollider", &SpaceshipLaunchController::spaceshipCollider);
    s.Field("doorPoint", &SpaceshipLaunchController::doorPoint);
    s.Field("insidePoint", &SpaceshipLaunchController::insidePoint);
    s.Field("spaceshipDoor", &SpaceshipLaunchController::spaceshipDoor);
    s.Field("doorOpenRotation", &SpaceshipLaunchController::doorOpenRotation);
    s.Field("doorOpenDuration", &SpaceshipLaunchController::doorOpenDuration);
    s.Field("doorCloseDuration", &SpaceshipLaunchController::doorCloseDuration);
    s.Field("ignitionParticle", &SpaceshipLaunchController::ignitionParticle);
    s.Field("delayBeforeTakeOff", &SpaceshipLaunchController::delayBeforeTakeOff);
    s.Field("spaceshipMovementSpeed", &SpaceshipLaunchController::spaceshipMovementSpeed);
}

// Has to run before ActivateLaunchController, since it would hide again what the activation shows.
void SpaceshipLaunchController::Awake() {
    if (auto* area = launchArea.get()) area->gameObject()->SetActive(false);
    if (auto* holder = launchAreaFillHolder.get()) holder->SetActive(false);
    if (auto* soon = comingSoonArea.get()) soon->SetActive(false);
}

// Undoes the subscription made by ActivateLaunchController. Enabling the component again does not
// restore it; that takes another activation. The flag is cleared even when the area is already
// gone.
void SpaceshipLaunchController::OnDisable() {
    if (!_isListening) return;
    if (auto* area = launchArea.get())
        area->RemoveListeners(this, &SpaceshipLaunchController::OnUserEnteredLaunchArea,
                              &SpaceshipLaunchController::OnUserExitedLaunchArea);
    _isListening = false;
}

void SpaceshipLaunchController::ActivateLaunchController() {
    LevelManager* levels = LevelManager::Instance();
    // All three conditions must hold. On the last planet without a coming-soon area, or with no
    // level manager to ask, control falls through to the ordinary pad. This branch returns before
    // subscribing, so IsActivated() stays false.
    if (auto* soon = comingSoonArea.get(); soon && levels && levels->IsCurrentPlanetLastPlanet()) {
        soon->SetActive(true);
        return;
    }
    if (auto* holder = launchAreaFillHolder.get()) holder->SetActive(true);
    // The ring shows empty until the player stands on the pad.
    if (!_isLaunchStarted) SetFill(0.0f);
    InteractionArea* area = launchArea.get();
    if (!area) {
        engine::Log::Error("Spaceship {} has no launch area; it cannot be boarded", gameObject()->name());
        return;
    }
    area->gameObject()->SetActive(true);
    // A repeated activation may refresh what is shown, but must not add the same pair of listeners
    // again.
    if (_isListening) return;
    area->AddListeners(this, &SpaceshipLaunchController::OnUserEnteredLaunchArea,
                       &SpaceshipLaunchController::OnUserExitedLaunchArea);
    _isListening = true;
}

void SpaceshipLaunchController::SetFill(float amount) {
    if (auto* image = launchAreaFiller.get()) image->SetFillAmount(amount);
}

// Only a user with a PlayerMovementController counts; others return before the running fill is
// touched. The old tween is killed first so that a single fill can reach StartLaunchSequence, and
// filling restarts from zero: after 1 s of the default 1.5 s and a step off, the full 1.5 s is due
// again.
void SpaceshipLaunchController::OnUserEnteredLaunchArea(engine::GameObject* user) {
    if (_isLaunchStarted || !user) return;
    auto* movement = user->GetComponent<PlayerMovementController>();
    if (!movement) return;
    _playerMovementController = movement;
    _fillTween.Kill(false);
    SetFill(0.0f);
    if (engine::Image* image = launchAreaFiller.get()) {
        _fillTween = engine::Tween::FillAmount(image, 1.0f, launchAreaFillDuration, this)
                         .SetEase(engine::Ease::Linear)
                         .OnComplete(this, &SpaceshipLaunchController::StartLaunchSequence);
    } else {
        // Without a ring image the same wait runs unseen, so the pad still launches after
        // launchAreaFillDuration.
        _fillTween = engine::Tween::DelayedCall(launchAreaFillDuration, this,
                                                &SpaceshipLaunchController::StartLaunchSequence);
    }
}

// Stops the fill without completing it, so leaving early does not launch. Once the launch has
// started the ring keeps its full state.
void SpaceshipLaunchController::OnUserExitedLaunchArea(engine::GameObject*) {
    if (_isLaunchStarted) return;
    _fillTween.Kill(false);
    SetFill(0.0f);
}

// Both the player's new parent and the object that TakeOff raises come from here. They must stay
// the same transform, or the ship would rise without its passenger.
engine::Transform* SpaceshipLaunchController::ShipBody() const {
    engine::Collider* collider = spaceshipCollider.get();
    return collider ? collider->transform() : transform();
}

void SpaceshipLaunchController::StartLaunchSequence() {
    if (_isLaunchStarted) return;
    Brindle::EventManager::Get<SpaceshipLaunched>().Execute();
    _isLaunchStarted = true;
    // The collider goes off before the walk begins, because the path leads through the ship's
    // hull.
    if (auto* collider = spaceshipCollider.get()) collider->SetEnabled(false);
    PlayerMovementController* player = _playerMovementController.get();
    if (player) player->CloseInputs();
    if (CameraController* camera = CameraController::Instance()) camera->SetCanFollow(false, 0.0f);
    if (!player) {
        // The one who filled the ring is gone: the ship leaves all the same.
        TakeOff();
        return;
    }
    // The walk ends later, when this controller may no longer exist, so the callback holds a Ref
    // and checks it instead of capturing a bare pointer.
    player->MoveToPointWithTween(doorPoint.get(), [self = engine::Ref<SpaceshipLaunchController>(this)] {
        if (auto* c = self.get()) c->OnPlayerAtDoor();
    });
}

void SpaceshipLaunchController::OnPlayerAtDoor() {
    // The door swings open as the player walks on in; the walk does not wait for it.
    _doorTween.Kill(false);
    if (engine::Transform* door = spaceshipDoor.get())
        _doorTween = engine::Tween::Rotate(door, doorOpenRotation, doorOpenDuration).SetEase(engine::Ease::InOutSine);
    PlayerMovementController* player = _playerMovementController.get();
    if (!player) {
        // With the player gone there is no walk to wait for; going straight to the next step keeps
        // the ship on its way.
        OnPlayerInside();
        return;
    }
    player->MoveToPointWithTween(insidePoint.get(), [self = engine::Ref<SpaceshipLaunchController>(this)] {
        if (auto* c = self.get()) c->OnPlayerInside();
    });
}

void SpaceshipLaunchController::OnPlayerInside() {
    if (PlayerMovementController* player = _playerMovementController.get())
        player->transform()->SetParent(ShipBody(), true);
    // The walk inside can be shorter than the opening. Finishing the opening here keeps two
    // rotation tweens from turning the door at once.
    _doorTween.Complete();
    if (engine::Transform* door = spaceshipDoor.get())
        _doorTween = engine::Tween::Rotate(door, engine::Vector3{0.0f, 0.0f, 0.0f}, doorCloseDuration)
                         .SetEase(engine::Ease::InOutSine);
    if (auto* ignition = ignitionParticle.get()) ignition->gameObject()->SetActive(true);
    // The delay counts from boarding, not from the closed door. With the defaults the ship lifts
    // after 1 s, while the 1.5 s closing still has half a second to go.
    engine::Tween::DelayedCall(delayBeforeTakeOff, this, &SpaceshipLaunchController::TakeOff).SetIgnoreTimeScale(true);
}

void SpaceshipLaunchController::TakeOff() {
    if (CameraController* camera = CameraController::Instance())
        camera->ShakeCamera(kTakeOffShakeDuration, kTakeOffShakeStrength, kTakeOffShakeVibrato);
    // Being speed based, the last argument is units per second and not a duration: from height 0
    // to 15 at 3 units a second takes 5 s.
    engine::Tween::MoveY(ShipBody(), kTakeOffHeight, spaceshipMovementSpeed)
        .SetSpeedBased(true)
        .SetEase(engine::Ease::Linear)
        .OnComplete(this, &SpaceshipLaunchController::LevelTransitionActions);
}

void SpaceshipLaunchController::LevelTransitionActions() {
    if (LevelManager* levels = LevelManager::Instance())
        levels->GoToNextPlanet();
    else
        engine::Log::Error("Spaceship {} has risen, but there is no level manager to change planet", gameObject()->name());
}
