/*
 * Applies curvature and pivot changes to the bend controller that Awake looks up, either directly
 * or through a tween. Without a controller the setters do nothing and the curve amount reads as 0.
 */
#include "world/rendering/curved_world_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(CurvedWorldManager);

namespace {
engine::Ref<CurvedWorldManager>& InstanceRef() {
    static engine::Ref<CurvedWorldManager> instance;
    return instance;
}
}  // namespace

CurvedWorldManager* CurvedWorldManager::Instance() { return InstanceRef().get(); }

void CurvedWorldManager::Awake() {
    if (InstanceRef() && InstanceRef().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    _controller = GetComponent<engine::CurvedWorldController>();
}

void CurvedWorldManager::OnDestroy() {
    // A destroyed duplicate must not unregister the instance that stays.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void CurvedWorldManager::SetCurveAmount(float amount, float duration) {
    if (!_controller) return;
    // Two live tweens would both write the curvature, so the old one is stopped first, also when
    // the new value is set directly.
    if (_curveAmountChangeTween.IsActive()) _curveAmountChangeTween.Kill(false);
    if (duration <= 0.0f) {
        _controller->SetCurvatureSize(amount);
        return;
    }
    engine::CurvedWorldController* controller = _controller.get();
    // The getter supplies the starting point, so an interrupted change continues from the value it
    // had reached.
    _curveAmountChangeTween = engine::Tween::To([controller] { return controller->curvatureSize(); },
                                                [controller](float v) { controller->SetCurvatureSize(v); }, amount,
                                                duration, controller);
}

float CurvedWorldManager::CurveAmount() const { return _controller ? _controller->curvatureSize() : 0.0f; }

engine::Vector3 CurvedWorldManager::PivotPosition() const {
    // Without a controller the pivot comes from the shared bend state.
    return _controller ? _controller->pivotPosition() : engine::CurvedWorld::pivotPosition();
}

void CurvedWorldManager::SetPivot(engine::Transform* pivot) {
    if (_controller) _controller->SetPivot(pivot);
}
