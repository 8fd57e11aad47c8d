/*
 * Keeps key-value preferences in an SQLite table and lets the program go on when they cannot be
 * written. The static calls reach the current engine's preferences system, which opens the store
 * on first use, notes each write in a list of unflushed changes and applies it in a transaction
 * that a flush commits. After a failed write or flush that transaction is rolled back; until a
 * flush succeeds, reads look in the list first and each write or flush replays it. Store errors
 * are exceptions, which the system catches for writes and flushes but not for opening or reading.
 */
#include "engine/storage/preferences.h"

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/statvfs.h>

#include "engine/core/log.h"

namespace engine {

namespace {

// SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Resets a statement when the call that used it leaves, however it leaves.
struct Used {
    sqlite3_stmt* s;
    ~Used() {
        // Without the reset a stepped SELECT would keep its read open, and the next bind on the
        // statement would be refused.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// What SQLite says went wrong, in the player's words where it has some. A full disk comes from SQLite
// as "database or disk is full", or as a plain I/O error whose system error is ENOSPC (a log or index
// that could not grow); the system error is asked of the file layer at once, before anything else
// can change it, and the folder's free space settles the rest.
std::string Why(sqlite3* db, const std::string& folder) {
    // The low byte of an extended code is the primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR.
    const int code = sqlite3_extended_errcode(db);
    bool full = (code & 0xff) == SQLITE_FULL;
    if (!full && (code & 0xff) == SQLITE_IOERR) {
        sqlite3_vfs* vfs = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) == SQLITE_OK && vfs && vfs->xGetLastError)
            full = vfs->xGetLastError(vfs, 0, nullptr) == ENOSPC;
        full = full || sqlite3_system_errno(db) == ENOSPC;
        struct statvfs space {};
        full = full || (!folder.empty() && ::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0);
    }
    return full ? "disk is full" : sqlite3_errmsg(db);
}

// The store's file and its journals.
const char* const kCompanions[] = {"", "-journal", "-wal", "-shm"};

}  // namespace

PreferenceStore::PreferenceStore(const std::string& folder) {
    if (folder.empty()) throw PreferencesError("preferences: no data folder is set");
    const std::filesystem::path dir(folder);
    _path = (dir / kFileName).string();
    _folder = folder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec))
        throw PreferencesError(fmt::format("preferences: cannot create the data folder {}: {}", folder,
                                           ec ? ec.message() : "it is not a folder"));

    // Files this open made are taken away again when it fails: they hold nothing but its own set-up
    // (a first open on a full disk). Files that were there before are never touched.
    bool existed[std::size(kCompanions)];
    // Has to be recorded before the open below, which may create the file.
    for (size_t i = 0; i < std::size(kCompanions); ++i) existed[i] = std::filesystem::exists(_path + kCompanions[i], ec);
    const auto removeWhatFailedLeft = [&] {
        // The test runs before the decrement takes effect in the body, so i goes 3, 2, 1, 0 and
        // the database file itself is removed last.
        for (size_t i = std::size(kCompanions); i-- > 0;) {
            std::error_code fileEc;
            if (!existed[i]) std::filesystem::remove(_path + kCompanions[i], fileEc);
        }
    };

    const int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails. It holds the better message and
        // must still be closed.
        const std::string why = _db ? Why(_db, _folder) : sqlite3_errstr(rc);
        Close();
        removeWhatFailedLeft();
        throw PreferencesError(fmt::format("preferences: cannot open {}: {}", _path, why));
    }
    try {
        // Asking for read-write is not enough: SQLite may fall back to read-only on a protected
        // file and still report success.
        if (sqlite3_db_readonly(_db, "main") == 1)
            throw PreferencesError(fmt::format("preferences: {} cannot be written", _path));
        sqlite3_extended_result_codes(_db, 1);
        // Another game on the same folder may hold the write lock for a moment.
        sqlite3_busy_timeout(_db, 5000);
        // The first statement reads the file: a file that is not a database fails here, untouched.
        Exec("PRAGMA journal_mode=WAL", "set up");
        // In WAL mode FULL syncs the log at each commit, so a flushed value survives a power cut.
        Exec("PRAGMA synchronous=FULL", "set up");
        // The value column has no declared type, so it keeps text or an integer just as it was
        // bound.
        Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
             " WITHOUT ROWID",
             "set up");
        // Prepared only now because preparing fails while the table does not exist.
        _has = Prepare("SELECT 1 FROM prefs WHERE key = ?1");
        _get = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
        // The type is updated with the value, so a key can change from int to string.
        _set = Prepare("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
        _deleteAll = Prepare("DELETE FROM prefs");
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the connection is released
        // here.
        Close();
        removeWhatFailedLeft();
        throw;
    }
}

