#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

// Moves the map's background a little as the cards scroll, never above its resting place.
class PlanetSelectPanelBackgroundMover : public engine::Component {
public:
    engine::Ref<engine::RectTransform> backgroundRect;
    engine::Ref<engine::ScrollRect> scrollRect;
    float moveRatio = 0.1f;

    static void Describe(engine::Settings<PlanetSelectPanelBackgroundMover>& s) {
        s.Field("backgroundRect", &PlanetSelectPanelBackgroundMover::backgroundRect);
        s.Field("scrollRect", &PlanetSelectPanelBackgroundMover::scrollRect);
        s.Field("moveRatio", &PlanetSelectPanelBackgroundMover::moveRatio);
    }

    void OnEnable() override;
    void OnDisable() override;
    // The scroll view's normalized position changed to `position`.
    void OnScrollChanged(engine::Vector2 position);

private:
    engine::Vector2 _lastPosition{0.0f, 0.0f};
};
