/*
 * Answers lookups in the backpack catalogue through one shared instance. The first manager to wake
 * claims it, and a later one destroys its own object.
 */
#include "actors/player/backpacks/back_pack_data_manager.h"

#include <algorithm>

#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(BackPackDataManager);
ENGINE_REGISTER_RECORD(BackPackOffer, "BackPackOffer");

engine::Ref<BackPackDataManager> BackPackDataManager::_instance;

void BackPackDataManager::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    if (backPackOffers.empty()) engine::Log::Error("BackPackDataManager: the catalogue holds no backpack");
}

void BackPackDataManager::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not clear the instance that is in use.
    if (_instance.get() == this) _instance = nullptr;
}

int BackPackDataManager::GetBackPackIncreaseValue(int id) const {
    if (backPackIncreaseOrdered.empty()) return 0;
    const int last = static_cast<int>(backPackIncreaseOrdered.size()) - 1;
    // With three entries, id 7 gives entry 2 and a negative id gives entry 0.
    return backPackIncreaseOrdered[static_cast<size_t>(std::clamp(id, 0, last))];
}

// The result points into `backPackOffers`, so it must not be kept across a change to that list.
const BackPackOffer* BackPackDataManager::GetBackPackOffer(BackPackType type) const {
    for (const BackPackOffer& offer : backPackOffers)
        if (offer.type == type) return &offer;
    if (backPackOffers.empty()) return nullptr;
    const int pick = engine::Random::Range(0, static_cast<int>(backPackOffers.size()));
    return &backPackOffers[static_cast<size_t>(pick)];
}
