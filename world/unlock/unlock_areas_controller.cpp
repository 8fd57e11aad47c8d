/*
 * Both switches and the lookup walk one list in its order; the switches skip entries whose
 * reference is null.
 */
#include "world/unlock/unlock_areas_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(UnlockAreasController);

void UnlockAreasController::ActivateUnlockAreas(UnlockAreaId unlockAreaId, bool activate) {
    for (const auto& entry : unlockAreaEntries)
        if (auto* object = entry.UnlockArea.get(); object && UnlockAreaIdHolds(entry.UnlockAreaId, unlockAreaId))
            object->SetActive(activate);
}

void UnlockAreasController::ActivateAllUnlockAreas(bool activate) {
    for (const auto& entry : unlockAreaEntries)
        if (auto* object = entry.UnlockArea.get()) object->SetActive(activate);
}

engine::GameObject* UnlockAreasController::GetUnlockAreaById(UnlockAreaId unlockAreaId) const {
    // Equality rather than the bit test: asking for 2 passes over an entry filed under 3. A match
    // with a null reference ends the search with null.
    for (const auto& entry : unlockAreaEntries)
        if (entry.UnlockAreaId == unlockAreaId) return entry.UnlockArea.get();
    return nullptr;
}
