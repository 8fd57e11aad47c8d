/*
 * Start queues the load and, for a positive hold, forbids activation; Update then counts scaled
 * time until the hold has passed.
 */
#include "engine/content/load_scene_on_start.h"

#include "engine/core/time.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LoadSceneOnStart);

void LoadSceneOnStart::Start() {
    if (buildIndex < 0) return;
    _operation = SceneManager::LoadSceneAsync(buildIndex);
    if (holdActivation > 0.0f) _operation->SetAllowSceneActivation(false);
}

void LoadSceneOnStart::Update() {
    // A load that failed before reaching 0.9 never gets past this check.
    if (!_operation || _operation->allowSceneActivation() || _operation->progress() < 0.9f) return;
    _held += Time::deltaTime();
    if (_held >= holdActivation) _operation->SetAllowSceneActivation(true);
}

}  // namespace engine
