#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/render/renderer.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

// The one camera rig: follows its target from a fixed offset and angle with a smoothed move, can
// fly to a point of interest and back, teleport, and shake its child camera.
class CameraController : public engine::Component {
public:
    engine::Ref<engine::Transform> followTarget;
    float followSpeed = 0.0f;
    engine::Vector3 offset{0.0f, 0.0f, 0.0f};
    // Offsets of the camera settings: index 1 for "B", index 2 for "C".
    std::vector<engine::Vector3> cameraOffsets;
    float shakeDurationTest = 2.0f;
    float shakeStrengthTest = 10.0f;
    int shakeVibratoTest = 2;

    static void Describe(engine::Settings<CameraController>& s) {
        s.Field("followTarget", &CameraController::followTarget);
        s.Field("followSpeed", &CameraController::followSpeed);
        s.Field("offset", &CameraController::offset);
        s.Field("cameraOffsets", &CameraController::cameraOffsets);
        s.Field("shakeDurationTest", &CameraController::shakeDurationTest);
        s.Field("shakeStrengthTest", &CameraController::shakeStrengthTest);
        s.Field("shakeVibratoTest", &CameraController::shakeVibratoTest);
    }

    static CameraController* Instance();

    engine::Camera* MainCamera() const;
    bool CanFollow() const { return _canFollow; }
    bool IsShaking() const { return _isShaking; }

    // True stops a running fly-to move first (its callback does not run). The flag changes after
    // `delay` real-time seconds, or at once for 0 or less.
    void SetCanFollow(bool value, float delay);
    void MoveToPoint(engine::Vector3 position, engine::Vector3 rotation, float moveDuration,
                     std::function<void()> movementCompletedCallback = {});
    void MoveToPoint(engine::Transform* pointToMove, float moveDuration,
                     std::function<void()> movementCompletedCallback = {});
    void MoveToPoint(engine::Vector3 position, float moveDuration,
                     std::function<void()> movementCompletedCallback = {});
    // Back to where following would put the rig; following stays off.
    void MoveToFollowPosition(float duration, std::function<void()> movementCompletedCallback = {});
    void TeleportCamera(engine::Vector3 position, engine::Vector3 rotation);
    void TeleportCameraToFollowTarget();
    void ShakeCamera(float duration, float strength, int vibrato);
    // "A", "B" or "C"; anything else changes nothing.
    void ChangeCameraSetting(const std::string& setting);
    // Points the rig at another target (the player once it exists).
    void SetFollowTarget(engine::Transform* target);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Vector3 TargetPoint() const;
    void StopMove();
    engine::Routine SetCanFollowLater(bool value, float delay);

    engine::Ref<engine::Rigidbody> _followRB;
    engine::Ref<engine::Camera> _camera;
    bool _canFollow = true;
    bool _isShaking = false;
    engine::Sequence _moveToPositionSequence;
    engine::RoutineHandle _pendingFollowChange;
    engine::Quaternion _followRotation;
};

// Turns a world label toward the camera after every frame's updates.
class LookToCamera : public engine::Component {
public:
    bool useLookAt = false;
    bool canRotate = true;

    static void Describe(engine::Settings<LookToCamera>& s) {
        s.Field("useLookAt", &LookToCamera::useLookAt);
        s.Field("canRotate", &LookToCamera::canRotate);
    }

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Quaternion _initialRot;
};

// Carries the see-through settings of a mesh around a point, held for a quarter second per call.
class CullableObject : public engine::Component {
public:
    static constexpr float kHoldSeconds = 0.25f;
    float radius = 1.0f;

    static void Describe(engine::Settings<CullableObject>& s) { s.Field("radius", &CullableObject::radius); }

    void Cull(engine::Vector3 position);
    bool IsCulling() const { return _isCulling; }

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Renderer> _renderer;
    float _cullTimer = 0.0f;
    bool _isCulling = false;
};
