/*
 * Moves one camera rig through the world, turns labels toward it and drives a timed cull point on
 * a mesh's material. The rig is placed either by the smoothed follow in LateUpdate, which runs
 * only while _canFollow is set, or by a tween sequence from MoveToPoint, which clears that flag
 * first. SetCanFollow hands control back to the follow. LookToCamera finds the rig through
 * CameraController::Instance() and falls back to the engine's main camera; CullableObject works on
 * its own renderer alone.
 */
#include "world/camera/camera_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "services/remote_config/game_data_manager.h"

ENGINE_REGISTER_COMPONENT(CameraController);
ENGINE_REGISTER_COMPONENT(LookToCamera);
ENGINE_REGISTER_COMPONENT(CullableObject);

namespace {
engine::Ref<CameraController>& InstanceRef() {
    static engine::Ref<CameraController> instance;
    return instance;
}

// Each angle in 0 to 360, as the follow pose is written.
engine::Vector3 Wrapped(engine::Vector3 euler) {
    // std::fmod keeps the sign of its input, so negative remainders are lifted by a full turn: 370
    // gives 10, and -10 stays -10 and becomes 350.
    const auto wrap = [](float a) {
        float r = std::fmod(a, 360.0f);
        return r < 0.0f ? r + 360.0f : r;
    };
    return {wrap(euler.x), wrap(euler.y), wrap(euler.z)};
}
}  // namespace

CameraController* CameraController::Instance() { return InstanceRef().get(); }

