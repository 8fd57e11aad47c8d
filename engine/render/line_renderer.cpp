/*
 * Keeps a resizable list of points and turns it into world positions and a bounding box. Indexed
 * access is checked, so a bad index logs an error instead of touching memory. bounds() builds on
 * WorldPositions() and so follows the useWorldSpace choice.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer);

// A negative count becomes zero first; cast straight to size_t it would turn into an enormous
// size.
void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(Mathf::Max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '{}': position {} is outside its {} points.", name(), index, positionCount());
        return;
    }
    _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '{}': position {} is outside its {} points.", name(), index, positionCount());
        return {};
    }
    return _positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return _positions;
    std::vector<Vector3> out;
    out.reserve(_positions.size());
    for (const Vector3& p : _positions) out.push_back(transform()->TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    const std::vector<Vector3> points = WorldPositions();
    if (points.empty()) return Renderer::bounds();
    // Starting from the first point keeps the world origin out of the box when the line lies
    // elsewhere.
    Bounds b(points[0], Vector3());
    for (const Vector3& p : points) b.Encapsulate(p);
    b.Expand(Mathf::Max(startWidth, endWidth));
    return b;
}

}  // namespace engine
