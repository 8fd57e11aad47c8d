/*
 * Keeps one live catalogue reachable through a static reference and finds a power-up's record by
 * scanning the entries in order. The first instance to wake takes the reference, and a later one
 * destroys its own game object instead.
 */
#include "progression/powerups/power_ups_data_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(PowerUpsDataManager);

namespace {

engine::Ref<PowerUpsDataManager>& InstanceRef() {
    static engine::Ref<PowerUpsDataManager> instance;
    return instance;
}

}  // namespace

PowerUpsDataManager* PowerUpsDataManager::Instance() { return InstanceRef().get(); }

void PowerUpsDataManager::Awake() {
    if (PowerUpsDataManager* active = Instance(); active && active != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
}

void PowerUpsDataManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference the live catalogue still holds.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

std::shared_ptr<PowerUpData> PowerUpsDataManager::GetPowerUpDataByPowerUpID(PowerUpID id) const {
    for (const PowerUpIDPowerUpDataEntry& entry : powerUpIDInfoEntries)
        if (entry.powerUpID == id) return entry.powerUpData;
    return nullptr;
}