void CameraController::Awake() {
    // A second rig destroys its own object and returns before it touches the shared instance, so
    // the first one stays registered.
    if (InstanceRef() && InstanceRef().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    // Going through the setter also caches the Rigidbody of a target assigned in the settings.
    SetFollowTarget(followTarget.get());
    _camera = GetComponentInChildren<engine::Camera>(true);
    _canFollow = true;
    _isShaking = false;
    // The angle the rig has at this moment becomes the follow angle that LateUpdate and
    // MoveToFollowPosition return to, so the rig must already be turned correctly here.
    _followRotation = transform()->rotation();
}

void CameraController::OnDestroy() {
    // Only the registered rig empties the slot; a discarded duplicate must leave the first one in
    // place.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void CameraController::Start() {
    // The remote configuration chooses among the offsets.
    if (auto* remote = GameDataManager::Instance()) ChangeCameraSetting(remote->CamSettings());
}

void CameraController::SetFollowTarget(engine::Transform* target) {
    followTarget = target;
    // Replaced together with the target, because TargetPoint prefers the body: one kept from an
    // earlier target would go on pulling the rig toward it.
    _followRB = target ? target->GetComponent<engine::Rigidbody>() : nullptr;
}

engine::Camera* CameraController::MainCamera() const { return _camera.get(); }

// Falls back from the body to the target's transform, and without a target to the rig's own
// position.
engine::Vector3 CameraController::TargetPoint() const {
    if (_followRB) return _followRB->position();
    return followTarget ? followTarget->position() : transform()->position();
}

void CameraController::LateUpdate() {
    if (!_canFollow || !followTarget || !followTarget->gameObject()->activeInHierarchy()) return;
    // The fixed step, not the frame time: every frame covers the same share of the way.
    const float t = engine::Mathf::Clamp01(engine::Time::fixedDeltaTime() * followSpeed);
    const engine::Vector3 current = transform()->position();
    // Each frame closes the share t of the gap that is left: toward a goal at 10 with t = 0.1 the
    // rig goes from 0 to 1, then to 1.9.
    transform()->SetPosition(current + (TargetPoint() + offset - current) * t);
    transform()->SetRotation(engine::Quaternion::Lerp(transform()->rotation(), _followRotation, t));
}

void CameraController::StopMove() {
    if (_moveToPositionSequence.IsActive()) _moveToPositionSequence.Kill(false);
}

void CameraController::SetCanFollow(bool value, float delay) {
    // The flight ends at once even when the flag itself changes only after the delay.
    if (value) StopMove();
    // The newest request wins. A delayed switch left running would wake later and overwrite the
    // value set here.
    if (_pendingFollowChange) {
        StopRoutine(_pendingFollowChange);
        _pendingFollowChange = {};
    }
    if (delay <= 0.0f) {
        _canFollow = value;
        return;
    }
    _pendingFollowChange = StartRoutine(SetCanFollowLater(value, delay));
}

engine::Routine CameraController::SetCanFollowLater(bool value, float delay) {
    co_await engine::SecondsRealtime(delay);
    // The routine is about to end, so its handle is cleared; a later SetCanFollow then has no
    // finished routine to stop.
    _pendingFollowChange = {};
    _canFollow = value;
}

void CameraController::MoveToPoint(engine::Vector3 position, engine::Vector3 rotation, float moveDuration,
                                   std::function<void()> movementCompletedCallback) {
    // Following goes off first, since LateUpdate would otherwise write its own pose over the
    // tween's. It stays off after arrival until SetCanFollow turns it on.
    _canFollow = false;
    StopMove();
    _moveToPositionSequence = engine::Sequence::Create();
    // Join runs the turn alongside the move, over the same duration. Shortest turns from 350 to 10
    // degrees through 20 degrees, not back through 340.
    _moveToPositionSequence.Append(engine::Tween::Move(transform(), position, moveDuration))
        .Join(engine::Tween::Rotate(transform(), rotation, moveDuration, engine::RotateMode::Shortest))
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(this);
    // Calling an empty std::function throws, so only a set callback is registered.
    if (movementCompletedCallback) _moveToPositionSequence.OnComplete(std::move(movementCompletedCallback), this);
}

void CameraController::MoveToPoint(engine::Transform* pointToMove, float moveDuration,
                                   std::function<void()> movementCompletedCallback) {
    // A null point starts no flight and drops the callback, so a caller must not wait for it in
    // that case.
    if (!pointToMove) return;
    MoveToPoint(pointToMove->position(), pointToMove->eulerAngles(), moveDuration, std::move(movementCompletedCallback));
}

void CameraController::MoveToPoint(engine::Vector3 position, float moveDuration,
                                   std::function<void()> movementCompletedCallback) {
    // The current angles are passed as the goal, so the rig keeps the orientation it has now.
    MoveToPoint(position, transform()->eulerAngles(), moveDuration, std::move(movementCompletedCallback));
}

void CameraController::MoveToFollowPosition(float duration, std::function<void()> movementCompletedCallback) {
    // The goal is computed once, at the start: a target that moves during the flight is not
    // chased.
    MoveToPoint(TargetPoint() + offset, Wrapped(_followRotation.eulerAngles()), duration,
                std::move(movementCompletedCallback));
}

void CameraController::TeleportCamera(engine::Vector3 position, engine::Vector3 rotation) {
    _canFollow = false;
    transform()->SetPositionAndRotation(position, engine::Quaternion::Euler(rotation));
}

void CameraController::TeleportCameraToFollowTarget() {
    if (!followTarget) return;
    // Moves the rig only; its rotation and the follow flag stay as they are.
    transform()->SetPosition(followTarget->position() + offset);
}

void CameraController::ShakeCamera(float duration, float strength, int vibrato) {
    // The shake moves the child camera, not the rig, so it can run during a follow or a flight. A
    // second request is dropped until the first shake completes.
    if (_isShaking || !_camera) return;
    _isShaking = true;
    engine::Tween::ShakePosition(_camera->transform(), duration, strength, vibrato, 90.0f, false, true,
                                 engine::ShakeRandomness::Full)
        .OnComplete([this] { _isShaking = false; }, this);
}

void CameraController::ChangeCameraSetting(const std::string& setting) {
    if (setting == "A") return;
    // Index 0 marks an unknown setting. The first entry of cameraOffsets is therefore not read
    // here, but it must exist for "B" and "C" to land on indices 1 and 2.
    const size_t index = setting == "B" ? 1 : setting == "C" ? 2 : 0;
    if (index == 0) return;
    if (index >= cameraOffsets.size()) {
        engine::Log::Warning("Camera setting {} has no offset; the offset stays", setting);
        return;
    }
    offset = cameraOffsets[index];
}

// ---- LookToCamera ----

void LookToCamera::Awake() { _initialRot = transform()->rotation(); }

void LookToCamera::LateUpdate() {
    if (!canRotate) return;
    engine::Vector3 cameraPoint;
    if (auto* rig = CameraController::Instance())
        cameraPoint = rig->transform()->position();
    else if (auto* main = engine::Camera::main())
        cameraPoint = main->transform()->position();
    else
        return;
    // The two modes face opposite ways: LookAt points the label's forward axis at the camera, the
    // branch below points it away.
    if (useLookAt) {
        transform()->LookAt(cameraPoint);
        return;
    }
    const engine::Vector3 away = transform()->position() - cameraPoint;
    // At the camera's own position there is no direction to look along, so the label keeps its
    // rotation.
    if (away.sqrMagnitude() < 1e-10f) return;
    const engine::Quaternion look = engine::Quaternion::LookRotation(away);
    // Only the turn about the vertical axis follows the camera; the tilt stays as placed.
    engine::Quaternion q{_initialRot.x, look.y, 0.0f, look.w};
    // Parts of two rotations do not make a unit quaternion, so the mix is normalized. For an
    // untilted label and away = (0, -10, 10), look is about (0.38, 0, 0, 0.92); dropping its x
    // leaves (0, 0, 0, 0.92), which normalizes to no turn. A mix near zero length cannot be
    // normalized and becomes identity.
    const float length = std::sqrt(engine::Quaternion::Dot(q, q));
    transform()->SetRotation(length < 1e-6f ? engine::Quaternion::identity() : engine::Quaternion::Normalize(q));
}

// ---- CullableObject ----

void CullableObject::Awake() {
    _renderer = GetComponent<engine::Renderer>();
    // The radius is written once here, so a later change to the field does not reach the material.
    if (_renderer && _renderer->materialCount() > 0) _renderer->material()->SetFloat("_CullRadius", radius);
}

void CullableObject::Cull(engine::Vector3 position) {
    if (!_renderer || _renderer->materialCount() == 0) return;
    _renderer->material()->SetVector("_CullPosition", engine::Vector4(position, 0.0f));
    // Each call restarts the hold, so calls less than kHoldSeconds apart keep the cull going and
    // the latest position wins.
    _cullTimer = 0.0f;
    _isCulling = true;
}

void CullableObject::Update() {
    if (!_isCulling || !_renderer || _renderer->materialCount() == 0) return;
    _cullTimer += engine::Time::deltaTime();
    if (_cullTimer >= kHoldSeconds) {
        _renderer->material()->SetVector("_CullPosition", engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
        _cullTimer = 0.0f;
        _isCulling = false;
    }
}
