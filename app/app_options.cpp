/*
 * Turns the command line into options or one error message, and picks the folder for preferences
 * and logs. ParseArguments walks the arguments once from left to right, checks each value as it
 * takes it and stops at the first error. ResolveDataDir is separate: it takes the folder from the
 * flag, which may be empty, and consults the environment only then.
 */
#include "app/app_options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// The whole text must be one number: "3s" stops before its end and "1e999" is out of range, so
// both fail. "nan" and "inf" do parse, which is why finiteness is checked afterwards.
std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0.0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    if (!std::isfinite(value) || value < 0.0) return std::nullopt;
    return value;
}

// "shot.png", any case; not a bare ".png" or a folder.
bool IsPngName(const std::string& path) {
    // The shortest name is one character plus the extension, as in "a.png". In "out/.png" the
    // fifth character from the end is the slash, so there is no name before the extension.
    if (path.size() < 5) return false;
    const char prev = path[path.size() - 5];
    if (prev == '/') return false;
    std::string ext = path.substr(path.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

}  // namespace

std::string Usage() {
    return "usage: oxydome [options]\n"
           "  --headless         run without a window\n"
           "  --seconds N        simulate N seconds of game time at 60 frames per second, then quit\n"
           "  --data-dir DIR     keep preferences and logs in DIR\n"
           "  --screenshot FILE  after --seconds N of game time (0 if not given), write one frame to\n"
           "                     FILE (a .png) and quit; needs no display\n"
           "  --list-components  print every component and data asset type with its settings\n"
           "  --help             show this help\n";
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves the loop past it, even when it looks like
        // a flag: "--seconds --headless" tries to read "--headless" as a number.
        auto value = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = std::string(flag) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--list-components") {
            r.options.listComponents = true;
        } else if (a == "--help" || a == "-h") {
            r.options.help = true;
        } else if (a == "--seconds") {
            const std::string* v = value("--seconds");
            if (!v) return r;
            r.options.seconds = ParseSeconds(*v);
            if (!r.options.seconds) {
                r.error = "--seconds wants a number of seconds, 0 or more (got '" + *v + "')";
                return r;
            }
        } else if (a == "--screenshot") {
            const std::string* v = value("--screenshot");
            if (!v) return r;
            if (!IsPngName(*v)) {
                r.error = "--screenshot wants a file ending in .png (got '" + *v + "')";
                return r;
            }
            r.options.screenshot = *v;
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return r;
            // An empty dataDir means the default folder, so an explicit empty value must be an
            // error.
            if (v->empty()) {
                r.error = "--data-dir wants a folder";
                return r;
            }
            r.options.dataDir = *v;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}

std::string ResolveDataDir(const std::string& fromFlag) {
    if (!fromFlag.empty()) return fromFlag;
    // A variable that is set but empty counts as unset. This one is used as it stands; the two
    // below get a subfolder appended.
    if (const char* env = std::getenv("OXYDOME_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/oxydome";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/oxydome";
    return ".oxydome";
}

}  // namespace app
