#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "framework/events/game_events.h"
#include "framework/events/shared_interfaces.h"

namespace engine {
class Rigidbody;
class Animator;
class ParticleSystem;
}  // namespace engine
namespace Brindle::InputManagers {
class AInputManager;
}
class Dome;
class MountController;
class AimController;
class WeaponController;
class Weapon;
class UpgradableObject;
class GamePanel;
class WarningText;
enum class UpgradeType : int;
enum class MountType : int;

// Steers the player with the floating joystick. Inside the current dome the player walks freely;
// beyond its radius lies the stretch zone, movementRange deep, where walking outward slows down the
// farther it goes and near the outer edge (or on lifting the finger) throws the player back in.
// Entering another dome makes it current with a short slide. Also runs scripted walks, keeps the
// dome's contact point on the player, and opens and closes its own input as the rest of the game
// takes and gives back the screen.
class PlayerMovementController : public engine::Component, public IActivatable, public IMovementController {
public:
    // Settings.
    engine::Ref<Dome> dome;
    engine::Ref<engine::Transform> effector;
    float effectorPosOffset = 0.75f;
    float movementSpeed = 5.0f;
    float rotationSpeed = 150.0f;
    float rotationSpeedAiming = 20.0f;
    float jumpBackSpeed = 7.0f;
    // Depth of the stretch zone; must be above 0 (the range upgrade supplies it).
    float movementRange = 0.0f;
    bool isAutoJumpBackActive = true;
    float autoJumpBackTriggerDistanceRatio = 0.9f;
    float roadSpeedBoosterPercentage = 0.25f;
    engine::Ref<engine::GameObject> windParticle;
    engine::Ref<engine::GameObject> pathTrailParticle;
    engine::Ref<engine::ParticleSystem> domeChangeParticle;
    engine::Ref<WarningText> stretchPowerWarningText;
    float vibrationFrequencyOnStretch = 0.1f;

    static void Describe(engine::Settings<PlayerMovementController>& s);

    // IMovementController: true while the joystick gives a direction.
    bool IsMoving() const override;

    // A dome calls it when the player's collider enters it.
    void ChangeDome(Dome* enteredDome);
    // Scripted walk: turns toward the point, then walks to it; runs the callback at the end.
    void MoveToPointWithTween(engine::Transform* point, std::function<void()> movementCompletedCallback = {});
    // Stops, closes and resets the input.
    void CloseInputs();
    // Zero velocity and the idle animation.
    void StopMovement();
    // Forgets the current drag; the input stays open.
    void ResetInput();
    // A road calls it on enter (true) and exit (false).
    void SetRoadSpeedBoosterActive(bool value);
    void ShowStretchPowerWarning(int levelNeed);
    // IActivatable: death (false) and revive (true).
    void SetObjectActive(bool value) override;

    // Reads for the game and tests.
    Dome* currentDome() const { return dome.get(); }
    bool isJumpingBack() const { return _isJumpingBack; }
    bool isChangingDome() const { return _isChangingDome; }
    bool isMovingWithTween() const { return _isMovingWithTween; }
    bool isRoadSpeedBoosterActive() const { return _isRoadSpeedBoosterActive; }
    float mountSpeedMultiplier() const { return _mountSpeedMultiplier; }
    // The step speed at a distance from the dome centre, facing in or out: the speed with road and
    // mount, slowed across the stretch zone when facing out beyond the radius.
    float StepSpeed(float distanceToCentre, bool facingInward, bool& isStretch, float& over) const;
    float BaseSpeed() const;
    float lastPassedDistanceRatioBeforeJumpBack() const { return _lastPassedDistanceRatioBeforeJumpBack; }
    engine::Vector3 initialPosition() const { return _initialPosition; }
    Brindle::InputManagers::AInputManager* inputManager() const { return _inputManager.get(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void Subscribe(bool add);
    void ApplyUpgradeValues();
    void OnUpgradeApplied(UpgradeType type);
    void OnMountSelected(MountType type);
    void OnPointerUp(engine::Vector3 pos);

    engine::Vector3 InputDirection() const;
    engine::Vector3 BodyPosition() const;
    engine::GameObject* AimTarget() const;
    Weapon* CurrentWeapon() const;
    bool IsRiding() const;

    void PlaceEffector();
    void MoveInDome();
    void MoveWithoutDome();
    void MoveBodyTo(engine::Vector3 p);
    void RotateTowards(engine::Vector3 direction, bool aiming);
    void HideDragHint();
    void JumpBack();
    void OnJumpBackTweenCompleted();
    void EndJumpBack();
    void OnSlideCompleted();
    float JumpBackDistance() const;
    void OnWalkTurnCompleted();
    void OnWalkCompleted();

    void Open();
    void Close();
    void Reset();
    void ToStartPose();

    // Gating handlers.
    void OnLevelTransitionStarted();
    void OnLevelTransitionMid();
    void OnLevelTransitionCompleted(engine::Ref<Planet> planet);
    void OnPlanetSelectionTransitionStarted();
    void OnPlanetSelectionTransitionCompleted();
    void OnPopUpPanelShown();
    void OnDomeSizeIncreaseSequenceCallback(int domeId, bool isStarted);
    void OnSequenceCallback(bool isStarted);
    void OnAdvertisementShown();
    void OnPumpMachineRocketLaunched();
    void OnDomeAreaOpened(int domeId);

    engine::Ref<Brindle::InputManagers::AInputManager> _inputManager;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<MountController> _mountController;
    engine::Ref<AimController> _aimController;
    engine::Ref<WeaponController> _weaponController;
    engine::Ref<UpgradableObject> _upgradableObject;
    engine::Ref<GamePanel> _gamePanel;

    float _distBetweenDomeCenter = 0.0f;
    engine::Tween _jumpBackTween;
    bool _isJumpingBack = false;
    float _lastPassedDistanceRatioBeforeJumpBack = 0.0f;
    engine::Vector3 _initialPosition;
    bool _isRoadSpeedBoosterActive = false;
    float _mountSpeedMultiplier = 1.0f;
    engine::Tween _slideForwardTween;
    bool _isChangingDome = false;
    bool _isMovingWithTween = false;
    engine::Tween _moveTween;
    engine::Ref<engine::Transform> _walkPoint;
    std::function<void()> _walkCallback;
    engine::Ref<Dome> _slideDome;
    engine::Vector3 _effectorPosition;
    float _vibrationTimer = 0.0f;
    engine::Vector3 _lastPosOnStretch;
    float _deltaMovement = 0.0f;
    bool _doesHaveMount = false;
    // Off from death until the revive: nothing opens the input meanwhile.
    bool _isActive = true;
    bool _subscribed = false;
};
