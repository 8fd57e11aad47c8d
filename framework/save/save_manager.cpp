#include "framework/save/save_manager.h"

#include <climits>
#include <functional>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/storage/preferences.h"
#include "framework/save/md5_encryptor.h"
#include "framework/save/o_serializer.h"

ENGINE_REGISTER_COMPONENT(Brindle::SaveManager::SaveManager);

namespace Brindle::SaveManager {

namespace {

engine::Ref<SaveManager>& InstanceRef() {
    static engine::Ref<SaveManager> instance;
    return instance;
}

void FlushNow() {
    try {
        engine::Preferences::Flush();
    } catch (const engine::PreferencesError& e) {
        engine::Log::Error("Could not save: {}", e.what());
    }
}

}  // namespace

// Every record written during a frame is committed once, at its end: a burst of changes (a handful
// of pickups landing together) costs one flush to disk instead of one each. Records an owner asks to
// have written at the end of the frame are made into stored text there, once, however often they
// changed. Between frames (focus loss, quitting, a test driving the store by hand) and while the game
// is out of focus, writes are committed at once.
class SaveFlushSystem final : public engine::EngineSystem {
public:
    // After everything else of the frame's end, scene activation included.
    int order() const override { return INT_MAX - 1; }

    // Called when a store wakes; a store that wakes mid-frame takes the rest of that frame as
    // between frames, so nothing waits on an end it may not see.
    void Start(const engine::Engine& e) { _endedFrame = e.time().frameCount; }

    // True when a write now may wait for the frame's end.
    bool MayWait(const engine::Engine& e) const {
        return _endedFrame && e.time().frameCount != *_endedFrame && e.applicationFocused();
    }

    void Written(const engine::Engine& e) {
        if (MayWait(e)) {
            _pending = true;
            return;
        }
        _pending = false;
        FlushNow();
    }

    // Keeps the latest source per id until the frame's end.
    void Later(const std::string& id, std::function<engine::RecordPtr()> record) {
        for (auto& [laterId, source] : _later)
            if (laterId == id) {
                source = std::move(record);
                return;
            }
        _later.emplace_back(id, std::move(record));
    }

    // Writes the waiting record under `id` through `store` now; false when none waits.
    bool WriteLater(SaveManager& store, const std::string& id) {
        for (auto it = _later.begin(); it != _later.end(); ++it)
            if (it->first == id) {
                auto source = std::move(it->second);
                _later.erase(it);
                store.SaveData(id, source());
                return true;
            }
        return false;
    }

    // Writes every waiting record through `store` (dropped without one), then commits at once what
    // the frame has written so far.
    void FlushPending(SaveManager* store) {
        WriteAllLater(store);
        if (!_pending) return;
        _pending = false;
        FlushNow();
    }

    bool pending() const { return _pending || !_later.empty(); }

    void EndOfFrame() override {
        WriteAllLater(SaveManager::Instance());
        if (const engine::Engine* e = engine::Engine::TryCurrent()) _endedFrame = e->time().frameCount;
        FlushPending(nullptr);
    }

private:
    void WriteAllLater(SaveManager* store) {
        auto later = std::move(_later);
        _later.clear();
        if (!store) return;
        for (auto& [id, source] : later) store->SaveData(id, source());
    }

    std::optional<int64_t> _endedFrame;
    bool _pending = false;
    std::vector<std::pair<std::string, std::function<engine::RecordPtr()>>> _later;
};

namespace {

SaveFlushSystem* FlushSystem() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? e->FindSystem<SaveFlushSystem>() : nullptr;
}

}  // namespace

SaveManager* SaveManager::Instance() { return InstanceRef().get(); }

void SaveManager::Awake() {
    if (SaveManager* active = Instance(); active && active != this) {
        // Only this component goes; its object and the active store stay.
        engine::Destroy(this);
        return;
    }
    InstanceRef() = this;
    engine::Engine::Current().System<SaveFlushSystem>().Start(engine::Engine::Current());
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
    _canSave = true;
    _encryptor = std::make_unique<Utilities::Md5Encryptor>(hashKeyForEncryption);
    _serializer = std::make_unique<Utilities::OSerializer>();

    _saveDataHolders.clear();
    _saveDataHolderDictionary.clear();
    for (SaveDataHolder* holder : GetComponents<SaveDataHolder>()) {
        _saveDataHolders.emplace_back(holder);
        const engine::RecordPtr record = holder->GetSaveData();
        if (record.entry()) _saveDataHolderDictionary.try_emplace(record.entry()->name, holder);
    }
    if (loadSaveDataOnAwake) LoadAllDataHolders();
}

void SaveManager::OnDestroy() {
    // Leaving the scene writes what the frame has changed at once.
    if (SaveFlushSystem* flush = FlushSystem()) flush->FlushPending(this);
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void SaveManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) FlushPendingWrites();
}

void SaveManager::OnApplicationQuit() { FlushPendingWrites(); }

void SaveManager::SetCanSave(bool value) {
    // What changed while saving was on is still written.
    if (!value && _canSave) FlushPendingWrites();
    _canSave = value;
}

void SaveManager::FlushPendingWrites() {
    if (SaveFlushSystem* flush = FlushSystem()) flush->FlushPending(Instance());
}

bool SaveManager::HasPendingWrites() {
    const SaveFlushSystem* flush = FlushSystem();
    return flush && flush->pending();
}

