#pragma once

#include "engine/core/geometry.h"

namespace desktop {

// The curved world as the shaders see it: a point at horizontal distance d from the pivot moves
// down by amount * d^2 (amount = curvature x CurvedWorld::kDrop; a negative amount lifts).
struct BendParameters {
    float amount = 0.0f;
    engine::Vector3 pivot;

    // The engine's bend now.
    static BendParameters Current();
    engine::Vector3 Apply(engine::Vector3 p) const;
};

// The box that holds every bent point of `bounds`. The bend moves points only up or down, so the
// box keeps its width and depth and grows in height by the nearest and farthest drops, which is what
// culling must test: a far object bent into view must still be drawn.
engine::Bounds BentBounds(const engine::Bounds& bounds, const BendParameters& bend);

}  // namespace desktop
