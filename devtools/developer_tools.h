#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/devtools/dev_toolkit.h"

class TesseraDemoScript;

// Installs the developer tools once per process when the first scene wakes (it sits in the boot
// scene, and a boot scene opened again finds it there and leaves): the developer options, the SDK
// demo screen and the list of developer scenes, each a page of the developer overlay.
class DeveloperTools : public engine::Component {
public:
    static constexpr const char* kDemoPageTitle = "SDK demo";
    static constexpr const char* kScenesPageTitle = "Developer scenes";

    // The scene files the scenes page offers ("scenes/dev_prototypes.json"), found in the build list.
    std::vector<std::string> developerScenes;

    static void Describe(engine::Settings<DeveloperTools>& s) {
        s.Field("developerScenes", &DeveloperTools::developerScenes);
    }

    // The live tools, or null.
    static DeveloperTools* Instance();

    void Awake() override;
    void OnDestroy() override;

    TesseraDemoScript* demo() const;
    // One pass of the scenes page.
    void DrawScenesPage(engine::DevToolkit& kit);
};