// Commits an open transaction first, since closing the connection would roll it back. A destructor
// must not throw, so a failure is only logged.
PreferenceStore::~PreferenceStore() {
    if (_db && !sqlite3_get_autocommit(_db) && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Error("preferences: the last writes to {} were not kept: {}", _path, Why(_db, _folder));
    Close();
}

// Statements go before the connection they belong to. The pointers are nulled, and finalizing null
// does nothing, so a second call is harmless.
void PreferenceStore::Close() noexcept {
    for (sqlite3_stmt** s : {&_has, &_get, &_set, &_delete, &_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// The message is complete before the throw unwinds the caller, whose Used guard then resets the
// statement.
void PreferenceStore::Fail(const char* what) const {
    throw PreferencesError(fmt::format("preferences: cannot {} {}: {}", what, _path, Why(_db, _folder)));
}

void PreferenceStore::Exec(const char* sql, const char* what) {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(what);
}

sqlite3_stmt* PreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail("read");
    return s;
}

// Autocommit is off while a transaction is open, so the first write after a flush begins one and
// later writes join it. IMMEDIATE takes the write lock at once, so a busy database shows here and
// not halfway through.
void PreferenceStore::BeginIfNeeded() {
    if (sqlite3_get_autocommit(_db)) Exec("BEGIN IMMEDIATE", "write");
}

// For statements without result rows SQLITE_DONE is the one success code. Resetting is left to the
// caller's Used.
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
    // A value stored as another type gives the default; nothing is converted.
    if (sqlite3_column_int(_get, 0) != static_cast<int>(Type::String)) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 1));
    // Asked after the text, because fetching the text may convert the value and change its size.
    // The explicit size also keeps embedded zero bytes.
    const int size = sqlite3_column_bytes(_get, 1);
    // An empty view may carry a null pointer, which SQLite binds as NULL; it reads back as an
    // empty string.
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
    // COMMIT without an open transaction is an error, so a flush with nothing written does
    // nothing.
    if (!sqlite3_get_autocommit(_db)) Exec("COMMIT", "write");
}

