/*
 * Registers the records of a group's objects, swaps in stored ones with the same guid, and writes
 * them back when they change. Initialize has to fill the pre-placed map before it calls Load,
 * because Load replaces entries in it. Later changes need no copying, since the map and the object
 * point to one record: ChangeObjectSaveData sets the dirty flag and either saves at once or leaves
 * the write to Update's timer. Save rebuilds both lists from the maps and clears the flag once the
 * store has been handed the data.
 */
#include "framework/savable/savable_objects_controller.h"

#include <fmt/format.h>

#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/levels/level_manager_base.h"
#include "framework/save/save_manager.h"

ENGINE_REGISTER_COMPONENT(SavableObjectsController);
ENGINE_REGISTER_RECORD(SavableObjectsControllerSaveData, "SavableObjectsControllerSaveData");

namespace {

using Brindle::LevelManager::LevelManagerBase;
using Brindle::SaveManager::SaveManager;

}  // namespace

std::string SavableObjectsController::SaveId(int levelID) const {
    return fmt::format("{}_{}", levelID, savableObjectsControllerId);
}

// A linear search that keeps the map in insertion order, the order Save writes. The returned
// pointer reaches into the vector and holds until an entry is added or erased.
std::shared_ptr<ObjectSaveData>* SavableObjectsController::Find(RecordMap& map, const std::string& guid) {
    for (auto& [key, record] : map)
        if (key == guid) return &record;
    return nullptr;
}

void SavableObjectsController::Initialize() {
    _guidSavableObjectDictionaryForPrePlacedObjects.clear();
    for (const engine::Ref<SavableObject>& object : prePlacedSavableObjects) {
        if (!object) continue;
        const std::shared_ptr<ObjectSaveData>& record = object->GetObjectSaveData();
        if (Find(_guidSavableObjectDictionaryForPrePlacedObjects, record->guid)) {
            engine::Log::Error("Savable objects group \"{}\": guid {} stands twice; {} is left out",
                               savableObjectsControllerId, record->guid, object->gameObject()->name());
            continue;
        }
        _guidSavableObjectDictionaryForPrePlacedObjects.emplace_back(record->guid, record);
    }

    SaveManager* store = SaveManager::Instance();
    LevelManagerBase* levels = LevelManagerBase::Instance();
    if (!store || !levels) {
        engine::Log::Error("Savable objects group \"{}\" cannot load: {} missing", savableObjectsControllerId,
                           !store ? "the save store is" : "the level manager is");
        return;
    }
    // A damaged record has been logged and kept aside by the store; the scene's records stay.
    const auto stored = store->LoadSaveData<SavableObjectsControllerSaveData>(SaveId(levels->CurrentLevelID()));
    // The result can succeed and still carry null when nothing was saved yet; Load returns on
    // that.
    if (stored) Load(stored.value());
}

void SavableObjectsController::Load(std::shared_ptr<SavableObjectsControllerSaveData> data) {
    if (!data) return;
    _saveData = data;
    for (const std::shared_ptr<ObjectSaveData>& record : data->prePlacedObjectsSaveData) {
        if (!record) continue;
        for (const engine::Ref<SavableObject>& object : prePlacedSavableObjects) {
            if (!object || object->GetObjectSaveData()->guid != record->guid) continue;
            if (setLoadedDataToObjectsOnInit) object->Load(record);
            // The map takes the stored record even when the object is not handed it now, so the
            // object's later request and the next save both use the stored values.
            if (std::shared_ptr<ObjectSaveData>* slot =
                    Find(_guidSavableObjectDictionaryForPrePlacedObjects, record->guid))
                *slot = record;
            // A guid names one object, so the search stops at the first match.
            break;
        }
    }
}

void SavableObjectsController::LoadObjectSaveData(SavableObject* savableObject) {
    if (!savableObject) return;
    if (std::shared_ptr<ObjectSaveData>* record =
            Find(_guidSavableObjectDictionaryForPrePlacedObjects, savableObject->GetGuid()))
        savableObject->Load(*record);
}

void SavableObjectsController::ChangeObjectSaveData(SavableObject* savableObject) {
    if (!savableObject) return;
    const std::string& guid = savableObject->GetGuid();
    // Save writes what the maps hold, so an object in neither of them must not mark the group as
    // changed.
    if (!Find(_guidSavableObjectDictionaryForPrePlacedObjects, guid) &&
        !Find(_guidSavableObjectDictionaryForCreatedObjects, guid))
        return;
    _isSaveDataDirty = true;
    if (saveOnEveryChange) Save();
}

void SavableObjectsController::Save() {
    if (!_saveData) _saveData = std::make_shared<SavableObjectsControllerSaveData>();
    // _saveData is reused from save to save; without emptying its lists, each save would append
    // the records again.
    _saveData->prePlacedObjectsSaveData.clear();
    for (const auto& [guid, record] : _guidSavableObjectDictionaryForPrePlacedObjects)
        _saveData->prePlacedObjectsSaveData.push_back(record);
    _saveData->createdObjectsSaveData.clear();
    for (const auto& [guid, record] : _guidSavableObjectDictionaryForCreatedObjects)
        _saveData->createdObjectsSaveData.push_back(record);

    SaveManager* store = SaveManager::Instance();
    LevelManagerBase* levels = LevelManagerBase::Instance();
    // Without a place to write, the changes wait for the next save.
    if (!store || !levels || !levels->CurrentLevel()) return;
    store->SaveData(SaveId(levels->CurrentLevelID()), _saveData);
    _isSaveDataDirty = false;
}

void SavableObjectsController::Update() {
    // Time counts while a change is unsaved: with autoSaveFrequency 2, changes at 0 s and 1 s go
    // out together when the timer reaches 2 s.
    if (!_isSaveDataDirty || saveOnEveryChange || autoSaveFrequency < kMinimumAutoSaveFrequency) return;
    _timer += engine::Time::deltaTime();
    if (_timer >= autoSaveFrequency) {
        // Reset even if Save finds nowhere to write, so the next try comes a full interval later
        // instead of on the next frame.
        _timer = 0.0f;
        Save();
    }
}

void SavableObjectsController::AddCreatedSavableObject(SavableObject* savableObject) {
    if (!savableObject) return;
    const std::shared_ptr<ObjectSaveData>& record = savableObject->GetObjectSaveData();
    // Adding the same object again leaves its one entry in place.
    if (!Find(_guidSavableObjectDictionaryForCreatedObjects, record->guid))
        _guidSavableObjectDictionaryForCreatedObjects.emplace_back(record->guid, record);
    if (saveOnEveryChange) Save();
}

void SavableObjectsController::RemoveCreatedSavableObject(SavableObject* savableObject) {
    if (!savableObject) return;
    RecordMap& map = _guidSavableObjectDictionaryForCreatedObjects;
    const std::string& guid = savableObject->GetGuid();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->first != guid) continue;
        // Erasing invalidates the iterator, so the method has to leave the loop here; a guid has
        // one entry in this map.
        map.erase(it);
        if (saveOnEveryChange) Save();
        return;
    }
}
