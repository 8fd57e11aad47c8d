#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/render/renderer.h"

namespace engine {

// A strip through a list of points (the laser beam), its width and colour running from the start
// values at the first point to the end values at the last. Disabling the component hides it.
class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;  // points are world positions; otherwise in the object's space
    bool loop = false;          // joins the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    static void Describe(Settings<LineRenderer>& s) {
        s.Inherit<Renderer>();
        s.Field("positions", &LineRenderer::_positions);
        s.Field("useWorldSpace", &LineRenderer::useWorldSpace);
        s.Field("loop", &LineRenderer::loop);
        s.Field("startWidth", &LineRenderer::startWidth);
        s.Field("endWidth", &LineRenderer::endWidth);
        s.Field("startColor", &LineRenderer::startColor);
        s.Field("endColor", &LineRenderer::endColor);
    }

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Grows with points at the origin or drops points from the end.
    void SetPositionCount(int count);
    // An index outside the list logs an error and changes nothing.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    const std::vector<Vector3>& positions() const { return _positions; }

    // The points in the world, as the window draws them.
    std::vector<Vector3> WorldPositions() const;
    // Width and colour at a fraction t of the way from the first point to the last.
    float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

    Bounds bounds() const override;

private:
    std::vector<Vector3> _positions;
};

}  // namespace engine
