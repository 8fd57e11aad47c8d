/*
 * Draws a page of developer buttons and acts on the one pressed, either loading a scene by its
 * index or fixing the frame rate. OnEnable adds the page and keeps its id in _page. OnDisable
 * needs that id to take the same page away.
 */
#include "devtools/prototypes/scene_buttons_controller.h"

#include "engine/content/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/devtools/dev_pages.h"

ENGINE_REGISTER_COMPONENT(SceneButtonsController);

void SceneButtonsController::GameSceneButton() { engine::SceneManager::LoadSceneAsync(0); }

void SceneButtonsController::GameNoFogSceneButton() { engine::SceneManager::LoadSceneAsync(1); }

void SceneButtonsController::SetFps30() {
    // VSync goes off first so that the target below, not the display, sets the pace.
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

void SceneButtonsController::OnEnable() { _page = engine::DevPages::Current().AddPageOf(kPageTitle, this); }

void SceneButtonsController::OnDisable() { engine::DevPages::RemoveFromCurrent(_page); }
