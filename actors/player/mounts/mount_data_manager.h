#pragma once

#include <vector>

#include "actors/player/mounts/mount_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

// One mount of the catalogue.
struct MountData {
    MountType mountType = MountType::None;
    // Belongs to a power-up: not brought back from the player record at start.
    bool isPowerUp = false;
    engine::Ref<engine::GameObject> mountPrefab;
    float movementMultiplier = 1.0f;
    // Local position of the rider's body model while riding.
    engine::Vector3 playerOffset;

    static void Describe(engine::Settings<MountData>& s) {
        s.Field("mountType", &MountData::mountType);
        s.Field("isPowerUp", &MountData::isPowerUp);
        s.Field("mountPrefab", &MountData::mountPrefab);
        s.Field("movementMultiplier", &MountData::movementMultiplier);
        s.Field("playerOffset", &MountData::playerOffset);
    }
};

// The mount catalogue: one entry per mount type.
class MountDataManager : public engine::Component {
public:
    std::vector<MountData> mountData;

    static void Describe(engine::Settings<MountDataManager>& s) { s.Field("mountData", &MountDataManager::mountData); }

    static MountDataManager* Instance() { return _instance.get(); }

    // The first entry of the type, null when there is none.
    const MountData* GetMountData(MountType type) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Ref<MountDataManager> _instance;
};
