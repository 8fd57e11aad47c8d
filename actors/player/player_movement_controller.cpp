/*
 * Walks the player from the input direction on each physics step, slows it beyond the dome's
 * radius and throws it back inside. FixedUpdate chooses between MoveInDome and MoveWithoutDome.
 * The jump back, the slide into another dome and the scripted walk move the transform by tweens
 * instead, and their flags keep MoveInDome from moving the body at the same time. Open, Close and
 * Reset control the input, and the handlers added by Subscribe call them around transitions,
 * sequences and panels. SetObjectActive switches the whole part off at death and on again at the
 * revive.
 */
#include "actors/player/player_movement_controller.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <fmt/format.h>

#include "actors/aiming/aim_controller.h"
#include "actors/player/mounts/mount_controller.h"
#include "actors/player/mounts/mount_data_manager.h"
#include "services/haptics/game_vibration_manager.h"
#include "actors/weapons/weapon_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "framework/input/a_input_manager.h"
#include "interface/hud/game_panel.h"
#include "interface/panels/ui_manager.h"
#include "interface/widgets/warning_text.h"
#include "progression/upgrades/upgradable_object.h"
#include "world/dome/dome.h"
#include "world/planet/planet.h"
#include "world/planet/skybox_plane.h"

ENGINE_REGISTER_COMPONENT(PlayerMovementController);

