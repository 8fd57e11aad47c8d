#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "framework/events/game_events.h"
#include "interface/indicators/resource_amount_holder.h"

// A world sign listing resource amounts, one line per kind in the order the kinds first appeared.
class MultiResourceIndicator : public engine::Component {
public:
    engine::Ref<ResourceAmountHolder> resourceAmountHolderTemplate;
    engine::Ref<engine::Transform> resourceAmountHoldersContainer;
    bool showZeroAmountResources = false;

    static void Describe(engine::Settings<MultiResourceIndicator>& s) {
        s.Field("resourceAmountHolderTemplate", &MultiResourceIndicator::resourceAmountHolderTemplate);
        s.Field("resourceAmountHoldersContainer", &MultiResourceIndicator::resourceAmountHoldersContainer);
        s.Field("showZeroAmountResources", &MultiResourceIndicator::showZeroAmountResources);
    }

    // Lines for kinds missing from `amounts` (and zero amounts unless zeros are shown) are hidden.
    void UpdateIndicator(const std::map<ResourceType, int>& amounts);
    void ShowResourceIndicator(bool show);
    ResourceAmountHolder* GetHolder(ResourceType type) const;
    // The lines, in the order they were made.
    std::vector<ResourceAmountHolder*> Holders() const;

private:
    engine::CanvasGroup* Group();

    std::vector<std::pair<ResourceType, engine::Ref<ResourceAmountHolder>>> _holders;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Tween _fadeTween;
};
