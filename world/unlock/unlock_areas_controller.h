#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "world/unlock/unlock_area_id.h"

// One pad of a planet filed under its group id.
struct UnlockAreaIdUnlockAreaEntry {
    ::UnlockAreaId UnlockAreaId = ::UnlockAreaId::None;
    engine::Ref<engine::GameObject> UnlockArea;

    static void Describe(engine::Settings<UnlockAreaIdUnlockAreaEntry>& s) {
        s.Field("UnlockAreaId", &UnlockAreaIdUnlockAreaEntry::UnlockAreaId);
        s.Field("UnlockArea", &UnlockAreaIdUnlockAreaEntry::UnlockArea);
    }
};

// The pads of a planet by group: the tutorials hide them all, show one group, or look one up.
class UnlockAreasController : public engine::Component {
public:
    std::vector<UnlockAreaIdUnlockAreaEntry> unlockAreaEntries;

    static void Describe(engine::Settings<UnlockAreasController>& s) {
        s.Field("unlockAreaEntries", &UnlockAreasController::unlockAreaEntries);
    }

    // Every entry whose id holds all bits of `unlockAreaId` (None reaches every entry).
    void ActivateUnlockAreas(UnlockAreaId unlockAreaId, bool activate);
    void ActivateAllUnlockAreas(bool activate);
    // The first entry filed under exactly this id; null when there is none.
    engine::GameObject* GetUnlockAreaById(UnlockAreaId unlockAreaId) const;
};
