#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    std::optional<double> seconds;  // simulate this much game time, then quit
    std::string dataDir;            // empty: the default data folder
    bool help = false;
    bool listComponents = false;  // print the component and data asset types, then quit
    std::string screenshot;       // non-empty: write one frame to this PNG after --seconds, then quit
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty when the command line was good
};

ParseResult ParseArguments(const std::vector<std::string>& args);
std::string Usage();

// The folder for preferences and logs: --data-dir, else $OXYDOME_DATA_DIR, else
// $XDG_DATA_HOME/oxydome, else ~/.local/share/oxydome.
std::string ResolveDataDir(const std::string& fromFlag);

}  // namespace app
