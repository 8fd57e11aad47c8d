#pragma once

#include "engine/core/component.h"

// What a pickup does while it lies active in the world.
class CollectableIdleAnimation : public engine::Component {
public:
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;
};
