#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controller.h"

// The planet's owner of its savable-object groups (the groups on its own object and beneath it): loads them when
// the planet is made, routes each object to the group its record names, and saves every group when
// the game loses focus. A request for a group the holder does not have does nothing.
class SavableObjectsControllersHolder : public engine::Component {
public:
    // The live holder (the open planet's); null while none has woken.
    static SavableObjectsControllersHolder* Instance();
    // True once every group has loaded.
    bool IsInitialized() const { return _isInitialized; }

    void LoadObjectSaveData(SavableObject* savableObject);
    void ChangeSaveData(SavableObject* savableObject);
    void AddSavableObject(SavableObject* savableObject);
    void RemoveSavableObject(SavableObject* savableObject);

    // What a persistent object's owner starts on its first frame: waits until the planet's holder
    // exists and has loaded, then asks it for the object's record (Loading brings it).
    static engine::Routine LoadWhenReady(engine::Ref<SavableObject> savableObject);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    SavableObjectsController* GroupOf(SavableObject* savableObject);

    std::vector<engine::Ref<SavableObjectsController>> _savableObjectsControllers;
    std::map<std::string, engine::Ref<SavableObjectsController>> _savableObjectsControllersDictionary;
    bool _isInitialized = false;
};
