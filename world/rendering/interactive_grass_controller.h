#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/render/renderer.h"

// Bends a grass patch away from whatever stands in its trigger volume.
class InteractiveGrassController : public engine::Component {
public:
    static void Describe(engine::Settings<InteractiveGrassController>&) {}

    void Awake() override;
    void OnTriggerStay(engine::Collider* other) override;

private:
    // The first mesh renderer among the children; the grass material is its own copy.
    engine::Ref<engine::Renderer> _grassRenderer;
};
