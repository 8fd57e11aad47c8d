#pragma once

#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace interfacetest {

// The HUD the game scene places: every panel, pop-up and HUD control.
inline constexpr const char* kHudTemplate = "templates/interface/hud.json";

// Points the content library at the game's own content and places a copy of the template at `path`
// (not stepped yet). Null, with the test failed, when the file does not load.
engine::GameObject* PlaceFromContent(const std::string& path);

}  // namespace interfacetest
