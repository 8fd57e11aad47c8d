/*
 * Runs a proximity query from the owner's position on each physics step while active, then filters
 * the hits by angle. Awake sizes a buffer that the query refills on every scan, so scanning needs
 * no new query array. Scan rebuilds the list, the nearest object and its distance from nothing, so
 * readers see only the latest step. Angle and distance are measured to the object's transform
 * position, not to the collider's surface.
 */
#include "actors/combat/field_of_view.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/mathf.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

ENGINE_REGISTER_COMPONENT(FieldOfView);

void FieldOfView::Describe(engine::Settings<FieldOfView>& s) {
    s.Field("radius", &FieldOfView::radius);
    s.Field("viewAngle", &FieldOfView::viewAngle);
    s.Field("lookAngle", &FieldOfView::lookAngle);
    s.Field("layersToConsider", &FieldOfView::layersToConsider);
    s.Field("activateOnAwake", &FieldOfView::activateOnAwake);
    s.Field("maxQuerySize", &FieldOfView::maxQuerySize);
}

void FieldOfView::Awake() {
    // The buffer's size caps the hits per scan and is fixed here; a later change of maxQuerySize
    // has no effect until Awake runs again. Zero or negative settings still give one slot.
    _buffer.assign(static_cast<size_t>(std::max(1, maxQuerySize)), nullptr);
    _isActive = activateOnAwake;
}

void FieldOfView::SetActive(bool value) {
    _isActive = value;
    if (!value) {
        _objectsInFov.clear();
        _nearestObject = nullptr;
    }
}

void FieldOfView::FixedUpdate() {
    if (_isActive) Scan();
}

void FieldOfView::Scan() {
    _nearestObject = nullptr;
    _objectsInFov.clear();
    _distanceToNearestObject = 0.0f;
    const engine::Vector3 origin = transform()->position();
    const int found = engine::Physics::OverlapSphereNonAlloc(origin, radius, std::span<engine::Collider*>(_buffer),
                                                             layersToConsider, engine::Triggers::Include);
    if (found <= 0) return;
    engine::Vector3 look = transform()->forward();
    if (lookAngle > 0.0f) {
        // Heading 30 with lookAngle 90 gives 120 degrees, so look is about (0.87, 0, -0.5): always
        // level, whatever the pitch.
        const float a = (transform()->eulerAngles().y + lookAngle) * engine::Mathf::Deg2Rad;
        look = engine::Vector3(std::sin(a), 0.0f, std::cos(a));
    }
    // A collider can touch the sphere while its object's origin lies outside. With radius 5, an
    // origin at 5.4 still beats the starting 6.
    float best = radius + 1.0f;
    for (int i = 0; i < found; ++i) {
        engine::Collider* c = _buffer[static_cast<size_t>(i)];
        if (!c) continue;
        engine::GameObject* go = c->gameObject();
        const engine::Vector3 to = go->transform()->position() - origin;
        // An object at the sensor's own position counts as in view.
        const float angle = to.sqrMagnitude() < 1e-10f ? 0.0f : engine::Vector3::Angle(look, to);
        // viewAngle is the full opening, so 90 admits up to 45 degrees on either side.
        if (angle > viewAngle * 0.5f) continue;
        // An object with several colliders is listed once per collider.
        _objectsInFov.emplace_back(go);
        const float distance = to.magnitude();
        if (distance < best) {
            best = distance;
            _nearestObject = go;
        }
    }
    _distanceToNearestObject = best;
}
