#pragma once

#include <memory>
#include <vector>

#include "engine/core/settings.h"
#include "framework/savable/object_save_data.h"

// The stored record of one group of planet objects, saved as "{level id}_{group id}".
struct SavableObjectsControllerSaveData {
    std::vector<std::shared_ptr<ObjectSaveData>> prePlacedObjectsSaveData;
    // Objects registered while playing; read and left alone when a group loads.
    std::vector<std::shared_ptr<ObjectSaveData>> createdObjectsSaveData;

    static void Describe(engine::Settings<SavableObjectsControllerSaveData>& s) {
        s.Field("prePlacedObjectsSaveData", &SavableObjectsControllerSaveData::prePlacedObjectsSaveData);
        s.Field("createdObjectsSaveData", &SavableObjectsControllerSaveData::createdObjectsSaveData);
    }
};
