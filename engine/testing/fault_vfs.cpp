/*
 * Stands between SQLite and the system's file layer, passing calls down while it records the
 * changes to each named file and injects faults. xOpen ties a file handle to a Tracked record in
 * the shared State, and xWrite, xTruncate and xSync keep that record in step with the real file.
 * Changes gather in `since` until a sync folds them into `durable`; the power cut builds its image
 * from those two. A FaultVfs must outlive the connections opened through it, because their handles
 * point into its State.
 */
#include "engine/testing/fault_vfs.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <sqlite3.h>

namespace engine::testing {

namespace {

constexpr size_t kSector = 512;

// A write or a truncation since the file's last sync.
struct Change {
    bool truncate = false;
    int64_t offset = 0;  // a write's place, a truncation's new size
    std::string data;
};

struct Tracked {
    std::string durable;  // what the last sync left on the disk
    std::vector<Change> since;
    bool deleted = false;
};

// Replays one change; of a write, only the first `keep` bytes land. A write past the end fills the
// gap with zeros: a file of 100 bytes given 512 bytes at offset 512 grows to 1024, and bytes 100
// to 511 are zero.
void Apply(std::string& bytes, const Change& c, size_t keep) {
    // Comes before the `keep` test, since a truncation carries no data and xSync passes 0 for it.
    if (c.truncate) {
        bytes.resize(static_cast<size_t>(c.offset));
        return;
    }
    if (keep == 0) return;
    const size_t at = static_cast<size_t>(c.offset);
    if (bytes.size() < at + keep) bytes.resize(at + keep);
    bytes.replace(at, keep, c.data, 0, keep);
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

struct FaultVfs::State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* base = nullptr;
    std::mt19937 rng;
    std::map<std::string, Tracked> files;  // by full path
    bool failing = false;
    int allowed = 0;  // writes still let through while failing
    Refusal how = Refusal::Full;
    int lastErrno = 0;
    int64_t ops = 0;
    int64_t crashAt = -1;
    bool crashed = false;
    std::map<std::string, std::string> image;

    // Counts one write or sync; false once the power is gone (this one is the first refused).
    bool Tick() {
        if (crashed) return false;
        // The image is taken at the first refusal, before anything of the refused operation
        // reaches the real file or `since`.
        if (crashAt >= 0 && ops >= crashAt) {
            TakeImage();
            crashed = true;
            return false;
        }
        ++ops;
        return true;
    }

    // Each file as its last sync left it; what was written since reached the disk in part, in any
    // order the disk liked: each change is dropped, kept, or (a write) torn after some sectors.
    void TakeImage() {
        image.clear();
        for (const auto& [path, t] : files) {
            if (t.deleted) continue;
            const std::string name = std::filesystem::path(path).filename().string();
            if (name.size() >= 4 && name.compare(name.size() - 4, 4, "-shm") == 0) continue;
            std::string bytes = t.durable;
            for (const Change& c : t.since) {
                // 0 drops the change, 1 keeps it, 2 tears a write longer than one sector; a
                // shorter write or a truncation that draws 2 is kept whole.
                const unsigned pick = rng() % 3;
                if (pick == 0) continue;
                size_t keep = c.data.size();
                if (!c.truncate && pick == 2 && c.data.size() > kSector) {
                    // Rounds up to count a partial last sector, then keeps fewer than all of them:
                    // 1000 bytes are 2 sectors, so 0 or 512 bytes survive.
                    const size_t sectors = (c.data.size() + kSector - 1) / kSector;
                    keep = (rng() % sectors) * kSector;
                }
                Apply(bytes, c, keep);
            }
            image[name] = std::move(bytes);
        }
    }
};

namespace {

using State = FaultVfs::State;

// What SQLite sees as its sqlite3_file. `base` must stay first, because F casts the pointer SQLite
// passes straight to File.
struct File {
    sqlite3_file base;
    State* state;
    Tracked* tracked;  // null for files without a name (temporary ones)
    sqlite3_file* real;
};

// The real file lives right after ours, in the memory SQLite gives for the file.
constexpr size_t kFileSize = (sizeof(File) + 15) / 16 * 16;

File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* R(sqlite3_file* f) { return F(f)->real; }

// Full answers with SQLite's own code; the other refusal returns the caller's I/O code and leaves
// ENOSPC for xGetLastError to report.
int Refuse(State* s, int ioCode) {
    if (s->how == FaultVfs::Refusal::Full) return SQLITE_FULL;
    s->lastErrno = ENOSPC;
    return ioCode;
}

int xClose(sqlite3_file* f) {
    const int rc = R(f)->pMethods->xClose(R(f));
    F(f)->base.pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) { return R(f)->pMethods->xRead(R(f), buf, amt, off); }
int xWrite(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    File* file = F(f);
    State* s = file->state;
    if (file->tracked) {
        // A write refused here returns before Tick, so it does not count as an operation. With 2
        // allowed, two writes find 2 and 1 and pass, and the third finds 0 and is refused.
        if (s->failing && s->allowed-- <= 0) return Refuse(s, SQLITE_IOERR_WRITE);
        if (!s->Tick()) return SQLITE_IOERR_WRITE;
    }
    const int rc = R(f)->pMethods->xWrite(R(f), buf, amt, off);
    // Recorded only once the real write succeeded, and copied because the buffer belongs to
    // SQLite.
    if (rc == SQLITE_OK && file->tracked)
        file->tracked->since.push_back(Change{false, off, std::string(static_cast<const char*>(buf), static_cast<size_t>(amt))});
    return rc;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    File* file = F(f);
    if (file->tracked && !file->state->Tick()) return SQLITE_IOERR_TRUNCATE;
    const int rc = R(f)->pMethods->xTruncate(R(f), size);
    if (rc == SQLITE_OK && file->tracked) file->tracked->since.push_back(Change{true, size, {}});
    return rc;
}
int xSync(sqlite3_file* f, int flags) {
    File* file = F(f);
    if (file->tracked && !file->state->Tick()) return SQLITE_IOERR_FSYNC;
    const int rc = R(f)->pMethods->xSync(R(f), flags);
    // Only a sync that succeeded makes the changes durable; after a failed one they stay in
    // `since`, open to loss at a power cut.
    if (rc == SQLITE_OK && file->tracked) {
        for (const Change& c : file->tracked->since) Apply(file->tracked->durable, c, c.data.size());
        file->tracked->since.clear();
    }
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
int xLock(sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); }
int xUnlock(sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return R(f)->pMethods->xShmUnmap(R(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out) { return R(f)->pMethods->xFetch(R(f), off, amt, out); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return R(f)->pMethods->xUnfetch(R(f), off, p); }

const sqlite3_io_methods kMethods = {
    3,        xClose,     xRead,   xWrite,    xTruncate,   xSync,     xFileSize,
    xLock,    xUnlock,    xCheckReservedLock, xFileControl, xSectorSize, xDeviceCharacteristics,
    xShmMap,  xShmLock,   xShmBarrier, xShmUnmap, xFetch, xUnfetch,
};

State* S(sqlite3_vfs* v) { return static_cast<State*>(v->pAppData); }

int xOpen(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    State* s = S(v);
    File* file = F(f);
    file->base.pMethods = nullptr;
    file->state = s;
    file->tracked = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kFileSize);
    Tracked* tracked = nullptr;
    if (name) {
        const std::string path = name;
        // A file opened before keeps its record, so changes an earlier handle left unsynced are
        // still at risk after a reopen.
        auto it = s->files.find(path);
        if (it == s->files.end() || it->second.deleted) {
            Tracked fresh;
            std::error_code ec;
            // What is on the disk at the first open counts as durable, and is read before the real
            // open can change it.
            if (std::filesystem::is_regular_file(path, ec)) fresh.durable = ReadWhole(path);
            it = s->files.insert_or_assign(path, std::move(fresh)).first;
        }
        // A map node stays in place as others are added, so handles can hold this pointer.
        tracked = &it->second;
    }
    const int rc = s->base->xOpen(s->base, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    file->tracked = tracked;
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}
int xDelete(sqlite3_vfs* v, const char* name, int syncDir) {
    State* s = S(v);
    if (s->crashed) return SQLITE_IOERR_DELETE;
    const int rc = s->base->xDelete(s->base, name, syncDir);
    if (rc == SQLITE_OK) {
        if (auto it = s->files.find(name); it != s->files.end()) {
            // The record is emptied and flagged but not erased, since an open handle may still
            // point to it. The image skips it, as though the deletion were durable at once.
            it->second = Tracked{};
            it->second.deleted = true;
        }
    }
    return rc;
}
int xAccess(sqlite3_vfs* v, const char* name, int flags, int* out) { return S(v)->base->xAccess(S(v)->base, name, flags, out); }
int xFullPathname(sqlite3_vfs* v, const char* name, int n, char* out) {
    return S(v)->base->xFullPathname(S(v)->base, name, n, out);
}
void* xDlOpen(sqlite3_vfs* v, const char* name) { return S(v)->base->xDlOpen(S(v)->base, name); }
void xDlError(sqlite3_vfs* v, int n, char* out) { S(v)->base->xDlError(S(v)->base, n, out); }
void (*xDlSym(sqlite3_vfs* v, void* lib, const char* sym))(void) { return S(v)->base->xDlSym(S(v)->base, lib, sym); }
void xDlClose(sqlite3_vfs* v, void* lib) { S(v)->base->xDlClose(S(v)->base, lib); }
int xRandomness(sqlite3_vfs* v, int n, char* out) { return S(v)->base->xRandomness(S(v)->base, n, out); }
int xSleep(sqlite3_vfs* v, int us) { return S(v)->base->xSleep(S(v)->base, us); }
int xCurrentTime(sqlite3_vfs* v, double* out) { return S(v)->base->xCurrentTime(S(v)->base, out); }
int xGetLastError(sqlite3_vfs* v, int n, char* out) {
    if (S(v)->lastErrno) return S(v)->lastErrno;
    return S(v)->base->xGetLastError(S(v)->base, n, out);
}
int xCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) { return S(v)->base->xCurrentTimeInt64(S(v)->base, out); }

}  // namespace

FaultVfs::FaultVfs(uint32_t seed) : _state(new State()) {
    State& s = *_state;
    // The standard fixes the numbers mt19937 yields, so the same seed and the same operations give
    // the same image.
    s.rng.seed(seed);
    // Must run before the registration below, after which the default found would be this layer
    // itself.
    s.base = sqlite3_vfs_find(nullptr);
    if (!s.base) throw std::runtime_error("no SQLite file layer to stand on");
    sqlite3_vfs& v = s.vfs;
    v.iVersion = 2;
    // SQLite allocates this many bytes per handle: our File, rounded up to a multiple of 16 to
    // keep what follows aligned, then the base layer's own file.
    v.szOsFile = static_cast<int>(kFileSize) + s.base->szOsFile;
    v.mxPathname = s.base->mxPathname;
    v.zName = "oxydome-fault";
    v.pAppData = _state;
    v.xOpen = xOpen;
    v.xDelete = xDelete;
    v.xAccess = xAccess;
    v.xFullPathname = xFullPathname;
    v.xDlOpen = xDlOpen;
    v.xDlError = xDlError;
    v.xDlSym = xDlSym;
    v.xDlClose = xDlClose;
    v.xRandomness = xRandomness;
    v.xSleep = xSleep;
    v.xCurrentTime = xCurrentTime;
    v.xGetLastError = xGetLastError;
    v.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&v, 1);
}

// SQLite holds a pointer to the vfs inside State, so it is unregistered before the delete.
// Registering the base again makes it the default once more.
FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&_state->vfs);
    sqlite3_vfs_register(_state->base, 1);
    delete _state;
}

void FaultVfs::FailWrites(Refusal how, int allowed) {
    _state->failing = true;
    _state->allowed = allowed;
    _state->how = how;
}

void FaultVfs::AllowWrites() {
    _state->failing = false;
    _state->lastErrno = 0;
}

// Counts from the present: after 10 operations, CrashAfter(3) sets 13, so three more pass and the
// next is refused. With 0 the very next one is.
void FaultVfs::CrashAfter(int64_t operations) { _state->crashAt = _state->ops + operations; }
bool FaultVfs::crashed() const { return _state->crashed; }
int64_t FaultVfs::operations() const { return _state->ops; }
const std::map<std::string, std::string>& FaultVfs::image() const { return _state->image; }

void FaultVfs::WriteImage(const std::string& folder) const {
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : _state->image)
        std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << bytes;
}

}  // namespace engine::testing
