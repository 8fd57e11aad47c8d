#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A preference store that cannot be opened or written. The message names the file or folder.
class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The key-value store of the user's preferences and save records: one SQLite table of
// key -> (type, value), WAL journal, synchronous=FULL. Writes join an open transaction that Flush
// commits, so a process killed at any moment leaves every key at its old or its new value, never
// torn, and what was flushed stays. Keys and values are bound, never spliced into SQL.
// A file that is not a store, or a folder that cannot be made or written, throws PreferencesError;
// nothing is ever reset to make it open.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "preferences.db";

    // Opens `<folder>/preferences.db`, creating the folder and the file when missing.
    explicit PreferenceStore(const std::string& folder);
    // Commits what is pending (a store that goes in good order keeps every write).
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key);
    // The value, or `defaultValue` when the key is missing or holds an int.
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    void SetString(std::string_view key, std::string_view value);
    // The value, or `defaultValue` when the key is missing or holds a string.
    int GetInt(std::string_view key, int defaultValue = 0);
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Commits every write since the last flush to disk.
    void Flush();
    // Drops every write since the last flush.
    void Rollback() noexcept;

    const std::string& path() const { return _path; }

private:
    enum class Type { String = 0, Int = 1 };
    [[noreturn]] void Fail(const char* what) const;
    void Exec(const char* sql, const char* what);
    sqlite3_stmt* Prepare(const char* sql);
    void BeginIfNeeded();
    void Run(sqlite3_stmt* stmt, const char* what);
    void Close() noexcept;

    std::string _path;
    std::string _folder;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _has = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

// The current engine's preferences, in its data folder (Engine::dataPath), opened on first use and
// closed with the engine. Every call throws PreferencesError when the store cannot be opened, and a
// read throws when it cannot read. A write or flush that fails mid-play (a full disk) does not stop the
// game: the error is logged once, the values written since the last flush stay readable and are
// written again with the next write or flush, until one succeeds.
class Preferences {
public:
    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Flush();

    // Opens the store now (the app does, so a bad data folder is reported at start).
    static PreferenceStore& Open();
};

// Owns the engine's preference store, and the values written since its last flush while writing
// fails.
class PreferencesSystem : public EngineSystem {
public:
    ~PreferencesSystem() override;
    PreferenceStore& store();

    struct Change {
        enum class Kind { SetString, SetInt, Delete, DeleteAll };
        Kind kind;
        std::string key;
        std::string text;
        int number = 0;
    };
    void Write(Change change);
    void Flush();
    bool HasKey(std::string_view key);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    int GetInt(std::string_view key, int defaultValue);

private:
    // Keeps the latest change per key since the last flush (a delete of all ends what came before).
    void Note(Change change);
    static void ApplyTo(PreferenceStore& store, const Change& change);
    void Replay();
    void Failed(const PreferencesError& e);
    // The unsaved change that decides `key`, while writing fails.
    const Change* Unsaved(std::string_view key) const;

    std::unique_ptr<PreferenceStore> _store;
    std::vector<Change> _unflushed;
    bool _failing = false;
};

}  // namespace engine
