#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/serialization/record_ptr.h"

namespace Brindle::SaveManager {

// A component on the save store's object that loads and saves one record by its type name.
class SaveDataHolder : public engine::Component {
public:
    // The holder's current record.
    virtual engine::RecordPtr GetSaveData() = 0;
    // Takes a record loaded from the store.
    virtual void RestoreSaveData(const engine::RecordPtr& saveData) = 0;
};

// Base a record may derive from; it has no fields.
struct SaveData {
    virtual ~SaveData() = default;
    static void Describe(engine::Settings<SaveData>&) {}
};

}  // namespace Brindle::SaveManager
