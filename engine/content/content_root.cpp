/*
 * Locates the content folder by trying the sources in a fixed order and returning the first hit as
 * a string. The overload without arguments asks the system for the running executable's path and
 * hands it to the other one. Filesystem checks take an error code, so a missing folder counts as
 * no match instead of throwing.
 */
#include "engine/content/content_root.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Tests from/content/build.json, then the same below each parent, 16 folders at most. The
// filesystem root is its own parent, which ends the walk.
std::string SearchUpwards(fs::path from) {
    std::error_code ec;
    for (int depth = 0; depth < 16 && !from.empty(); ++depth) {
        const fs::path candidate = from / "content";
        if (fs::is_regular_file(candidate / "build.json", ec)) return candidate.string();
        const fs::path parent = from.parent_path();
        if (parent == from) break;
        from = parent;
    }
    return {};
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

}  // namespace

std::string FindContentRoot(const std::string& executablePath) {
    // Returned as given, without looking for build.json.
    if (std::string dir = Env("OXYDOME_CONTENT_DIR"); !dir.empty()) return dir;
    std::error_code ec;
    if (!executablePath.empty()) {
        const fs::path exe = fs::absolute(executablePath, ec);
        if (std::string found = SearchUpwards(exe.parent_path()); !found.empty()) return found;
    }
    if (std::string src = Env("OXYDOME_SOURCE_DIR"); !src.empty()) {
        const fs::path candidate = fs::path(src) / "content";
        if (fs::is_regular_file(candidate / "build.json", ec)) return candidate.string();
    }
    return SearchUpwards(fs::current_path(ec));
}

std::string FindContentRoot() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return FindContentRoot(ec ? std::string() : exe.string());
}

}  // namespace engine
