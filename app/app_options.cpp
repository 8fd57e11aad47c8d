#include "app/app_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0.0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    if (!std::isfinite(value) || value < 0.0) return std::nullopt;
    return value;
}

}  // namespace

std::string Usage() {
    return "usage: oxydome [options]\n"
           "  --headless         run without a window\n"
           "  --seconds N        simulate N seconds of game time at 60 frames per second, then quit\n"
           "  --data-dir DIR     keep preferences and logs in DIR\n"
           "  --list-components  print every component and data asset type with its settings\n"
           "  --help             show this help\n";
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return r;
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
    if (const char* env = std::getenv("OXYDOME_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/oxydome";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/oxydome";
    return ".oxydome";
}

}  // namespace app
