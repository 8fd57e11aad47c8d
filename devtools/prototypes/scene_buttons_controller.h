#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/devtools/dev_toolkit.h"

// Buttons for trying things out: open the game from its boot scene or from the loading scene (the
// game without its start-up), and pace the frames at 30 or 60 per second. While it lives, its
// buttons are a page of the developer overlay.
class SceneButtonsController : public engine::Component {
public:
    static constexpr const char* kPageTitle = "Scene buttons";

    static void Describe(engine::Settings<SceneButtonsController>&) {}

    void GameSceneButton();
    void GameNoFogSceneButton();
    void SetFps30();
    void SetFps60();

    void DrawPage(engine::DevToolkit& kit);

    void OnEnable() override;
    void OnDisable() override;

private:
    int _page = 0;
};
