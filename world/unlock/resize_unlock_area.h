/*
 * Holds two linear size rules, start plus increase times the costs left, one for the trigger box
 * and one for the plate. UnlockArea calls Resize from each layout it makes, so both shrink as
 * costs are paid off.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"

// Fits a pad's trigger and floor plate to the number of costs still shown.
class ResizeUnlockArea : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> boxCollider;
    // Size with no cost left; with the defaults, three costs give a z of 2 + 1.5 * 3 = 6.5.
    engine::Vector3 colliderStart{2, 1, 2};
    engine::Vector3 colliderIncrease{0, 0, 1.5f};
    engine::Ref<engine::Transform> background;
    engine::Vector3 backgroundStart{2, 0.1f, 2};
    engine::Vector3 backgroundIncrease{0, 0, 1.5f};

    static void Describe(engine::Settings<ResizeUnlockArea>& s) {
        s.Field("boxCollider", &ResizeUnlockArea::boxCollider);
        s.Field("colliderStart", &ResizeUnlockArea::colliderStart);
        s.Field("colliderIncrease", &ResizeUnlockArea::colliderIncrease);
        s.Field("background", &ResizeUnlockArea::background);
        s.Field("backgroundStart", &ResizeUnlockArea::backgroundStart);
        s.Field("backgroundIncrease", &ResizeUnlockArea::backgroundIncrease);
    }

    void Resize(int requirementLeft);

private:
    engine::Tween _resizeTween;
};
