#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"

namespace engine {
class Collider;
class Image;
class ParticleSystem;
}  // namespace engine
class InteractionArea;
class PlayerMovementController;

// The launch pad of a repaired spaceship. Standing on it fills a ring; a full ring walks the player
// aboard, the door closes behind them, the ship rises and the game moves on to the next planet. On
// the last planet a coming-soon area stands in for the pad.
class SpaceshipLaunchController : public engine::Component {
public:
    static constexpr float kTakeOffHeight = 15.0f;
    static constexpr float kTakeOffShakeDuration = 1.0f;
    static constexpr float kTakeOffShakeStrength = 1.0f;
    static constexpr int kTakeOffShakeVibrato = 20;

    engine::Ref<InteractionArea> launchArea;
    engine::Ref<engine::GameObject> launchAreaFillHolder;
    engine::Ref<engine::GameObject> comingSoonArea;
    engine::Ref<engine::Image> launchAreaFiller;
    float launchAreaFillDuration = 1.5f;
    engine::Ref<engine::Collider> spaceshipCollider;
    engine::Ref<engine::Transform> doorPoint;
    engine::Ref<engine::Transform> insidePoint;
    engine::Ref<engine::Transform> spaceshipDoor;
    engine::Vector3 doorOpenRotation;
    float doorOpenDuration = 1.5f;
    float doorCloseDuration = 1.5f;
    engine::Ref<engine::ParticleSystem> ignitionParticle;
    float delayBeforeTakeOff = 1.0f;
    float spaceshipMovementSpeed = 3.0f;

    static void Describe(engine::Settings<SpaceshipLaunchController>& s);

    // Shows the pad (or, on the last planet, the coming-soon area).
    void ActivateLaunchController();
    void OnUserEnteredLaunchArea(engine::GameObject* user);
    void OnUserExitedLaunchArea(engine::GameObject* user);
    void StartLaunchSequence();
    // The ship has risen: on to the next planet.
    void LevelTransitionActions();

    bool IsLaunchStarted() const { return _isLaunchStarted; }
    bool IsActivated() const { return _isListening; }

    void Awake() override;
    void OnDisable() override;

private:
    void OnPlayerAtDoor();
    void OnPlayerInside();
    void TakeOff();
    void SetFill(float amount);
    engine::Transform* ShipBody() const;

    engine::Ref<PlayerMovementController> _playerMovementController;
    engine::Tween _fillTween;
    engine::Tween _doorTween;
    bool _isLaunchStarted = false;
    bool _isListening = false;
};
