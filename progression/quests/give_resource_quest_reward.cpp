/*
 * Pays a quest reward of one resource, tied to a flight of icons towards the HUD. GiveReward packs
 * the payment and the caller's callback into one function, hands it to the flight, and runs it
 * directly when no flight starts. The flight's start point has to be set before the claim, since
 * it is read then.
 */
#include "progression/quests/give_resource_quest_reward.h"

#include "economy/resources/resource_controller.h"
#include "economy/resources/resource_records.h"
#include "economy/resources/resource_type.h"
#include "engine/core/type_info.h"
#include "interface/currency/panel_with_currency_amounts.h"
#include "interface/hud/game_panel.h"
#include "interface/panels/ui_manager.h"

ENGINE_REGISTER_COMPONENT(GiveResourceQuestReward);

void GiveResourceQuestReward::Describe(engine::Settings<GiveResourceQuestReward>& s) {
    s.Inherit<QuestReward>();
    s.Field("resourceType", &GiveResourceQuestReward::resourceType);
    s.Field("amount", &GiveResourceQuestReward::amount);
}

void GiveResourceQuestReward::SetRectForFlyingCurrencies(engine::RectTransform* rect) { _rect = rect; }

engine::AssetRef<engine::Sprite> GiveResourceQuestReward::GetResourceSprite() const {
    ResourceController* store = ResourceController::Instance();
    if (!store) return {};
    ResourceInfo* info = store->GetResourceInfo(resourceType);
    return info ? info->resourceSprite : engine::AssetRef<engine::Sprite>{};
}

void GiveResourceQuestReward::GiveReward(std::function<void()> onCompletedCallback) {
    ResourceController* store = ResourceController::Instance();
    // Type and amount are copied so that the payment captures values and still works if this
    // reward is destroyed during the flight.
    const ResourceType type = resourceType;
    const int paid = amount;
    // The amount goes to whatever store is live when the icons land, not to this object.
    auto pay = [type, paid, onCompletedCallback] {
        if (ResourceController* live = ResourceController::Instance()) live->IncreaseResourceAmount(type, paid);
        // The caller hears of completion after the amount is added; an empty callback is allowed.
        if (onCompletedCallback) onCompletedCallback();
    };
    // The cast goes by number, so both enums must give a resource the same value.
    const auto slot = static_cast<CurrencyAmountHolderID>(static_cast<int>(type));
    auto* hud = Brindle::UIManager::UIManager::Get<PanelWithCurrencyAmounts>(Brindle::UIManager::PanelType::Game);
    if (hud) {
        hud->SetCurrencyAmountHolderActive(slot, true);
        // The flight is given the total after payment: 20 in store and a reward of 30 make 50.
        const int current = store ? store->GetResourceAmount(type) : 0;
        if (hud->CreateFlyingCurrencies(slot, CurrencyAnimationType::None, current + paid, _rect.get(),
                                        [pay](CurrencyAmountHolderID, bool) { pay(); }))
            return;
    }
    // No HUD, no slot or a busy slot: the icons cannot fly, and the claim is paid now.
    pay();
}
