/*
 * Hands the position of a collider inside the trigger to the grass material, which Awake has made
 * this patch's own.
 */
#include "world/rendering/interactive_grass_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

ENGINE_REGISTER_COMPONENT(InteractiveGrassController);

void InteractiveGrassController::Awake() {
    _grassRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    if (_grassRenderer && _grassRenderer->materialCount() > 0) _grassRenderer->material();  // its own copy from now on
}

void InteractiveGrassController::OnTriggerStay(engine::Collider* other) {
    if (!other || !_grassRenderer || _grassRenderer->materialCount() == 0) return;
    // Raised by one unit: a collider at height 0.5 is passed on as 1.5.
    const engine::Vector3 p = other->transform()->position() + engine::Vector3{0.0f, 1.0f, 0.0f};
    // The material holds one position, so the last collider reported wins.
    _grassRenderer->material()->SetVector("_EffectorPosition", engine::Vector4(p, 0.0f));
}