void PreferenceStore::Rollback() noexcept {
    if (_db && !sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// ---- the engine's store ----

PreferenceStore& PreferencesSystem::store() {
    // If the constructor throws, _store stays empty and the next call tries to open again.
    if (!_store) _store = std::make_unique<PreferenceStore>(Engine::Current().dataPath);
    return *_store;
}

PreferencesSystem::~PreferencesSystem() {
    // When nothing has failed, the store's open transaction already holds the writes and its
    // destructor commits them.
    if (!_store || !_failing) return;
    // One more try on the way out; the store's own close reports what it could not keep.
    try {
        Replay();
    } catch (const PreferencesError& e) {
        Log::Error("{}; {} unsaved value(s) are lost", e.what(), _unflushed.size());
        // Drops a half-done replay, which the store's destructor would otherwise commit.
        _store->Rollback();
    }
}

// Keeps at most one change per key, so the list grows with the keys and not with the writes: a=1,
// b=2, a=3 leaves b=2, a=3. A DeleteAll overrides everything before it and so starts the list
// afresh.
void PreferencesSystem::Note(Change change) {
    if (change.kind == Change::Kind::DeleteAll) {
        _unflushed.clear();
    } else {
        // A DeleteAll has an empty key; without the kind test a change to the empty key would
        // erase it.
        std::erase_if(_unflushed, [&](const Change& c) { return c.kind != Change::Kind::DeleteAll && c.key == change.key; });
    }
    _unflushed.push_back(std::move(change));
}

void PreferencesSystem::ApplyTo(PreferenceStore& s, const Change& c) {
    switch (c.kind) {
        case Change::Kind::SetString: s.SetString(c.key, c.text); break;
        case Change::Kind::SetInt: s.SetInt(c.key, c.number); break;
        case Change::Kind::Delete: s.DeleteKey(c.key); break;
        case Change::Kind::DeleteAll: s.DeleteAll(); break;
    }
}

// Starts from the last committed state, so no change is applied on top of an earlier attempt. The
// new transaction stays open for a flush to commit, and the first change that fails throws.
void PreferencesSystem::Replay() {
    PreferenceStore& s = *_store;
    s.Rollback();
    for (const Change& c : _unflushed) ApplyTo(s, c);
}

void PreferencesSystem::Failed(const PreferencesError& e) {
    // A failed statement may have ended the transaction or not: start again from the last flush.
    _store->Rollback();
    // Logs the first failure only; the flag stays set until a flush succeeds.
    if (!_failing)
        Log::Error("{}; the game goes on and keeps the unsaved values for the next write", e.what());
    _failing = true;
}

void PreferencesSystem::Write(Change change) {
    PreferenceStore& s = store();
    // Noted before it is applied, so a write that fails is already in the list, and a replay
    // includes it.
    Note(change);
    try {
        if (_failing) Replay();
        else ApplyTo(s, _unflushed.back());
    } catch (const PreferencesError& e) {
        Failed(e);
    }
}

void PreferencesSystem::Flush() {
    PreferenceStore& s = store();
    try {
        if (_failing) Replay();
        s.Flush();
    } catch (const PreferencesError& e) {
        Failed(e);
        return;
    }
    if (_failing) Log::Info("preferences: {} is written again", s.path());
    _failing = false;
    // Cleared only after the commit: had that failed, these changes would be the only copy left
    // after the rollback.
    _unflushed.clear();
}

const PreferencesSystem::Change* PreferencesSystem::Unsaved(std::string_view key) const {
    if (!_failing) return nullptr;  // the store's open transaction holds every write
    // Newest first: with DeleteAll, a=1 in the list, key a finds its SetInt, while key b finds the
    // DeleteAll and counts as absent.
    for (auto it = _unflushed.rbegin(); it != _unflushed.rend(); ++it)
        if (it->kind == Change::Kind::DeleteAll || it->key == key) return &*it;
    return nullptr;
}

bool PreferencesSystem::HasKey(std::string_view key) {
    PreferenceStore& s = store();
    // A pending delete hides the key even though the file may still hold it.
    if (const Change* c = Unsaved(key)) return c->kind == Change::Kind::SetString || c->kind == Change::Kind::SetInt;
    return s.HasKey(key);
}

std::string PreferencesSystem::GetString(std::string_view key, std::string_view defaultValue) {
    PreferenceStore& s = store();
    if (const Change* c = Unsaved(key)) return c->kind == Change::Kind::SetString ? c->text : std::string(defaultValue);
    return s.GetString(key, defaultValue);
}

int PreferencesSystem::GetInt(std::string_view key, int defaultValue) {
    PreferenceStore& s = store();
    if (const Change* c = Unsaved(key)) return c->kind == Change::Kind::SetInt ? c->number : defaultValue;
    return s.GetInt(key, defaultValue);
}

namespace {
PreferencesSystem& System() { return Engine::Current().System<PreferencesSystem>(); }
}  // namespace

// Opens the store if it is not open yet, so a caller can meet an unusable folder here rather than
// at its first read or write.
PreferenceStore& Preferences::Open() { return System().store(); }
bool Preferences::HasKey(std::string_view key) { return System().HasKey(key); }
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return System().GetString(key, defaultValue);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    System().Write({PreferencesSystem::Change::Kind::SetString, std::string(key), std::string(value), 0});
}
int Preferences::GetInt(std::string_view key, int defaultValue) { return System().GetInt(key, defaultValue); }
void Preferences::SetInt(std::string_view key, int value) {
    System().Write({PreferencesSystem::Change::Kind::SetInt, std::string(key), {}, value});
}
void Preferences::DeleteKey(std::string_view key) {
    System().Write({PreferencesSystem::Change::Kind::Delete, std::string(key), {}, 0});
}
void Preferences::DeleteAll() { System().Write({PreferencesSystem::Change::Kind::DeleteAll, {}, {}, 0}); }
void Preferences::Flush() { System().Flush(); }

}  // namespace engine
