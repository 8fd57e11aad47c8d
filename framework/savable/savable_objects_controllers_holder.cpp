/*
 * Gathers the groups on and beneath its object when it wakes, then passes each object's requests
 * to the group whose id the object's record carries. The live holder sits in one static reference:
 * Awake claims it, OnDestroy gives it up, and a second holder destroys its own object.
 * LoadWhenReady waits on HolderReady before asking for a record, while the direct calls look the
 * group up at once and so need a holder that has finished Awake.
 */
#include "framework/savable/savable_objects_controllers_holder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(SavableObjectsControllersHolder);

namespace {

engine::Ref<SavableObjectsControllersHolder>& InstanceRef() {
    static engine::Ref<SavableObjectsControllersHolder> instance;
    return instance;
}

bool HolderReady() {
    SavableObjectsControllersHolder* holder = SavableObjectsControllersHolder::Instance();
    return holder && holder->IsInitialized();
}

}  // namespace

SavableObjectsControllersHolder* SavableObjectsControllersHolder::Instance() { return InstanceRef().get(); }

void SavableObjectsControllersHolder::Awake() {
    if (SavableObjectsControllersHolder* active = Instance(); active && active != this) {
        // Returning here leaves this holder's lists empty and its initialized flag false, so it
        // routes and saves nothing.
        engine::Destroy(gameObject());
        return;
    }
    // Claimed before the groups load, yet waiting objects cannot reach a half-filled map:
    // HolderReady also needs _isInitialized, which is set last.
    InstanceRef() = this;
    _savableObjectsControllers.clear();
    _savableObjectsControllersDictionary.clear();
    // The groups on the holder's object come first, in component order; a planet built from several
    // templates brings further groups on objects beneath it.
    for (SavableObjectsController* group : GetComponentsInChildren<SavableObjectsController>(true)) {
        // try_emplace leaves an existing entry alone and reports false. With ids Main, Props, Main
        // the third group is not initialized and stays off the list that focus loss saves.
        if (!_savableObjectsControllersDictionary.try_emplace(group->SavableObjectsControllerId(), group).second) {
            // Two groups would write one record: the first keeps it.
            engine::Log::Error("Savable objects group id \"{}\" stands twice on {}; the later group is left out",
                               group->SavableObjectsControllerId(), gameObject()->name());
            continue;
        }
        _savableObjectsControllers.emplace_back(group);
        group->Initialize();
    }
    _isInitialized = true;
}

void SavableObjectsControllersHolder::OnDestroy() {
    // A rejected second holder is destroyed too; the comparison keeps it from clearing the live
    // holder's reference.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void SavableObjectsControllersHolder::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    // Groups are saved whether or not they are marked as changed.
    for (const engine::Ref<SavableObjectsController>& group : _savableObjectsControllers)
        if (group) group->Save();
}

SavableObjectsController* SavableObjectsControllersHolder::GroupOf(SavableObject* savableObject) {
    if (!savableObject) return nullptr;
    auto it = _savableObjectsControllersDictionary.find(savableObject->GetSavableControllerId());
    return it == _savableObjectsControllersDictionary.end() ? nullptr : it->second.get();
}

void SavableObjectsControllersHolder::LoadObjectSaveData(SavableObject* savableObject) {
    if (SavableObjectsController* group = GroupOf(savableObject)) group->LoadObjectSaveData(savableObject);
}

void SavableObjectsControllersHolder::ChangeSaveData(SavableObject* savableObject) {
    if (SavableObjectsController* group = GroupOf(savableObject)) group->ChangeObjectSaveData(savableObject);
}

void SavableObjectsControllersHolder::AddSavableObject(SavableObject* savableObject) {
    if (SavableObjectsController* group = GroupOf(savableObject)) group->AddCreatedSavableObject(savableObject);
}

void SavableObjectsControllersHolder::RemoveSavableObject(SavableObject* savableObject) {
    if (SavableObjectsController* group = GroupOf(savableObject)) group->RemoveCreatedSavableObject(savableObject);
}

engine::Routine SavableObjectsControllersHolder::LoadWhenReady(engine::Ref<SavableObject> savableObject) {
    engine::Until ready(&HolderReady);
    co_await ready;
    // The object may be gone after the wait. The holder is fetched afresh because it need not have
    // existed when the wait began.
    if (!savableObject) co_return;
    if (SavableObjectsControllersHolder* holder = Instance()) holder->LoadObjectSaveData(savableObject.get());
}
