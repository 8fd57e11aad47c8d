/*
 * Grows and ages trails once a frame. Enabling a TrailRenderer adds it to the engine's
 * TrailSimulation, whose AfterLateUpdate calls Advance() on the registered trails, after
 * LateUpdate has moved their objects.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::OnEnable() { Engine::Current().System<TrailSimulation>().Add(this); }

void TrailRenderer::OnDisable() {
    // FindSystem may give null, and then there is no list to leave.
    if (auto* sim = Engine::Current().FindSystem<TrailSimulation>()) sim->Remove(this);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("TrailRenderer on '{}': position {} is outside its {} points.", name(), index, positionCount());
        return {};
    }
    return _points[static_cast<size_t>(index)].position;
}

// Expiry runs before the distance test, so an object at rest whose last point has expired drops a
// new one at once. With dt 0 nothing ages, yet a moved object still adds a point.
void TrailRenderer::Advance(float dt) {
    if (dt > 0.0f) {
        for (Point& p : _points) p.age += dt;
        const float life = time;
        std::erase_if(_points, [life](const Point& p) { return p.age >= life; });
    }
    if (!emitting || time <= 0.0f) return;
    const Vector3 here = transform()->position();
    if (_points.empty() || Vector3::Distance(_points.back().position, here) >= minVertexDistance)
        _points.push_back({here, 0.0f});
}

Bounds TrailRenderer::bounds() const {
    if (_points.empty()) return Renderer::bounds();
    Bounds b(_points[0].position, Vector3());
    for (const Point& p : _points) b.Encapsulate(p.position);
    // Points mark the ribbon's middle, so the box grows by the wider end.
    b.Expand(Mathf::Max(startWidth, endWidth));
    return b;
}

void TrailSimulation::AfterLateUpdate() {
    const float dt = Time::deltaTime();
    _trails.ForEach([dt](TrailRenderer& t) { t.Advance(dt); });
}

}  // namespace engine
