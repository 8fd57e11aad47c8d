/*
 * Appends one JSON line to a journal file per call, opening the file anew each time, and goes
 * silent after the first open that fails.
 */
#include "services/vendor/service_journal.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace vendor {

ServiceJournal::ServiceJournal(std::string dataDir, std::string kind) {
    if (!dataDir.empty()) _path = (std::filesystem::path(dataDir) / "services" / (kind + ".jsonl")).string();
}

void ServiceJournal::Write(const std::string& op, nlohmann::json entry) {
    if (_path.empty() || _failed) return;
    // The ordered type keeps insertion order, so "t" and "op" lead; an entry key with either name
    // replaces the value but keeps the place.
    nlohmann::ordered_json line;
    const engine::Engine* e = engine::Engine::TryCurrent();
    line["t"] = e ? e->time().unscaledTime : 0.0;
    line["op"] = op;
    if (entry.is_object())
        for (auto it = entry.begin(); it != entry.end(); ++it) line[it.key()] = it.value();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    std::ofstream out(_path, std::ios::app);
    if (!out) {
        _failed = true;
        engine::Log::Warning("Cannot write the service journal {}; its lines are dropped", _path);
        return;
    }
    out << line.dump() << '\n';
}

// 32-bit FNV-1a: each byte is XORed in before the multiply, which wraps modulo 2^32. Equal secrets
// always match, but different ones can collide.
std::string Fingerprint(const std::string& secret) {
    uint32_t h = 2166136261u;
    for (unsigned char c : secret) {
        h ^= c;
        h *= 16777619u;
    }
    return fmt::format("#{:08x}", h);
}

}  // namespace vendor
