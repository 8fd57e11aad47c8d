#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/engine.h"

struct ImGuiContext;

namespace desktop {

// The developer overlay (Dear ImGui), shown and hidden with F1: the frame time, and the objects of
// every scene as a tree with the settings of each component of the chosen object as its type
// declares them; beside them, a tab for each page the game added (engine::DevPages). One per window;
// it draws over whatever framebuffer is bound.
class DevOverlay {
public:
    // Null, with the reason, when Dear ImGui cannot start on the window's context.
    static std::unique_ptr<DevOverlay> Create(SDL_Window* window, SDL_GLContext context, std::string& error);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    bool visible() const { return _visible; }
    void SetVisible(bool v) { _visible = v; }
    void Toggle() { _visible = !_visible; }

    void ProcessEvent(const SDL_Event& event);
    // The pointer is over the overlay: clicks belong to it, not to the game.
    bool wantsMouse() const;

    // Counts a frame of `seconds` towards the frame time shown.
    void CountFrame(float seconds);
    // Draws the overlay when visible.
    void Draw(engine::Engine& engine);

    // Brings the page with that title to the front at the next draw (the game's pages, by title).
    void OpenPage(std::string title) { _openPage = std::move(title); }

    // The text shown for the settings of a component, one "name: value" line each (what the overlay
    // lists under the component).
    static std::vector<std::string> SettingLines(const engine::Component& component);

private:
    DevOverlay() = default;
    void DrawObject(engine::GameObject& go);
    void DrawInspector();
    void DrawObjects(engine::Engine& engine);
    void DrawPages(engine::Engine& engine);

    ImGuiContext* _imgui = nullptr;  // its own, so windows never share one
    bool _visible = false;
    std::array<float, 60> _frames{};
    size_t _frameCount = 0;
    engine::Ref<engine::GameObject> _selected;
    std::string _openPage;
};

}  // namespace desktop
