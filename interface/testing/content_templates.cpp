/*
 * Places content templates in a headless engine and readies the HUD for tests. A template that
 * fails to load gives null and a recorded failure, which SetUp turns into a fatal one.
 */
#include "interface/testing/content_templates.h"

#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/core/game_object.h"
#include "engine/testing/source_content.h"
#include "interface/panels/ui_manager.h"

namespace interfacetest {

engine::GameObject* PlaceFromContent(const std::string& path) {
    engine::testing::UseSourceContent();
    engine::GameObject* t = engine::ContentLibrary::Current().LoadTemplate(path);
    if (!t) {
        ADD_FAILURE() << path << " did not load";
        return nullptr;
    }
    return engine::Instantiate(t);
}

void ContentHudTest::SetUp() {
    ASSERT_NE(PlaceFromContent(kHudTemplate), nullptr);
    // Instance is read only after these steps, once the placed HUD has had time to run.
    Step(2);
    ui = Brindle::UIManager::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
}

}  // namespace interfacetest
