/*
 * Keeps a single catalogue reachable through a static reference: the first to wake registers
 * itself, and a later one destroys its own game object.
 */
#include "actors/player/mounts/mount_data_manager.h"

#include "engine/core/field_json.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(MountDataManager);
ENGINE_REGISTER_RECORD(MountData, "MountData");

engine::Ref<MountDataManager> MountDataManager::_instance;

void MountDataManager::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
}

void MountDataManager::OnDestroy() {
    // A rejected duplicate ends here too and must not clear the reference to the catalogue that
    // was kept.
    if (_instance.get() == this) _instance = nullptr;
}

const MountData* MountDataManager::GetMountData(MountType type) const {
    for (const MountData& data : mountData)
        if (data.mountType == type) return &data;
    return nullptr;
}
