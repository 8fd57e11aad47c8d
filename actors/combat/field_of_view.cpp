#include "actors/combat/field_of_view.h"

#include <algorithm>
#include <span>

#include "engine/core/quaternion.h"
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
    const engine::Vector3 origin = transform()->position();
    engine::Vector3 heading = transform()->forward();
    if (lookAngle > 0.0f) heading = engine::Quaternion::AngleAxis(lookAngle, engine::Vector3::up()) * heading;
    const int found = engine::Physics::OverlapSphereNonAlloc(origin, radius, std::span<engine::Collider*>(_buffer),
                                                             layersToConsider, engine::Triggers::Include);
    struct Seen {
        engine::GameObject* object;
        float distance;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < found; ++i) {
        engine::Collider* c = _buffer[static_cast<size_t>(i)];
        if (!c) continue;
        engine::GameObject* go = c->gameObject();
        if (go == gameObject()) continue;
        const engine::Vector3 to = go->transform()->position() - origin;
        // An object at the sensor's own position counts as in view.
        const float angle = to.sqrMagnitude() < 1e-10f ? 0.0f : engine::Vector3::Angle(heading, to);
        if (angle > viewAngle * 0.5f) continue;
        if (std::any_of(seen.begin(), seen.end(), [go](const Seen& s) { return s.object == go; })) continue;
        seen.push_back({go, to.magnitude()});
    }
    std::stable_sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
    _objectsInFov.clear();
    for (const Seen& s : seen) _objectsInFov.emplace_back(s.object);
    _nearestObject = seen.empty() ? nullptr : seen.front().object;
    _distanceToNearestObject = seen.empty() ? 0.0f : seen.front().distance;
}
