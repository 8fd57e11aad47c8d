#include "engine/storage/preferences.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/log.h"

namespace engine {

namespace {

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Resets a statement when the call that used it leaves, however it leaves.
struct Used {
    sqlite3_stmt* s;
    ~Used() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

}  // namespace

PreferenceStore::PreferenceStore(const std::string& folder) {
    if (folder.empty()) throw PreferencesError("preferences: no data folder is set");
    const std::filesystem::path dir(folder);
    _path = (dir / kFileName).string();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec))
        throw PreferencesError(fmt::format("preferences: cannot create the data folder {}: {}", folder,
                                           ec ? ec.message() : "it is not a folder"));

    const int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        Close();
        throw PreferencesError(fmt::format("preferences: cannot open {}: {}", _path, why));
    }
    try {
        if (sqlite3_db_readonly(_db, "main") == 1)
            throw PreferencesError(fmt::format("preferences: {} cannot be written", _path));
        sqlite3_extended_result_codes(_db, 1);
        // Another game on the same folder may hold the write lock for a moment.
        sqlite3_busy_timeout(_db, 5000);
        // The first statement reads the file: a file that is not a database fails here, untouched.
        Exec("PRAGMA journal_mode=WAL", "set up");
        Exec("PRAGMA synchronous=FULL", "set up");
        Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
             " WITHOUT ROWID",
             "set up");
        _has = Prepare("SELECT 1 FROM prefs WHERE key = ?1");
        _get = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
        _set = Prepare("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
        _deleteAll = Prepare("DELETE FROM prefs");
    } catch (...) {
        Close();
        throw;
    }
}

PreferenceStore::~PreferenceStore() {
    if (_db && !sqlite3_get_autocommit(_db) && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Error("preferences: the last writes to {} were not kept: {}", _path, sqlite3_errmsg(_db));
    Close();
}

void PreferenceStore::Close() noexcept {
    for (sqlite3_stmt** s : {&_has, &_get, &_set, &_delete, &_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void PreferenceStore::Fail(const char* what) const {
    throw PreferencesError(fmt::format("preferences: cannot {} {}: {}", what, _path, sqlite3_errmsg(_db)));
}

void PreferenceStore::Exec(const char* sql, const char* what) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(what);
}

sqlite3_stmt* PreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail("read");
    return s;
}

void PreferenceStore::BeginIfNeeded() {
    if (sqlite3_get_autocommit(_db)) Exec("BEGIN IMMEDIATE", "write");
}

void PreferenceStore::Run(sqlite3_stmt* stmt, const char* what) {
    if (sqlite3_step(stmt) != SQLITE_DONE) Fail(what);
}

bool PreferenceStore::HasKey(std::string_view key) {
    Used u{_has};
    if (BindText(_has, 1, key) != SQLITE_OK) Fail("read");
    const int rc = sqlite3_step(_has);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail("read");
    return false;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    Used u{_get};
    if (BindText(_get, 1, key) != SQLITE_OK) Fail("read");
    const int rc = sqlite3_step(_get);
    if (rc == SQLITE_DONE) return std::string(defaultValue);
    if (rc != SQLITE_ROW) Fail("read");
    if (sqlite3_column_int(_get, 0) != static_cast<int>(Type::String)) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 1));
    const int size = sqlite3_column_bytes(_get, 1);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    BeginIfNeeded();
    Used u{_set};
    if (BindText(_set, 1, key) != SQLITE_OK || sqlite3_bind_int(_set, 2, static_cast<int>(Type::String)) != SQLITE_OK ||
        BindText(_set, 3, value) != SQLITE_OK)
        Fail("write");
    Run(_set, "write");
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    Used u{_get};
    if (BindText(_get, 1, key) != SQLITE_OK) Fail("read");
    const int rc = sqlite3_step(_get);
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) Fail("read");
    if (sqlite3_column_int(_get, 0) != static_cast<int>(Type::Int)) return defaultValue;
    return sqlite3_column_int(_get, 1);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    BeginIfNeeded();
    Used u{_set};
    if (BindText(_set, 1, key) != SQLITE_OK || sqlite3_bind_int(_set, 2, static_cast<int>(Type::Int)) != SQLITE_OK ||
        sqlite3_bind_int(_set, 3, value) != SQLITE_OK)
        Fail("write");
    Run(_set, "write");
}

void PreferenceStore::DeleteKey(std::string_view key) {
    BeginIfNeeded();
    Used u{_delete};
    if (BindText(_delete, 1, key) != SQLITE_OK) Fail("write");
    Run(_delete, "write");
}

void PreferenceStore::DeleteAll() {
    BeginIfNeeded();
    Used u{_deleteAll};
    Run(_deleteAll, "write");
}

void PreferenceStore::Flush() {
    if (!sqlite3_get_autocommit(_db)) Exec("COMMIT", "write");
}

// ---- the engine's store ----

PreferenceStore& PreferencesSystem::store() {
    if (!_store) _store = std::make_unique<PreferenceStore>(Engine::Current().dataPath);
    return *_store;
}

namespace {
PreferenceStore& Current() { return Engine::Current().System<PreferencesSystem>().store(); }
}  // namespace

PreferenceStore& Preferences::Open() { return Current(); }
bool Preferences::HasKey(std::string_view key) { return Current().HasKey(key); }
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void Preferences::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
int Preferences::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
void Preferences::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
void Preferences::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void Preferences::DeleteAll() { Current().DeleteAll(); }
void Preferences::Flush() { Current().Flush(); }

}  // namespace engine
