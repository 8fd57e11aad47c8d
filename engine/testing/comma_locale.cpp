/*
 * Switches the whole process to a German locale, whose decimal sign is a comma, and puts the
 * previous locale back on destruction. The constructor tries the installed locales first, then one
 * compiled with localedef and found through LOCPATH; if both fail, it records an error and stays
 * inactive.
 */
#include "engine/testing/comma_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace engine::testing {

namespace {

bool TrySet() {
    // Systems spell the same locale differently. A failed setlocale returns null and changes
    // nothing, so the next name can be tried.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) return true;
    }
    return false;
}

}  // namespace

ScopedCommaLocale::ScopedCommaLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the returned text.
    _previous = current ? current : "C";
    if (TrySet()) {
        _active = true;
        return;
    }
    // Compile the locale from the system's sources into a folder of our own, removed when the
    // process ends (the loaded locale does not need its files any more).
    struct CompiledLocale {
        std::string dir;
        CompiledLocale() {
            const auto d = std::filesystem::temp_directory_path() / ("oxydome-locale-" + std::to_string(::getpid()));
            std::filesystem::create_directories(d);
            const std::string cmd =
                "localedef -i de_DE -f UTF-8 '" + (d / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
            // localedef can exit non-zero for mere warnings after writing its output, so an
            // existing result counts as success.
            if (std::system(cmd.c_str()) == 0 || std::filesystem::exists(d / "de_DE.UTF-8")) {
                dir = d.string();
            } else {
                std::error_code ec;
                std::filesystem::remove_all(d, ec);
            }
        }
        ~CompiledLocale() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    };
    // Built once per process; later objects reuse the folder, or the failure.
    static const CompiledLocale compiled;
    const std::string& dir = compiled.dir;
    if (dir.empty()) {
        _error = "localedef could not build de_DE.UTF-8 (is the locales package installed?)";
        return;
    }
    setenv("LOCPATH", dir.c_str(), 1);
    _active = TrySet();
    if (!_active) _error = "the compiled de_DE.UTF-8 locale did not load";
}

ScopedCommaLocale::~ScopedCommaLocale() {
    std::setlocale(LC_ALL, _previous.c_str());
    unsetenv("LOCPATH");
}

}  // namespace engine::testing
