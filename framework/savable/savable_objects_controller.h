#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controller_save_data.h"

// One group of a planet's persistent objects, saved together as one record of the save store under
// "{level id}_{group id}" (the level id current when the save happens). The group keeps the very
// records its objects hold, so what an object writes into its record is what the group saves.
class SavableObjectsController : public engine::Component {
public:
    // Settings.
    std::string savableObjectsControllerId;
    std::vector<engine::Ref<SavableObject>> prePlacedSavableObjects;
    // Where the group's objects sit, for the tools that list them.
    engine::Ref<engine::Transform> savableObjectsHolder;
    bool saveOnEveryChange = true;
    // Seconds between periodic saves while something changed and saveOnEveryChange is off; below
    // 0.1 there is none, and changes are written when the game loses focus.
    float autoSaveFrequency = 0.0f;
    bool setLoadedDataToObjectsOnInit = true;

    static constexpr float kMinimumAutoSaveFrequency = 0.1f;

    static void Describe(engine::Settings<SavableObjectsController>& s) {
        s.Field("savableObjectsControllerId", &SavableObjectsController::savableObjectsControllerId);
        s.Field("prePlacedSavableObjects", &SavableObjectsController::prePlacedSavableObjects);
        s.Field("savableObjectsHolder", &SavableObjectsController::savableObjectsHolder);
        s.Field("saveOnEveryChange", &SavableObjectsController::saveOnEveryChange);
        s.Field("autoSaveFrequency", &SavableObjectsController::autoSaveFrequency);
        s.Field("setLoadedDataToObjectsOnInit", &SavableObjectsController::setLoadedDataToObjectsOnInit);
    }

    const std::string& SavableObjectsControllerId() const { return savableObjectsControllerId; }
    // "{level id}_{group id}".
    std::string SaveId(int levelID) const;

    // Registers the pre-placed objects' records and loads the group's stored record, if any.
    void Initialize();
    // Takes the stored records in place of the scene's, for the objects that still exist (a record
    // whose object is gone is dropped at the next save), handing them over when asked to.
    void Load(std::shared_ptr<SavableObjectsControllerSaveData> data);
    // Writes the group when the save store, the level manager and its open level exist. When
    // nothing could be written the group stays marked as changed, so a later save writes it.
    void Save();
    // The object's record changed: mark the group and, with saveOnEveryChange, save it.
    void ChangeObjectSaveData(SavableObject* savableObject);
    // Hands the object its record (the stored one, else its scene record).
    void LoadObjectSaveData(SavableObject* savableObject);
    void AddCreatedSavableObject(SavableObject* savableObject);
    void RemoveCreatedSavableObject(SavableObject* savableObject);

    bool IsDirty() const { return _isSaveDataDirty; }

    void Update() override;

private:
    using RecordMap = std::vector<std::pair<std::string, std::shared_ptr<ObjectSaveData>>>;
    static std::shared_ptr<ObjectSaveData>* Find(RecordMap& map, const std::string& guid);

    RecordMap _guidSavableObjectDictionaryForPrePlacedObjects;
    RecordMap _guidSavableObjectDictionaryForCreatedObjects;
    std::shared_ptr<SavableObjectsControllerSaveData> _saveData;
    float _timer = 0.0f;
    bool _isSaveDataDirty = false;
};
