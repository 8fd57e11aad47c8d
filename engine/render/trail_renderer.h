#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/engine.h"
#include "engine/render/live_components.h"
#include "engine/render/renderer.h"

namespace engine {

// A ribbon left behind by a moving object (the pickaxe's slash). While emitting it drops a point
// whenever the object has moved `minVertexDistance` from the last one; each point fades away `time`
// seconds after it was dropped. A disabled trail neither grows nor ages and is not drawn.
class TrailRenderer : public Renderer {
public:
    float time = 0.5f;  // seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 0.2f;  // at the newest point
    float endWidth = 0.0f;    // at the oldest
    Color startColor = Color::white();
    Color endColor = Color::white().WithAlpha(0.0f);
    bool emitting = true;

    static void Describe(Settings<TrailRenderer>& s) {
        s.Inherit<Renderer>();
        s.Field("time", &TrailRenderer::time);
        s.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
        s.Field("startWidth", &TrailRenderer::startWidth);
        s.Field("endWidth", &TrailRenderer::endWidth);
        s.Field("startColor", &TrailRenderer::startColor);
        s.Field("endColor", &TrailRenderer::endColor);
        s.Field("emitting", &TrailRenderer::emitting);
    }

    struct Point {
        Vector3 position;  // world
        float age = 0.0f;
    };

    // Drops every point at once.
    void Clear() { _points.clear(); }
    int positionCount() const { return static_cast<int>(_points.size()); }
    // Oldest first.
    Vector3 GetPosition(int index) const;
    const std::vector<Point>& points() const { return _points; }

    // One frame: age the points, drop the expired, add one where the object now is when due.
    void Advance(float dt);

    Bounds bounds() const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Point> _points;
};

class TrailSimulation : public EngineSystem {
public:
    int order() const override { return 200; }
    void AfterLateUpdate() override;
    void Add(TrailRenderer* t) { _trails.Add(t); }
    void Remove(TrailRenderer* t) { _trails.Remove(t); }

private:
    LiveComponents<TrailRenderer> _trails;
};

}  // namespace engine
