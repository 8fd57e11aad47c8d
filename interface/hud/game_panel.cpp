/*
 * Passes HUD requests on to the slots, the damage edges and the drag hint, skipping those that are
 * unset. It listens for finished level transitions only while enabled, so OnEnable and OnDisable
 * must stay paired.
 */
#include "interface/hud/game_panel.h"

#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"

ENGINE_REGISTER_COMPONENT(GamePanel);
ENGINE_REGISTER_COMPONENT(QuestPanel);

void GamePanel::OnEnable() {
    PanelWithCurrencyAmounts::OnEnable();
    Brindle::EventManager::Get<LevelTransitionCompleted>().AddListener(this, &GamePanel::OnLevelTransitionCompleted);
    // Clears edges that were still slid in when the HUD was last closed.
    if (dynamicDamageIndicator) dynamicDamageIndicator->ResetDamageIndicators(false);
}

void GamePanel::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionCompleted>().RemoveListener(this,
                                                                          &GamePanel::OnLevelTransitionCompleted);
}

void GamePanel::OnLevelTransitionCompleted(engine::Ref<Planet>) { SetDragToMoveIndicatorActive(true); }

void GamePanel::HideAllResources() {
    for (const auto& h : currencyAmountHolders)
        if (h) h->gameObject()->SetActive(false);
}

// The resource's number is used directly as the slot's ID, so both enums must keep the same
// numbering: resource 2 shows the Iron slot, 0 the Money slot.
void GamePanel::ShowDiscoveredResource(ResourceType discoveredType, bool) {
    SetCurrencyAmountHolderActive(static_cast<CurrencyAmountHolderID>(static_cast<int>(discoveredType)), true);
}

void GamePanel::ShowDamageIndicator() {
    if (dynamicDamageIndicator) dynamicDamageIndicator->OnDamageReceived();
}

void GamePanel::SetDragToMoveIndicatorActive(bool value) {
    if (dragToMoveIndicator) dragToMoveIndicator->SetActive(value);
}
