/*
 * Computes on the CPU the drop that grows with the square of the horizontal distance from the
 * pivot, for single points and for whole boxes.
 */
#include "desktop/bend.h"

#include <algorithm>
#include <cmath>

#include "engine/render/curved_world.h"

namespace desktop {

BendParameters BendParameters::Current() {
    return {engine::CurvedWorld::curvature() * engine::CurvedWorld::kDrop, engine::CurvedWorld::pivotPosition()};
}

engine::Vector3 BendParameters::Apply(engine::Vector3 p) const {
    const float dx = p.x - pivot.x, dz = p.z - pivot.z;
    return {p.x, p.y - amount * (dx * dx + dz * dz), p.z};
}

engine::Bounds BentBounds(const engine::Bounds& bounds, const BendParameters& bend) {
    if (bend.amount == 0.0f) return bounds;
    const engine::Vector3 mn = bounds.min(), mx = bounds.max();
    // Nearest point of the box's ground rectangle to the pivot, and its farthest corner.
    const float nx = std::clamp(bend.pivot.x, mn.x, mx.x) - bend.pivot.x;
    const float nz = std::clamp(bend.pivot.z, mn.z, mx.z) - bend.pivot.z;
    const float fx = std::max(std::fabs(mn.x - bend.pivot.x), std::fabs(mx.x - bend.pivot.x));
    const float fz = std::max(std::fabs(mn.z - bend.pivot.z), std::fabs(mx.z - bend.pivot.z));
    const float nearDrop = bend.amount * (nx * nx + nz * nz);
    const float farDrop = bend.amount * (fx * fx + fz * fz);
    // With a positive amount the farthest corner drops most; with a negative one the order flips,
    // hence the max and min. For amount 0.01 and squared distances 9 and 100, the drops are 0.09
    // and 1, so the bottom sinks by 1 and the top by 0.09.
    const float lowDrop = std::max(nearDrop, farDrop), highDrop = std::min(nearDrop, farDrop);
    engine::Bounds out;
    out.SetMinMax({mn.x, mn.y - lowDrop, mn.z}, {mx.x, mx.y - highDrop, mx.z});
    return out;
}

}  // namespace desktop
