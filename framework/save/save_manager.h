#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/settings.h"
#include "engine/serialization/record_ptr.h"
#include "framework/save/i_encryptor.h"
#include "framework/save/i_serializer.h"
#include "framework/save/load_result.h"
#include "framework/save/md5_encryptor.h"
#include "framework/save/save_data_holder.h"

namespace Brindle::SaveManager {

// The one door through which records reach the device. An owner hands its record to the store under
// a fixed id; the store writes it as one text value of the preferences (the record's object-graph
// bytes as Base64, then, with encryption on, TripleDES under the pass phrase and Base64 again). A
// write made during a frame is flushed to disk at the end of that frame, together with every other
// write of the frame; a write made between frames, while the game is out of focus, or before the
// store leaves, is flushed at once. Reads see every write at once either way. Reading gives the record back, nothing when the id was never written, or a
// failure the owner can see when the stored text cannot be read: that text is then kept under
// "<id>.damaged" so the owner's next write cannot destroy it, and an error names the id.
class SaveManager : public engine::Component {
public:
    // Wakes before every component that loads a record.
    static constexpr int kExecutionOrder = -1000;

    bool dontDestroyOnLoad = false;
    bool loadSaveDataOnAwake = true;
    bool useEncryption = true;
    // Read once, when the store wakes. Never logged.
    std::string hashKeyForEncryption = kDefaultPassPhrase;

    static void Describe(engine::Settings<SaveManager>& s) {
        s.Field("dontDestroyOnLoad", &SaveManager::dontDestroyOnLoad);
        s.Field("loadSaveDataOnAwake", &SaveManager::loadSaveDataOnAwake);
        s.Field("useEncryption", &SaveManager::useEncryption);
        s.Field("hashKeyForEncryption", &SaveManager::hashKeyForEncryption);
    }

    // The active store, or null before one wakes.
    static SaveManager* Instance();

    // Writes the record (a registered record type, by value or shared pointer) under `id`; flushed
    // at the end of the frame (at once between frames). Dropped silently while saving is switched off.
    template <class T>
    void SaveData(const std::string& id, const T& saveData);
    void SaveData(const std::string& id, const engine::RecordPtr& saveData);

    // The record under `id` as a T; missing when nothing is stored; failed (logged, stored text kept
    // under "<id>.damaged") when the stored text cannot be read as a T.
    template <class T>
    LoadResult<T> LoadSaveData(const std::string& id);

    // Writes the record `record` gives under `id` at the end of this frame, once, however often it is
    // asked for in the frame (the latest `record` is called then); at once between frames or out of
    // focus. The owner calls WriteNow(id) before its record goes (its OnDestroy). A load of `id`
    // writes it first, so it reads what the owner holds.
    void SaveDataAtEndOfFrame(const std::string& id, std::function<engine::RecordPtr()> record);
    // Writes the record waiting for the frame's end under `id` now and flushes; nothing when none waits.
    void WriteNow(const std::string& id);

    // With false, every write of the store returns without writing; loading is unaffected. What the
    // frame changed before is still written.
    void SetCanSave(bool value);

    void SaveAllDataHolders();
    void LoadAllDataHolders();
    template <class T>
    SaveDataHolder* GetSaveDataHolderBySaveDataType();
    template <class T>
    void SaveDataHolderBySaveDataType();

    // Writes and flushes at once what this frame has changed so far; nothing when nothing waits.
    static void FlushPendingWrites();
    // True while writes of this frame wait for its end.
    static bool HasPendingWrites();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    struct Loaded {
        LoadStatus status = LoadStatus::Missing;
        engine::RecordPtr record;
        std::string error;
    };
    Loaded LoadRecord(const std::string& id, std::type_index type);
    Loaded Fail(const std::string& id, const std::string& storedText, const std::string& reason);
    SaveDataHolder* HolderFor(std::type_index type);

    std::vector<engine::Ref<SaveDataHolder>> _saveDataHolders;
    std::map<std::string, engine::Ref<SaveDataHolder>> _saveDataHolderDictionary;
    std::unique_ptr<Utilities::IEncryptor> _encryptor;
    std::unique_ptr<Utilities::ISerializer> _serializer;
    bool _canSave = false;
};

template <class T>
void SaveManager::SaveData(const std::string& id, const T& saveData) {
    if constexpr (std::is_same_v<T, engine::RecordPtr>) {
        SaveData(id, static_cast<const engine::RecordPtr&>(saveData));
    } else if constexpr (engine::kIsSharedPtr<T>) {
        SaveData(id, engine::RecordPtr::From(saveData));
    } else {
        SaveData(id, engine::RecordPtr::View(saveData));
    }
}

template <class T>
LoadResult<T> SaveManager::LoadSaveData(const std::string& id) {
    Loaded r = LoadRecord(id, std::type_index(typeid(T)));
    if (r.status == LoadStatus::Missing) return LoadResult<T>::Missing();
    if (r.status == LoadStatus::Failed) return LoadResult<T>::Failed(std::move(r.error));
    return LoadResult<T>::Loaded(r.record.As<T>());
}

template <class T>
SaveDataHolder* SaveManager::GetSaveDataHolderBySaveDataType() {
    return HolderFor(std::type_index(typeid(T)));
}

template <class T>
void SaveManager::SaveDataHolderBySaveDataType() {
    if (!_canSave) return;
    if (SaveDataHolder* holder = HolderFor(std::type_index(typeid(T))))
        SaveData(engine::RecordTypeName<T>(), holder->GetSaveData());
}

}  // namespace Brindle::SaveManager
