/*
 * Holds an object's record and tells listeners about it: Load swaps the held record, then raises
 * Loading at once or after a wait, while Save fills in the pose and raises Saving. Neither touches
 * the save store.
 */
#include "framework/savable/savable_object.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(SavableObject);

const std::shared_ptr<ObjectSaveData>& SavableObject::GetObjectSaveData() {
    if (!objectSaveData) objectSaveData = std::make_shared<ObjectSaveData>();
    return objectSaveData;
}

void SavableObject::Load(std::shared_ptr<ObjectSaveData> record) {
    if (!record) return;
    // Set before Loading is raised, so a listener that asks for the record already gets the new
    // one.
    objectSaveData = record;
    const int frames = record->numOfFramesWaitingBeforeLoad;
    if (frames <= 0) {
        Loading.Raise(record);
        return;
    }
    // Its listeners come with its enabling, and so does its own request for the record.
    if (IsDestroyed() || !gameObject()->activeInHierarchy()) return;
    StartRoutine(AnnounceAfter(std::move(record), frames));
}

engine::Routine SavableObject::AnnounceAfter(std::shared_ptr<ObjectSaveData> record, int frames) {
    // The routine owns its pointer, so it announces this record even if Load adopts another during
    // the wait.
    co_await engine::Frames(frames);
    Loading.Raise(record);
}

void SavableObject::Save() {
    const std::shared_ptr<ObjectSaveData>& record = GetObjectSaveData();
    record->position = transform()->position();
    record->rotation = transform()->rotation();
    Saving.Raise(record);
}