namespace {

constexpr int kMovementSpeed = engine::Animator::StringToHash("movementSpeed");
constexpr int kMove = engine::Animator::StringToHash("move");
constexpr int kHorizontal = engine::Animator::StringToHash("horizontal");
constexpr int kVertical = engine::Animator::StringToHash("vertical");

// Compared with a squared length, so directions shorter than 0.00001 count as zero.
constexpr float kZeroDirectionSqr = 1e-10f;
constexpr float kEffectorHeight = 1.5f;
constexpr float kJumpBackExtra = 0.5f;
constexpr float kSlideDistance = 1.5f;
constexpr float kSlideDuration = 0.25f;
constexpr float kTurnDuration = 0.25f;

bool IsZero(engine::Vector3 v) { return v.sqrMagnitude() < kZeroDirectionSqr; }

// Lets callers switch optional particles without checking whether they are set.
void SetActive(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

}  // namespace

void PlayerMovementController::Describe(engine::Settings<PlayerMovementController>& s) {
    s.Field("dome", &PlayerMovementController::dome);
    s.Field("effector", &PlayerMovementController::effector);
    s.Field("effectorPosOffset", &PlayerMovementController::effectorPosOffset);
    s.Field("movementSpeed", &PlayerMovementController::movementSpeed);
    s.Field("rotationSpeed", &PlayerMovementController::rotationSpeed);
    s.Field("rotationSpeedAiming", &PlayerMovementController::rotationSpeedAiming);
    s.Field("jumpBackSpeed", &PlayerMovementController::jumpBackSpeed);
    s.Field("movementRange", &PlayerMovementController::movementRange);
    s.Field("isAutoJumpBackActive", &PlayerMovementController::isAutoJumpBackActive);
    s.Field("autoJumpBackTriggerDistanceRatio", &PlayerMovementController::autoJumpBackTriggerDistanceRatio);
    s.Field("roadSpeedBoosterPercentage", &PlayerMovementController::roadSpeedBoosterPercentage);
    s.Field("windParticle", &PlayerMovementController::windParticle);
    s.Field("pathTrailParticle", &PlayerMovementController::pathTrailParticle);
    s.Field("domeChangeParticle", &PlayerMovementController::domeChangeParticle);
    s.Field("stretchPowerWarningText", &PlayerMovementController::stretchPowerWarningText);
    s.Field("vibrationFrequencyOnStretch", &PlayerMovementController::vibrationFrequencyOnStretch);
}

// ---- lifecycle ----

void PlayerMovementController::Awake() {
    _inputManager = GetComponent<Brindle::InputManagers::AInputManager>();
    _rigidbody = GetComponent<engine::Rigidbody>();
    _animator = GetComponentInChildren<engine::Animator>(true);
    _aimController = GetComponent<AimController>();
    _upgradableObject = GetComponent<UpgradableObject>();
    _mountController = GetComponent<MountController>();
    _weaponController = GetComponent<WeaponController>();
    // The pose that ToStartPose returns to is wherever the object stands at this moment, not a
    // configured point.
    _initialPosition = transform()->position();
}

void PlayerMovementController::OnEnable() { Subscribe(true); }
void PlayerMovementController::OnDisable() { Subscribe(false); }

// Adds or removes all handlers through one list, so the two directions can't drift apart. A new
// event belongs here and nowhere else.
void PlayerMovementController::Subscribe(bool add) {
    // A repeated call with the same value does nothing, so no handler is added twice.
    if (add == _subscribed) return;
    _subscribed = add;
    using Brindle::EventManager::Get;
    // Generic in both parameters, because the events carry different arguments and their handlers
    // have different signatures.
    auto bus = [this, add](auto& event, auto handler) {
        if (add)
            event.AddListener(this, handler);
        else
            event.RemoveListener(this, handler);
    };
    if (_inputManager) {
        if (add)
            _inputManager->PointerUp.Add(this, &PlayerMovementController::OnPointerUp);
        else
            _inputManager->PointerUp.Remove(this, &PlayerMovementController::OnPointerUp);
    }
    if (_upgradableObject) {
        if (add)
            _upgradableObject->UpgradeApplied.Add(this, &PlayerMovementController::OnUpgradeApplied);
        else
            _upgradableObject->UpgradeApplied.Remove(this, &PlayerMovementController::OnUpgradeApplied);
    }
    bus(Get<MountSelected>(), &PlayerMovementController::OnMountSelected);
    bus(Get<LevelTransitionStarted>(), &PlayerMovementController::OnLevelTransitionStarted);
    bus(Get<LevelTransitionMid>(), &PlayerMovementController::OnLevelTransitionMid);
    bus(Get<LevelTransitionCompleted>(), &PlayerMovementController::OnLevelTransitionCompleted);
    bus(Get<PlanetSelectionTransitionStarted>(), &PlayerMovementController::OnPlanetSelectionTransitionStarted);
    bus(Get<PlanetSelectionTransitionCompleted>(), &PlayerMovementController::OnPlanetSelectionTransitionCompleted);
    bus(Get<PopUpPanelShown>(), &PlayerMovementController::OnPopUpPanelShown);
    bus(Get<DomeSizeIncreaseSequenceCallback>(), &PlayerMovementController::OnDomeSizeIncreaseSequenceCallback);
    bus(Get<RepairSpaceShipTutorialCameraMovementSequenceCallback>(), &PlayerMovementController::OnSequenceCallback);
    bus(Get<QuestPanSequenceCallback>(), &PlayerMovementController::OnSequenceCallback);
    bus(Get<MountOfferSequenceCallback>(), &PlayerMovementController::OnSequenceCallback);
    bus(Get<AdvertisementShown>(), &PlayerMovementController::OnAdvertisementShown);
    bus(Get<PumpMachineRocketLaunched>(), &PlayerMovementController::OnPumpMachineRocketLaunched);
    bus(Get<DomeAreaOpened>(), &PlayerMovementController::OnDomeAreaOpened);
}

void PlayerMovementController::Start() { ApplyUpgradeValues(); }

// An upgrade value of zero or less leaves the configured speed or range in place.
void PlayerMovementController::ApplyUpgradeValues() {
    if (!_upgradableObject) return;
    const float speed = _upgradableObject->GetUpgradeValue(UpgradeType::PlayerMovementSpeed);
    if (speed > 0.0f) movementSpeed = speed;
    const float range = _upgradableObject->GetUpgradeValue(UpgradeType::PlayerMovementRangeOutsideDome);
    if (range > 0.0f) movementRange = range;
}

void PlayerMovementController::OnUpgradeApplied(UpgradeType type) {
    if (type == UpgradeType::PlayerMovementSpeed || type == UpgradeType::PlayerMovementRangeOutsideDome)
        ApplyUpgradeValues();
}

// Sets the multiplier used by BaseSpeed. PlayerDamageController sends None at death, which brings
// it back to 1.
void PlayerMovementController::OnMountSelected(MountType type) {
    if (type == MountType::None) {
        _doesHaveMount = false;
        _mountSpeedMultiplier = 1.0f;
        return;
    }
    auto* catalogue = MountDataManager::Instance();
    const MountData* data = catalogue ? catalogue->GetMountData(type) : nullptr;
    // For a mount the catalogue doesn't know, the previous multiplier and flag stay as they were.
    if (!data) return;
    _doesHaveMount = true;
    _mountSpeedMultiplier = data->movementMultiplier;
}

// ---- reads ----

engine::Vector3 PlayerMovementController::InputDirection() const {
    return _inputManager ? _inputManager->InputDirection() : engine::Vector3::zero();
}

bool PlayerMovementController::IsMoving() const { return InputDirection().magnitude() > 0.0f; }

// Reads the position from the same object that MoveBodyTo writes to, so each step starts from
// where the last one was sent.
engine::Vector3 PlayerMovementController::BodyPosition() const {
    return _rigidbody ? _rigidbody->position() : transform()->position();
}

engine::GameObject* PlayerMovementController::AimTarget() const {
    return _aimController ? _aimController->AimTarget() : nullptr;
}

Weapon* PlayerMovementController::CurrentWeapon() const {
    return _weaponController ? _weaponController->CurrentWeapon() : nullptr;
}

bool PlayerMovementController::IsRiding() const { return _mountController && _mountController->IsMounting(); }

// The booster is added before the mount multiplies: a speed of 5 with a booster of 0.2 and a mount
// of 1.5 gives (5 + 1) * 1.5 = 9.
float PlayerMovementController::BaseSpeed() const {
    float s = movementSpeed;
    if (_isRoadSpeedBoosterActive) s += s * roadSpeedBoosterPercentage;
    return s * _mountSpeedMultiplier;
}

// Gives the speed for one step. Inside the radius, or when facing the centre, it is the full base
// speed. Facing outward beyond the radius it falls in a straight line to zero at the end of
// movementRange.
float PlayerMovementController::StepSpeed(float distanceToCentre, bool facingInward, bool& isStretch,
                                          float& over) const {
    const float s = BaseSpeed();
    const float radius = dome ? dome->DomeRadius() : 0.0f;
    // Facing inward never slows the player. Otherwise one who had reached the outer end, where the
    // speed is zero, could not walk back.
    isStretch = !(facingInward || distanceToCentre < radius);
    over = 0.0f;
    if (!isStretch) return s;
    // Works out to the distance beyond the radius: with a range of 4, a radius of 10 and a
    // distance of 11 it is 4 - (4 + 10 - 11) = 1.
    over = movementRange - (movementRange + radius - distanceToCentre);
    // A zone without depth gives no room at all beyond the radius.
    const float h = movementRange > 0.0f ? s - (s / movementRange) * over : 0.0f;
    return engine::Mathf::Clamp(h, 0.0f, s);
}

// ---- physics step ----

void PlayerMovementController::FixedUpdate() {
    if (!dome) {
        MoveWithoutDome();
        return;
    }
    // Placed before the check for the scripted walk, so the dome keeps following the player while
    // a tween moves it.
    PlaceEffector();
    if (_isMovingWithTween) return;
    MoveInDome();
}

// Puts the effector beyond the player, away from the dome's centre, and raises it. The stored
// position is also what ChangeDome hands to both domes.
void PlayerMovementController::PlaceEffector() {
    const engine::Vector3 position = transform()->position();
    const engine::Vector3 u = (position - dome->transform()->position()).normalized();
    _effectorPosition = position + u * effectorPosOffset + engine::Vector3(0.0f, kEffectorHeight, 0.0f);
    if (effector) effector->SetPosition(_effectorPosition);
    dome->UpdateEffectorPosition(_effectorPosition);
}

void PlayerMovementController::MoveInDome() {
    const engine::Vector3 direction = InputDirection();
    engine::GameObject* target = AimTarget();
    Weapon* weapon = CurrentWeapon();
    // A jump back or a dome change counts as no input here, so the step doesn't move the body
    // against the running tween.
    if (IsZero(direction) || _isJumpingBack || _isChangingDome) {
        if (IsRiding()) _mountController->StopMountMovement();
        StopMovement();
        // A standing player may still turn to its target, but only if the weapon asks for it.
        if (target && weapon && weapon->RotateToTargetAutomatically())
            RotateTowards(target->transform()->position() - transform()->position(), true);
        return;
    }

    const engine::Vector3 body = BodyPosition();
    const engine::Vector3 centre = dome->transform()->position();
    const float d = engine::Vector3::Distance(body, centre);
    // Kept for JumpBackDistance, which reads it later in JumpBack and ChangeDome.
    _distBetweenDomeCenter = d;
    const engine::Vector3 c = (centre - body).normalized();
    // Uses the facing left by earlier steps, since RotateTowards runs further down. A player
    // turning back gets full speed only once the body points inward.
    const bool facingInward = engine::Vector3::Dot(c, transform()->forward()) > 0.0f;
    bool isStretch = false;
    float over = 0.0f;
    const float h = StepSpeed(d, facingInward, isStretch, over);
    if (isStretch) {
        // Counts distance and not time: it adds the movement stored by the previous moving step,
        // so the pulses follow how far the player walks.
        _vibrationTimer += _deltaMovement;
        if (_vibrationTimer >= vibrationFrequencyOnStretch) {
            _vibrationTimer = 0.0f;
            GameVibrationManager::Instance()->Vibrate(VibrationType::SoftImpact);
        }
        // With a range of 4 and a ratio of 0.75, the throw starts 3 units beyond the radius,
        // without waiting for the pointer to be released.
        if (isAutoJumpBackActive && over >= movementRange * autoJumpBackTriggerDistanceRatio) {
            JumpBack();
            // The throw now owns the position, so the rest of this step must not move the body as
            // well.
            return;
        }
    }

    // Only a ranged weapon separates facing from walking: the player looks at the target and may
    // step sideways or backwards. With other weapons it faces the way it walks.
    const bool aimsRanged = target && weapon && weapon->WeaponType() == WeaponType::Ranged;
    engine::Vector3 facing = direction;
    if (aimsRanged) facing = (target->transform()->position() - transform()->position()).normalized();
    // A target selects the aiming turn speed even when the player faces its walking direction.
    RotateTowards(facing, target != nullptr);

    if (_jumpBackTween.IsPlaying()) _jumpBackTween.Kill();

    // The direction isn't normalized, so a half-pushed stick gives half a step. At 4.5 units a
    // second, a step of 0.02 seconds and a full push it moves 0.09 units.
    const engine::Vector3 p = body + direction * h * engine::Time::fixedDeltaTime();
    _deltaMovement = engine::Vector3::Distance(_lastPosOnStretch, p);
    MoveBodyTo(p);
    // Where the body stands once this step's move is done, so each pulse comes after 0.1 units walked.
    if (isStretch) _lastPosOnStretch = p;

    const float s = BaseSpeed();
    // The share of full speed, for the animation: a step speed of 4.5 out of 6 with a full push
    // gives 0.75. A base speed of zero gives 0 instead of a division by zero.
    const float a = s > 0.0f ? engine::Mathf::Clamp01(h / s * direction.magnitude()) : 0.0f;
    // While riding, the speed goes to the mount and the player's own walking parameters are left
    // alone.
    if (IsRiding()) {
        _mountController->SetSpeed(a);
    } else if (_animator) {
        _animator->SetFloat(kMovementSpeed, a);
        _animator->SetBool(kMove, !aimsRanged);
    }
    if (aimsRanged && _animator) {
        // The player looks at the target, so the walking direction is turned into its local axes:
        // moving to its own right gives a positive x whatever the world direction.
        const engine::Vector3 local = transform()->InverseTransformDirection(direction);
        _animator->SetFloat(kHorizontal, local.x);
        _animator->SetFloat(kVertical, local.z);
    }
    HideDragHint();
}

// Used while no dome is set. There is no centre to measure from, so there is no slowdown at an
// edge and no throw back.
void PlayerMovementController::MoveWithoutDome() {
    const engine::Vector3 direction = InputDirection();
    engine::GameObject* target = AimTarget();
    const bool riding = IsRiding();
    // On foot the player faces its target whatever the weapon. While riding it faces the walking
    // direction.
    if (target && !riding)
        RotateTowards(target->transform()->position() - transform()->position(), true);
    else
        RotateTowards(direction, target != nullptr);
    MoveBodyTo(BodyPosition() + direction * movementSpeed * engine::Time::fixedDeltaTime());
    const float a = engine::Mathf::Clamp01(direction.magnitude());
    if (riding) _mountController->SetSpeed(a);
    if (!_animator) return;
    _animator->SetFloat(kMovementSpeed, a);
    _animator->SetBool(kMove, target == nullptr);
    if (target) {
        const engine::Vector3 local = transform()->InverseTransformDirection(direction);
        _animator->SetFloat(kHorizontal, local.x);
        _animator->SetFloat(kVertical, local.z);
    }
}

void PlayerMovementController::MoveBodyTo(engine::Vector3 p) {
    if (_rigidbody)
        _rigidbody->MovePosition(p);
    else
        transform()->SetPosition(p);
}

void PlayerMovementController::RotateTowards(engine::Vector3 direction, bool aiming) {
    // A zero vector has no heading, so the player keeps its current rotation.
    if (IsZero(direction)) return;
    engine::Quaternion look = engine::Quaternion::LookRotation(direction);
    // Only the turn about the vertical axis.
    look.x = 0.0f;
    look.z = 0.0f;
    // Dropping x and z shortens the quaternion, so y and w are scaled back to unit length. If
    // nothing is left of them, the identity is used instead of dividing by zero.
    const float length = std::sqrt(look.y * look.y + look.w * look.w);
    look = length < FLT_MIN ? engine::Quaternion::identity()
                            : engine::Quaternion(0.0f, look.y / length, 0.0f, look.w / length);
    // The share of the remaining turn made in this step: 0.02 seconds at a speed of 10 covers a
    // fifth. The cap at 1 below keeps a high speed from turning past the goal.
    const float factor = engine::Time::fixedDeltaTime() * (aiming ? rotationSpeedAiming : rotationSpeed);
    const engine::Quaternion next = engine::Quaternion::Slerp(transform()->rotation(), look, std::min(factor, 1.0f));
    if (_rigidbody)
        _rigidbody->SetRotation(next);
    else
        transform()->SetRotation(next);
}

// Runs on each moving step, so the panel is looked up once and kept. If it isn't there yet, the
// next step tries again.
void PlayerMovementController::HideDragHint() {
    if (!_gamePanel) {
        _gamePanel = Brindle::UIManager::UIManager::Get<GamePanel>(Brindle::UIManager::PanelType::Game);
    }
    if (_gamePanel) _gamePanel->SetDragToMoveIndicatorActive(false);
}

// ---- jump-back ----

float PlayerMovementController::JumpBackDistance() const {
    const float radius = dome ? dome->DomeRadius() : 0.0f;
    // With an offset of 1, a distance of 12 and a radius of 10 this is 1 + 2 + 0.5 = 3.5. The
    // throw therefore aims 1.5 units inside the edge and is sure to cross it.
    return effectorPosOffset + (_distBetweenDomeCenter - radius) + kJumpBackExtra;
}

// Starts the throw towards the centre. Callers must have set _distBetweenDomeCenter for the
// current position, because the length is computed from it.
void PlayerMovementController::JumpBack() {
    if (!dome) return;
    _vibrationTimer = 0.0f;
    GameVibrationManager::Instance()->Vibrate(VibrationType::MediumImpact);
    Close();
    Reset();
    // Opens the way for Update, which ends the throw, and stops MoveInDome from walking meanwhile.
    _isJumpingBack = true;
    StopMovement();
    const engine::Vector3 body = BodyPosition();
    const engine::Vector3 c = (dome->transform()->position() - body).normalized();
    const float distance = JumpBackDistance();
    _lastPassedDistanceRatioBeforeJumpBack = movementRange > 0.0f ? distance / movementRange : 0.0f;
    _jumpBackTween.Kill();
    // Speed based, so jumpBackSpeed is in units per second and a longer throw takes longer.
    _jumpBackTween = engine::Tween::Move(transform(), body + c * distance, jumpBackSpeed)
                         .SetSpeedBased()
                         .SetEase(engine::Ease::OutBack)
                         .OnComplete(this, &PlayerMovementController::OnJumpBackTweenCompleted);
}

void PlayerMovementController::Update() {
    if (!_isJumpingBack || !dome) return;
    const float d = engine::Vector3::Distance(transform()->position(), dome->transform()->position());
    // The throw ends as soon as the player is back at the radius, usually before the tween reaches
    // its end. The ripple thus starts where the edge is crossed.
    if (d <= dome->DomeRadius()) {
        dome->Ripple(_lastPassedDistanceRatioBeforeJumpBack, transform()->position());
        EndJumpBack();
    }
}

void PlayerMovementController::OnJumpBackTweenCompleted() {
    // Odd data can leave the end of the throw outside the radius: the input must not stay closed.
    if (_isJumpingBack) EndJumpBack();
}

// Shared by the crossing in Update and the end of the tween. The flag is cleared first, so
// whichever comes second finds nothing to do.
void PlayerMovementController::EndJumpBack() {
    _isJumpingBack = false;
    Open();
    _jumpBackTween.Kill();
    StopMovement();
}

void PlayerMovementController::OnPointerUp(engine::Vector3 /*pos*/) {
    if (!dome) return;
    const float d = engine::Vector3::Distance(BodyPosition(), dome->transform()->position());
    // Releasing the pointer inside the dome is an ordinary stop. Exactly at the radius counts as
    // outside.
    if (d < dome->DomeRadius()) return;
    // The throw's length is measured from where the player stands now, not from the last step that moved.
    _distBetweenDomeCenter = d;
    JumpBack();
}

// ---- dome change ----

void PlayerMovementController::ChangeDome(Dome* enteredDome) {
    // Entering the current dome again is ignored, so one change can't start the slide and the
    // shockwave twice.
    if (!enteredDome || !dome || enteredDome == dome.get()) return;
    // Has to come before dome is replaced, because JumpBackDistance measures against the radius of
    // the dome being left.
    const float ratio = movementRange > 0.0f ? JumpBackDistance() / movementRange : 0.0f;
    _lastPassedDistanceRatioBeforeJumpBack = ratio;
    dome->PlayerLeftDome(_effectorPosition, ratio);
    dome = enteredDome;
    // The new dome gets the effector now instead of waiting for the next physics step.
    enteredDome->UpdateEffectorPosition(_effectorPosition);
    enteredDome->SetPlayerTransform(transform());
    GameVibrationManager::Instance()->Vibrate(VibrationType::MediumImpact);
    if (domeChangeParticle) {
        if (domeChangeParticle->isPlaying()) domeChangeParticle->Stop(true);
        domeChangeParticle->Play();
    }
    enteredDome->StartShockwave(_effectorPosition);
    _isChangingDome = true;
    _slideForwardTween.Kill();
    // Remembered separately from dome, so the completion announces the dome this slide was started
    // for even if dome is replaced meanwhile.
    _slideDome = enteredDome;
    _slideForwardTween =
        engine::Tween::Move(transform(), transform()->position() + transform()->forward() * kSlideDistance,
                            kSlideDuration)
            .SetEase(engine::Ease::OutQuart)
            .OnComplete(this, &PlayerMovementController::OnSlideCompleted);
}

// DomeChanged goes out only after the slide, with the flag already cleared, so listeners find the
// player able to walk again.
void PlayerMovementController::OnSlideCompleted() {
    _isChangingDome = false;
    if (_slideDome) Brindle::EventManager::Get<DomeChanged>().Execute(_slideDome->DomeId());
}

// ---- scripted walk ----

void PlayerMovementController::MoveToPointWithTween(engine::Transform* point,
                                                    std::function<void()> movementCompletedCallback) {
    _isMovingWithTween = true;
    _moveTween.Kill();
    _walkPoint = point;
    _walkCallback = std::move(movementCompletedCallback);
    const engine::Vector3 to = point ? point->position() - transform()->position() : engine::Vector3::zero();
    _moveTween = engine::Tween::Rotate(transform(), engine::Quaternion::LookRotation(to), kTurnDuration)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(this, &PlayerMovementController::OnWalkTurnCompleted);
}

void PlayerMovementController::OnWalkTurnCompleted() {
    if (_animator) _animator->SetBool(kMove, true);
    // The point's position of this moment: it may have moved during the turn.
    const engine::Vector3 end = _walkPoint ? _walkPoint->position() : transform()->position();
    // Speed based like the throw: 10 units at a movementSpeed of 5 take 2 seconds.
    _moveTween = engine::Tween::Move(transform(), end, movementSpeed)
                     .SetSpeedBased()
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(this, &PlayerMovementController::OnWalkCompleted);
}

void PlayerMovementController::OnWalkCompleted() {
    _isMovingWithTween = false;
    if (_animator) _animator->SetBool(kMove, false);
    // The callback is taken out and the member emptied before the call. A callback that starts
    // another walk can then store its own without it being wiped afterwards.
    auto callback = std::move(_walkCallback);
    _walkCallback = nullptr;
    if (callback) callback();
}

// ---- direct calls ----

void PlayerMovementController::CloseInputs() {
    StopMovement();
    Close();
    Reset();
}

void PlayerMovementController::StopMovement() {
    if (_rigidbody) {
        _rigidbody->SetVelocity(engine::Vector3::zero());
        _rigidbody->SetAngularVelocity(engine::Vector3::zero());
    }
    if (!_animator) return;
    _animator->SetBool(kMove, false);
    // The two strafing parameters are only driven while aiming at a target, so only then are they
    // set back.
    if (AimTarget()) {
        _animator->SetFloat(kHorizontal, 0.0f);
        _animator->SetFloat(kVertical, 0.0f);
    }
}

void PlayerMovementController::ResetInput() { Reset(); }

void PlayerMovementController::SetRoadSpeedBoosterActive(bool value) {
    _isRoadSpeedBoosterActive = value;
    SetActive(windParticle, value);
}

void PlayerMovementController::ShowStretchPowerWarning(int levelNeed) {
    if (!stretchPowerWarningText) return;
    stretchPowerWarningText->SetWarningText(fmt::format("YOU NEED LV. {} SUIT!", levelNeed));
    stretchPowerWarningText->ShowWarningText(-1.0f);
}

// ---- input gating ----

void PlayerMovementController::Open() {
    // A dead player stays still until the revive switches it on again.
    if (_inputManager && _isActive) _inputManager->SetCanGetInput(true);
}

// Only shuts the gate. Callers pair it with Reset, which resets the input manager itself.
void PlayerMovementController::Close() {
    if (_inputManager) _inputManager->SetCanGetInput(false);
}

void PlayerMovementController::Reset() {
    if (_inputManager) _inputManager->ResetInputManager();
}

// Writes the pose to both the rigidbody and the transform, so that neither keeps the old place and
// pulls the player back to it.
void PlayerMovementController::ToStartPose() {
    if (_rigidbody) {
        _rigidbody->SetPosition(_initialPosition);
        _rigidbody->SetRotation(engine::Quaternion::identity());
    }
    transform()->SetPositionAndRotation(_initialPosition, engine::Quaternion::identity());
}

// Called by PlayerDamageController through its list of parts: false at death, true at the revive,
// which also moves the player to the start pose.
void PlayerMovementController::SetObjectActive(bool value) {
    if (value) {
        // Must be set before Open, which does nothing for an inactive player.
        _isActive = true;
        Open();
        ToStartPose();
        SetActive(pathTrailParticle, true);
        return;
    }
    // Set before the rest, so that an Open caused by the steps below, or by an event during the
    // death, leaves the input closed.
    _isActive = false;
    // Nothing may carry the body on during the death: the throw back ends, a dome slide lands at once.
    if (_isJumpingBack) {
        _isJumpingBack = false;
        _jumpBackTween.Kill();
    }
    // Completed and not killed, because OnSlideCompleted is what clears _isChangingDome. If the
    // flag stayed set, MoveInDome would ignore the input after the revive.
    if (_isChangingDome) _slideForwardTween.Complete();
    Reset();
    StopMovement();
    Close();
    SetActive(windParticle, false);
    SetActive(pathTrailParticle, false);
}

void PlayerMovementController::OnLevelTransitionStarted() {
    Close();
    Reset();
    // Detached first, so the player no longer moves with or depends on a parent from the level
    // being left.
    transform()->SetParent(nullptr, true);
    SetActive(pathTrailParticle, false);
}

// The move to the start pose happens midway, while the input is closed by the start handler.
void PlayerMovementController::OnLevelTransitionMid() { ToStartPose(); }

void PlayerMovementController::OnLevelTransitionCompleted(engine::Ref<Planet> planet) {
    // Set before the input opens, so the first step is measured against the new planet's dome.
    // Without a planet the old dome stays.
    if (planet) dome = planet->MasterDome();
    SetActive(windParticle, false);
    Open();
    SetActive(pathTrailParticle, true);
}

void PlayerMovementController::OnPlanetSelectionTransitionStarted() {
    Close();
    Reset();
}

void PlayerMovementController::OnPlanetSelectionTransitionCompleted() { Open(); }

// Ends the current movement but leaves the gate as it is, so no later event has to open it again.
void PlayerMovementController::OnPopUpPanelShown() {
    Reset();
    StopMovement();
}

// Drops the dome id, so the dome sequence shares the handler of the other camera sequences.
void PlayerMovementController::OnDomeSizeIncreaseSequenceCallback(int /*domeId*/, bool isStarted) {
    OnSequenceCallback(isStarted);
}

// Expects a start and an end call. If the end never came, the input would stay closed until
// another handler opened it.
void PlayerMovementController::OnSequenceCallback(bool isStarted) {
    if (isStarted)
        Close();
    else
        Open();
    if (isStarted) Reset();
}

void PlayerMovementController::OnAdvertisementShown() {
    Reset();
    StopMovement();
}

// There is no matching end event here: the input stays closed until one of the other handlers
// calls Open.
void PlayerMovementController::OnPumpMachineRocketLaunched() {
    Close();
    Reset();
}

// Opens the input for whichever dome was opened. A dead player stays closed, because Open checks
// _isActive.
void PlayerMovementController::OnDomeAreaOpened(int /*domeId*/) { Open(); }
