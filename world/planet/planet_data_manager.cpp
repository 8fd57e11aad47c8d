/*
 * Builds the lookup from planet id to data asset once, in Awake, and keeps one instance reachable
 * through a shared reference. Lookups find nothing until Awake has run.
 */
#include "world/planet/planet_data_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(PlanetDataManager);

namespace {
engine::Ref<PlanetDataManager>& InstanceRef() {
    static engine::Ref<PlanetDataManager> instance;
    return instance;
}
}  // namespace

PlanetDataManager* PlanetDataManager::Instance() { return InstanceRef().get(); }

void PlanetDataManager::Awake() {
    // A second manager destroys its own object and leaves the first one in the shared slot.
    if (InstanceRef() && InstanceRef().get() != this)
        engine::Destroy(gameObject());
    else
        InstanceRef() = this;
    for (const auto& entry : planetDataEntries) {
        // emplace keeps the value already stored, so ids 1, 1, 2 leave only the first entry for 1.
        if (!_planetIdPlanetDataEntryDictionary.emplace(entry.planetId, entry.planetDataEntry).second) {
            // The entries after a duplicate are left out, as a broken catalogue should show at once.
            engine::Log::Error("PlanetDataManager: planet id {} is listed twice; the entries from there on are not registered",
                               entry.planetId);
            break;
        }
    }
}

void PlanetDataManager::OnDestroy() {
    // Only the holder empties the slot; a destroyed duplicate must not unregister the first
    // manager.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

const PlanetDataEntry* PlanetDataManager::GetPlanetDataEntryByPlanetId(int planetId) const {
    const auto it = _planetIdPlanetDataEntryDictionary.find(planetId);
    return it == _planetIdPlanetDataEntryDictionary.end() ? nullptr : it->second.get();
}
