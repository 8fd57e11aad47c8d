/*
 * Tears the running game down in a fixed order: saving off, persistent roots, other scenes,
 * preferences, time scale, and at last the boot scene. KeptForTheProcess is asked only about roots
 * of the persistent scene; objects in the other scenes go with them unasked.
 */
#include "devtools/game_restart.h"

#include <vector>

#include "devtools/developer_tools.h"
#include "engine/content/scene_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "framework/save/save_manager.h"
#include "services/tessera/tessera.h"
#include "services/vendor/consent_dialog.h"

// The search covers the whole tree under the root, so one kept component deep inside it saves the
// root and all its other children.
bool GameRestart::KeptForTheProcess(const engine::GameObject& root) {
    // The consent question belongs to the SDKs' start-up, which may still be waiting on it.
    return root.GetComponentInChildren<Tessera>(true) || root.GetComponentInChildren<vendor::ConsentDialog>(true) ||
           root.GetComponentInChildren<DeveloperTools>(true);
}

bool GameRestart::WipeAndRestart() {
    engine::Engine& engine = engine::Engine::Current();
    // The records the old run still holds would otherwise go out with their owners' last writes.
    if (auto* store = Brindle::SaveManager::SaveManager::Instance()) store->SetCanSave(false);

    if (engine::Scene* kept = engine.persistentScene()) {
        const std::vector<engine::GameObject*> roots = kept->GetRootGameObjects();
        for (engine::GameObject* go : roots)
            if (go && !go->IsDestroyed() && !KeptForTheProcess(*go)) engine::Destroy(go);
    }
    for (engine::Scene* scene : engine.scenes())
        if (scene != engine.persistentScene()) engine.UnloadScene(scene);

    // A store that cannot be cleared is logged but does not stop the restart, and the result can
    // still be true.
    try {
        engine::Preferences::DeleteAll();
        engine::Preferences::Flush();
    } catch (const engine::PreferencesError& e) {
        engine::Log::Error("The preferences could not be cleared: {}", e.what());
    }
    // The time scale belongs to the engine and not to a scene, so it has to be reset by hand.
    engine::Time::SetTimeScale(1.0f);
    if (!engine::SceneManager::LoadScene(kBootSceneIndex)) {
        engine::Log::Error("The boot scene could not be opened again.");
        return false;
    }
    return true;
}
