#pragma once

#include <string>

#include "engine/testing/engine_fixture.h"

namespace Brindle::UIManager {
class UIManager;
}  // namespace Brindle::UIManager

namespace interfacetest {

// The HUD the game scene places: every panel, pop-up and HUD control.
inline constexpr const char* kHudTemplate = "templates/interface/hud.json";

// Points the content library at the game's own content and places a copy of the template at `path`
// (not stepped yet). Null, with the test failed, when the file does not load.
engine::GameObject* PlaceFromContent(const std::string& path);

// A headless engine with the HUD placed from content and stepped twice, so that every panel is registered.
class ContentHudTest : public engine::testing::EngineTest {
protected:
    void SetUp() override;

    Brindle::UIManager::UIManager* ui = nullptr;
};

}  // namespace interfacetest
