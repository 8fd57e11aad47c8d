#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "framework/savable/object_save_data.h"

// The part of a planet object that keeps its state across visits. The object's own components
// listen to Loading, read their keys from the record, write them on every change and hand the
// record to SavableObjectsControllersHolder::ChangeSaveData; its group saves it with the planet.
class SavableObject : public engine::Component {
public:
    // The guid and the group id come from the scene; the pairs from the group's stored record.
    std::shared_ptr<ObjectSaveData> objectSaveData = std::make_shared<ObjectSaveData>();

    static void Describe(engine::Settings<SavableObject>& s) {
        s.Field("objectSaveData", &SavableObject::objectSaveData);
    }

    engine::Event<std::shared_ptr<ObjectSaveData>> Saving;
    engine::Event<std::shared_ptr<ObjectSaveData>> Loading;

    // The record (made when a scene left it out).
    const std::shared_ptr<ObjectSaveData>& GetObjectSaveData();

    // Adopts the record and announces it with Loading after its numOfFramesWaitingBeforeLoad
    // frames. An inactive object cannot wait: it adopts the record and is told when it asks itself.
    void Load(std::shared_ptr<ObjectSaveData> record);
    // Writes the world pose into the record and raises Saving with it.
    void Save();

    const std::string& GetGuid() { return GetObjectSaveData()->guid; }
    void GenerateNewGUID() { GetObjectSaveData()->CreateGUID(); }
    const std::string& GetSavableControllerId() { return GetObjectSaveData()->savableObjectsControllerId; }
    void SetSavableControllerId(std::string id) { GetObjectSaveData()->SetSavableObjectsControllerId(std::move(id)); }

private:
    engine::Routine AnnounceAfter(std::shared_ptr<ObjectSaveData> record, int frames);
};
