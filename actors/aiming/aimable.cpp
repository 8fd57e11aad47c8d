/*
 * Tells where to aim at an object and whether a position is close enough to do so, measured on the
 * ground plane.
 */
#include "actors/aiming/aimable.h"

#include "engine/core/type_info.h"
#include "framework/utility/vector_extensions.h"

ENGINE_REGISTER_COMPONENT(Aimable);

engine::GameObject* Aimable::TargetPoint() const {
    if (engine::GameObject* point = targetPoint.get()) return point;
    return gameObject();
}

bool Aimable::IsInRange(engine::Vector3 pos) const {
    using Brindle::Extensions::Vector3Extensions;
    const engine::Vector2 d = Vector3Extensions::XZ(transform()->position()) - Vector3Extensions::XZ(pos);
    // The edge counts as inside. With the default range of 0, only a position level with the
    // object in x and z passes.
    return d.magnitude() <= range;
}
