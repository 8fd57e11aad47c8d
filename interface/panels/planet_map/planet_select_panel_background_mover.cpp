/*
 * Turns each scroll change into a small vertical shift of the background: a falling scroll y
 * raises it, a rising one lowers it, and its anchored y is capped at 0.
 */
#include "interface/panels/planet_map/planet_select_panel_background_mover.h"

#include <algorithm>

#include "engine/core/type_info.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

ENGINE_REGISTER_COMPONENT(PlanetSelectPanelBackgroundMover);

void PlanetSelectPanelBackgroundMover::OnEnable() {
    if (scrollRect) scrollRect->onValueChanged.Add(this, &PlanetSelectPanelBackgroundMover::OnScrollChanged);
}

void PlanetSelectPanelBackgroundMover::OnDisable() {
    if (scrollRect) scrollRect->onValueChanged.Remove(this, &PlanetSelectPanelBackgroundMover::OnScrollChanged);
}

void PlanetSelectPanelBackgroundMover::OnScrollChanged(engine::Vector2 position) {
    // The distance has no sign, so the y comparison below supplies it: at ratio 0.1, y going from
    // 0.5 to 0.7 gives -0.02.
    float step = engine::Vector2::Distance(_lastPosition, position) * moveRatio;
    if (position.y > _lastPosition.y) step = -step;
    _lastPosition = position;
    if (!backgroundRect) return;
    const float y = std::min(backgroundRect->anchoredPosition().y + step, 0.0f);
    backgroundRect->SetAnchoredPosition({0.0f, y});
}
