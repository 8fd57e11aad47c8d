#pragma once

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/settings.h"
#include "engine/ui/rect_transform.h"

namespace Brindle::UIManager::Utilities {

// Keeps its panel inside the screen's safe area (clear of notches and rounded corners).
class SetPanelBounds : public engine::Component {
public:
    static void Describe(engine::Settings<SetPanelBounds>&) {}

    static engine::Rect GetSafeArea();
    static float GetSafeAreaX();
    void Apply();

    void Start() override;

private:
    engine::Ref<engine::RectTransform> panel;
};

}  // namespace Brindle::UIManager::Utilities
