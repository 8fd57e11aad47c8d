#pragma once

#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "framework/events/game_events.h"
#include "interface/currency/panel_with_currency_amounts.h"
#include "interface/hud/dynamic_damage_indicator.h"
#include "interface/quests/quest_panel.h"

// The HUD: the currency row, the damage edges, the drag-to-move hint and the quest panel.
class GamePanel : public PanelWithCurrencyAmounts {
public:
    engine::Ref<engine::GameObject> dragToMoveIndicator;
    engine::Ref<Brindle::UIManager::Utilities::DynamicDamageIndicator> dynamicDamageIndicator;
    engine::Ref<::QuestPanel> questPanel;

    static void Describe(engine::Settings<GamePanel>& s) {
        s.Inherit<PanelWithCurrencyAmounts>();
        s.Field("dragToMoveIndicator", &GamePanel::dragToMoveIndicator);
        s.Field("dynamicDamageIndicator", &GamePanel::dynamicDamageIndicator);
        s.Field("questPanel", &GamePanel::questPanel);
    }

    void HideAllResources();
    // Shows the slot of a resource kind; `firstTime` changes nothing.
    void ShowDiscoveredResource(ResourceType discoveredType, bool firstTime);
    void ShowDamageIndicator();
    void SetDragToMoveIndicatorActive(bool value);
    ::QuestPanel* QuestPanel() const { return questPanel.get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelTransitionCompleted(engine::Ref<Planet> planet);
};
