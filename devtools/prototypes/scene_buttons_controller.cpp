#include "devtools/prototypes/scene_buttons_controller.h"

#include "engine/content/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/devtools/dev_pages.h"

ENGINE_REGISTER_COMPONENT(SceneButtonsController);

void SceneButtonsController::GameSceneButton() { engine::SceneManager::LoadSceneAsync(0); }

void SceneButtonsController::GameNoFogSceneButton() { engine::SceneManager::LoadSceneAsync(1); }

void SceneButtonsController::SetFps30() {
    engine::QualitySettings::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(30);
}

void SceneButtonsController::SetFps60() {
    engine::QualitySettings::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
}

void SceneButtonsController::DrawPage(engine::DevToolkit& kit) {
    if (kit.Button("GameSceneButton")) GameSceneButton();
    if (kit.Button("GameNoFogSceneButton")) GameNoFogSceneButton();
    if (kit.Button("SetFps30")) SetFps30();
    if (kit.Button("SetFps60")) SetFps60();
}

void SceneButtonsController::OnEnable() {
    const engine::Ref<SceneButtonsController> self(this);
    _page = engine::DevPages::Current().Add(
        kPageTitle, [self](engine::DevToolkit& kit) { if (self) self->DrawPage(kit); }, engine::Ref<engine::Object>(this));
}

void SceneButtonsController::OnDisable() {
    if (engine::Engine* e = engine::Engine::TryCurrent(); e && _page) e->System<engine::DevPages>().Remove(_page);
    _page = 0;
}
