/*
 * Looks up the money amount of a special offer in per-planet lists and pays accepted offers into
 * the resource store. One live component, published through a static reference from Awake until
 * OnDestroy, answers the lookups. The amount found travels in a new offer object, and its
 * offerAmount is what acceptance later pays.
 */
#include "progression/offers/special_offer_data.h"

#include "economy/resources/resource_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(SpecialOfferDataManager);
ENGINE_REGISTER_RECORD(MoneyOfferActivatorIdOfferAmountEntry, "MoneyOfferActivatorIdOfferAmountEntry");
ENGINE_REGISTER_RECORD(PlanetIdMoneyOfferActivatorInfos, "PlanetIdMoneyOfferActivatorInfos");

namespace {

engine::Ref<SpecialOfferDataManager>& InstanceRef() {
    static engine::Ref<SpecialOfferDataManager> instance;
    return instance;
}

}  // namespace

SpecialOfferDataManager* SpecialOfferDataManager::Instance() { return InstanceRef().get(); }

void SpecialOfferDataManager::Awake() {
    if (SpecialOfferDataManager* active = Instance(); active && active != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
}

void SpecialOfferDataManager::OnDestroy() {
    // A duplicate turned away by Awake was never published, so its end must not clear the
    // reference to the live one.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

std::shared_ptr<SpecialOfferData> SpecialOfferDataManager::GetSpecialOfferDataForSpecialOfferPanelActivator(
    int planetId, SpecialOfferActivatorId activatorId, SpecialOfferType specialOfferType) const {
    if (specialOfferType != SpecialOfferType::Money) return nullptr;
    // A spot without an entry still yields an object, with amount 0; null means only that the kind
    // is not Money.
    return std::make_shared<MoneySpecialOfferData>(GetMoneyOfferAmountForSpecialOfferPanelActivator(planetId, activatorId));
}

int SpecialOfferDataManager::GetMoneyOfferAmountForSpecialOfferPanelActivator(int planetId,
                                                                             SpecialOfferActivatorId activatorId) const {
    for (const auto& infos : moneyOfferActivatorInfos) {
        if (!infos || infos->planetId != planetId) continue;
        for (const MoneyOfferActivatorIdOfferAmountEntry& entry : infos->offerAmountEntries)
            if (entry.activatorId == activatorId) return entry.offerAmount;
        // The first list of the planet decides; later lists with the same id are not searched.
        return 0;
    }
    return 0;
}

void SpecialOfferDataManager::MoneyOfferAccepted(const MoneySpecialOfferData& offerData) {
    if (auto* store = ResourceController::Instance())
        store->IncreaseResourceAmount(ResourceType::Money, offerData.offerAmount);
}
