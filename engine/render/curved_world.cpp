/*
 * Keeps one world-wide bend per engine and lowers points by it. The static functions reach that
 * state through State(), so each call needs a current engine. The controller pushes its own
 * settings into the state in Awake, and from then on its getters read the state rather than its
 * fields.
 */
#include "engine/render/curved_world.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CurvedWorldController);

namespace {
CurvedWorldState& State() { return Engine::Current().System<CurvedWorldState>(); }
}  // namespace

float CurvedWorld::curvature() { return State().curvature; }

void CurvedWorld::SetCurvature(float amount) {
    // A NaN or infinity stored here would spread into the height of points bent later, so the
    // previous value stays in force.
    if (!std::isfinite(amount)) {
        Log::Error("World curvature {} ignored: not a number.", amount);
        return;
    }
    State().curvature = amount;
}

Transform* CurvedWorld::pivot() { return State().pivot.get(); }
void CurvedWorld::SetPivot(Transform* pivot) { State().pivot = Ref<Transform>(pivot); }

Vector3 CurvedWorld::pivotPosition() {
    Transform* p = pivot();
    return p ? p->position() : Vector3();
}

Vector3 CurvedWorld::Bend(Vector3 worldPoint) {
    const CurvedWorldState& s = State();
    const Vector3 origin = s.pivot ? s.pivot->position() : Vector3();
    const float dx = worldPoint.x - origin.x, dz = worldPoint.z - origin.z;
    // With curvature 25 and a point 10 units across from the pivot the drop is 25 * 0.001 * 100 =
    // 2.5. The pivot's own height plays no part.
    return {worldPoint.x, worldPoint.y - s.curvature * kDrop * (dx * dx + dz * dz), worldPoint.z};
}

void CurvedWorldController::Awake() {
    CurvedWorld::SetCurvature(_curvatureSize);
    CurvedWorld::SetPivot(_pivot.get());
}

float CurvedWorldController::curvatureSize() const { return CurvedWorld::curvature(); }
// The settings follow too, so that a change made before the controller wakes is not undone by it.
void CurvedWorldController::SetCurvatureSize(float amount) {
    if (std::isfinite(amount)) _curvatureSize = amount;
    CurvedWorld::SetCurvature(amount);
}
Transform* CurvedWorldController::pivot() const { return CurvedWorld::pivot(); }
void CurvedWorldController::SetPivot(Transform* pivot) {
    _pivot = Ref<Transform>(pivot);
    CurvedWorld::SetPivot(pivot);
}

}  // namespace engine
