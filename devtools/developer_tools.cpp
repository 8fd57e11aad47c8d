/*
 * Keeps one set of developer tools for the process and gives the developer overlay their three
 * pages. Awake claims a static slot, installs the options, builds the demo object as a child and
 * registers the pages; OnDestroy frees the slot. The page callbacks run later, on each draw, and
 * look up what they show at that moment instead of keeping a plain pointer to it.
 */
#include "devtools/developer_tools.h"

#include <fmt/format.h>

#include "devtools/developer_options.h"
#include "devtools/tessera_demo_page.h"
#include "engine/content/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/devtools/dev_pages.h"

ENGINE_REGISTER_COMPONENT(DeveloperTools);

namespace {
// A static inside the function is built on first use, so it does not depend on the order in which
// other files' statics start.
engine::Ref<DeveloperTools>& InstanceRef() {
    static engine::Ref<DeveloperTools> instance;
    return instance;
}
}  // namespace

DeveloperTools* DeveloperTools::Instance() { return InstanceRef().get(); }

void DeveloperTools::Awake() {
    // The second copy has to return before the registrations below, or the pages would be listed
    // twice.
    if (InstanceRef() && InstanceRef().get() != this) {
        // A boot scene opened again: the tools of the first one serve the whole process.
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
    engine::DontDestroyOnLoad(gameObject());

    DeveloperOptions::Install();
    engine::GameObject* demo = engine::GameObject::Create("SDK demo");
    demo->transform()->SetParent(transform());
    demo->AddComponent<TesseraDemoScript>();

    engine::DevPages& pages = engine::DevPages::Current();
    // The pages are tied to this owner and leave the list when it is destroyed, so OnDestroy has
    // no removal to do.
    const engine::Ref<engine::Object> owner(this);
    pages.Add(DeveloperOptions::kPageTitle, [](engine::DevToolkit& kit) {
        if (DeveloperOptions* options = DeveloperOptions::Current()) options->DrawPage(kit);
    }, owner);
    const engine::Ref<DeveloperTools> self(this);
    pages.Add(kDemoPageTitle, [self](engine::DevToolkit& kit) {
        if (!self) return;
        if (TesseraDemoScript* script = self->demo()) {
            DevToolkitDemoGui gui(kit);
            script->OnGUI(gui);
        }
    }, owner);
    pages.Add(kScenesPageTitle, [self](engine::DevToolkit& kit) {
        if (self) self->DrawScenesPage(kit);
    }, owner);
}

void DeveloperTools::OnDestroy() {
    // A surplus copy passes through here too, and must not empty the slot that the first tools
    // hold.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

TesseraDemoScript* DeveloperTools::demo() const { return gameObject()->GetComponentInChildren<TesseraDemoScript>(true); }

void DeveloperTools::DrawScenesPage(engine::DevToolkit& kit) {
    for (const std::string& path : developerScenes) {
        const int index = engine::SceneManager::GetBuildIndexByScenePath(path);
        if (index < 0) {
            kit.Label(fmt::format("{} is not in the build", path));
            continue;
        }
        if (kit.Button(fmt::format("Open {} ({})", path, index))) engine::SceneManager::LoadSceneAsync(index);
    }
}