void SaveManager::SaveDataAtEndOfFrame(const std::string& id, std::function<engine::RecordPtr()> record) {
    if (!_canSave || !record) return;
    engine::Engine& e = engine::Engine::Current();
    SaveFlushSystem* flush = e.FindSystem<SaveFlushSystem>();
    if (flush && flush->MayWait(e)) {
        flush->Later(id, std::move(record));
        return;
    }
    SaveData(id, record());
}

void SaveManager::WriteNow(const std::string& id) {
    SaveFlushSystem* flush = FlushSystem();
    if (!flush || !flush->WriteLater(*this, id)) return;
    // An owner that goes (a scene change) has its last changes on disk at once.
    flush->FlushPending(nullptr);
}

void SaveManager::SaveData(const std::string& id, const engine::RecordPtr& saveData) {
    if (!_canSave) return;
    if (!saveData) {
        engine::Log::Error("Nothing to save under \"{}\"", id);
        return;
    }
    engine::Result<std::string> text = _serializer->Serialize(saveData);
    if (!text) {
        engine::Log::Error("Could not save \"{}\": {}", id, text.error());
        return;
    }
    const std::string stored = useEncryption ? _encryptor->Encrypt(*text) : *text;
    try {
        engine::Preferences::SetString(id, stored);
    } catch (const engine::PreferencesError& e) {
        // The record stays with its owner; its next write tries again.
        engine::Log::Error("Could not save \"{}\": {}", id, e.what());
        return;
    }
    engine::Engine& e = engine::Engine::Current();
    if (SaveFlushSystem* flush = e.FindSystem<SaveFlushSystem>()) flush->Written(e);
    else FlushNow();
}

SaveManager::Loaded SaveManager::LoadRecord(const std::string& id, std::type_index type) {
    Loaded out;
    if (!_serializer) {
        out.status = LoadStatus::Failed;
        out.error = "the save store has not woken";
        engine::Log::Error("Save record \"{}\" could not be loaded: {}", id, out.error);
        return out;
    }
    // A record waiting for the frame's end is read as it stands now.
    WriteNow(id);
    std::string text;
    try {
        if (!engine::Preferences::HasKey(id)) return out;
        text = engine::Preferences::GetString(id);
    } catch (const engine::PreferencesError& e) {
        out.status = LoadStatus::Failed;
        out.error = e.what();
        engine::Log::Error("Save record \"{}\" could not be loaded: {}", id, out.error);
        return out;
    }
    std::string serialized = text;
    if (useEncryption) {
        engine::Result<std::string> plain = _encryptor->Decrypt(text);
        if (!plain) return Fail(id, text, plain.error());
        serialized = std::move(*plain);
    }
    engine::Result<engine::RecordPtr> record = _serializer->Deserialize(serialized, type);
    if (!record) return Fail(id, text, record.error());
    if (!*record) return Fail(id, text, "the stored record is empty");
    if (!record->IsA(type)) return Fail(id, text, "the stored record is a " + record->typeName() + ", not a " + engine::RecordTypeName(type));
    out.status = LoadStatus::Loaded;
    out.record = std::move(*record);
    return out;
}

SaveManager::Loaded SaveManager::Fail(const std::string& id, const std::string& storedText, const std::string& reason) {
    Loaded out;
    out.status = LoadStatus::Failed;
    out.error = reason;
    // Kept before anything can write the id again; an earlier damaged copy that differs is kept too.
    try {
        std::string kept = id + ".damaged";
        for (int n = 1; engine::Preferences::HasKey(kept) && engine::Preferences::GetString(kept) != storedText; ++n)
            kept = id + ".damaged." + std::to_string(n);
        if (!engine::Preferences::HasKey(kept)) {
            engine::Preferences::SetString(kept, storedText);
            engine::Preferences::Flush();
        }
        engine::Log::Error("Save record \"{}\" could not be loaded: {}; its stored text is kept under \"{}\"", id,
                           reason, kept);
    } catch (const engine::PreferencesError& e) {
        engine::Log::Error("Save record \"{}\" could not be loaded: {}; its stored text could not be kept aside: {}",
                           id, reason, e.what());
    }
    return out;
}

void SaveManager::SaveAllDataHolders() {
    if (!_canSave) return;
    for (const engine::Ref<SaveDataHolder>& holder : _saveDataHolders) {
        if (!holder) continue;
        const engine::RecordPtr record = holder->GetSaveData();
        if (!record.entry()) {
            engine::Log::Error("Save data holder {} has no registered record to save", holder->name());
            continue;
        }
        SaveData(record.entry()->name, record);
    }
}

void SaveManager::LoadAllDataHolders() {
    for (const engine::Ref<SaveDataHolder>& holder : _saveDataHolders) {
        if (!holder) continue;
        const engine::RecordPtr current = holder->GetSaveData();
        if (!current.entry()) {
            engine::Log::Error("Save data holder {} has no registered record to load", holder->name());
            continue;
        }
        Loaded r = LoadRecord(current.entry()->name, current.entry()->type);
        if (r.status == LoadStatus::Loaded) holder->RestoreSaveData(r.record);
    }
}

SaveDataHolder* SaveManager::HolderFor(std::type_index type) {
    const auto* entry = engine::RecordRegistry::Instance().Find(type);
    if (!entry) return nullptr;
    auto it = _saveDataHolderDictionary.find(entry->name);
    return it == _saveDataHolderDictionary.end() ? nullptr : it->second.get();
}

}  // namespace Brindle::SaveManager
