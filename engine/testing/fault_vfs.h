#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine::testing {

// An SQLite file layer of our own over the system's, made the default while it lives, for tests of
// what a store does when the disk fails under it. Every write and sync goes through to the real files,
// and the layer keeps, per file, what a sync made durable and what was written since.
//
// Two faults:
// - a full disk: from FailWrites() on (after a few more, if asked), every write is refused as the system refuses it (SQLite's
//   own "full" code, or an I/O error with errno ENOSPC, as a write or a grow of the shared index);
// - a power loss: CrashAfter(n) lets n more writes and syncs through; at the next one it takes the
//   image the disk would hold after a power cut (each file as its last sync left it, with writes since
//   then dropped, kept or torn at a sector, by a seeded choice) and refuses every write from then on.
class FaultVfs {
public:
    enum class Refusal { Full, NoSpaceIoError };

    explicit FaultVfs(uint32_t seed = 1);
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // `allowed` more writes go through first.
    void FailWrites(Refusal how, int allowed = 0);
    void AllowWrites();

    void CrashAfter(int64_t operations);
    bool crashed() const;
    // Writes and syncs so far (to find crash points).
    int64_t operations() const;
    // After the crash: file name (no folder) -> its bytes after the power cut. The shared index
    // ("-shm") is left out: SQLite rebuilds it from the log.
    const std::map<std::string, std::string>& image() const;
    // Writes the image into `folder` (made when missing).
    void WriteImage(const std::string& folder) const;

    struct State;

private:
    State* _state;
};

}  // namespace engine::testing
