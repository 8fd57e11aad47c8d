// libFuzzer driver for the content reader: the bytes are a content file inside a content folder that
// also holds the game's own files (so an input can name real templates, data assets and sprites), read
// as whatever its outline says it is: a scene, a template, a data asset or a build list. Whatever the
// bytes, reading gives the file's parts or one fault that names the file and what was expected, never a
// crash, a throw or a read out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/content/content_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

// The fuzzed file's place: under a folder of its own, so it never replaces one of the game's.
constexpr const char* kInput = "fuzz/input.json";

struct World {
    std::string root;
    std::unique_ptr<engine::Engine> engine;
};

World& TheWorld() {
    static World w;
    return w;
}

// Faults are the expected outcome of most inputs: they are not printed.
class Quiet : public engine::LogSink {
public:
    void Write(const engine::LogEntry&) override {}
};

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "content_fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    World& w = TheWorld();
    w.root = (fs::temp_directory_path() / ("oxydome-content-fuzz-" + std::to_string(::getpid()))).string();
    fs::remove_all(w.root);
    fs::create_directories(fs::path(w.root) / "fuzz");
    // The game's content, linked in rather than copied: the input never writes there.
    if (const char* src = std::getenv("OXYDOME_SOURCE_DIR"); src && *src) {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(src) / "content", ec))
            fs::create_symlink(e.path(), fs::path(w.root) / e.path().filename(), ec);
    }
    static Quiet quiet;
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddSink(&quiet);
    w.engine = std::make_unique<engine::Engine>();
    std::atexit([] {
        TheWorld().engine.reset();
        std::error_code ec;
        fs::remove_all(TheWorld().root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = TheWorld();
    {
        std::ofstream out(fs::path(w.root) / kInput, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::ContentLibrary& lib = engine::ContentLibrary::Current();
    // Nothing read for the last input is served to this one.
    lib.SetRoot("");
    lib.SetRoot(w.root);
    const std::optional<engine::ContentError> fault = lib.Check(kInput);
    if (fault) {
        Check(!fault->file.empty(), "a fault that names no file");
        Check(fault->message.find("expected") != std::string::npos,
              "a fault that does not say what was expected");
        Check(!fault->ToString().empty(), "a fault without text");
    }
    // What the check built and threw away is freed at the end of a frame.
    w.engine->Step(1.0f / 60.0f);
    return 0;
}
