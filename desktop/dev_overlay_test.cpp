/*
 * Checks the developer overlay from three sides: the text lines it makes from a component's
 * settings, the F1 key that shows and hides it over a rendered frame, and a game page drawn
 * through its toolkit. The first test only reads strings, while the other two step the window and
 * compare or count captured pixels. Those two first assert that the window has an overlay, because
 * everything after that dereferences the pointer.
 */
#include "desktop/dev_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/testing/window_fixture.h"
#include "desktop/imgui_toolkit.h"
#include "engine/core/game_object.h"
#include "engine/devtools/dev_pages.h"
#include "engine/render/curved_world.h"

namespace desktop {
namespace {

using DevOverlayTest = testing::WindowTest;

// Matches whole lines, so each check pins the setting's name, the separator and the value format
// together: "fieldOfView: 55" would not pass for "fieldOfView: 55.0".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(DevOverlayTest, ListsEachSettingOfAComponentAsItsTypeDeclaresIt) {
    engine::Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, engine::Color::black());
    camera->fieldOfView = 55.0f;
    const std::vector<std::string> lines = DevOverlay::SettingLines(*camera);
    // Tying the count to the registry's field list catches a dropped or repeated setting without
    // naming every field here.
    EXPECT_EQ(lines.size(), engine::ComponentRegistry::Of<engine::Camera>().fields->size());
    EXPECT_TRUE(Has(lines, "fieldOfView: 55.0"));
    EXPECT_TRUE(Has(lines, "orthographic: false"));
    EXPECT_TRUE(Has(lines, "cullingMask: -1"));

    // References show what they name; settings inherited from a base type are listed too.
    engine::GameObject* planet = engine::GameObject::Create("Planet");
    auto* bend = engine::GameObject::Create("Bend")->AddComponent<engine::CurvedWorldController>();
    bend->SetPivot(planet->transform());
    EXPECT_TRUE(Has(DevOverlay::SettingLines(*bend), "pivot: \"Transform of Planet\""));
    EXPECT_TRUE(Has(DevOverlay::SettingLines(*MakeMesh("M", engine::PrimitiveMesh::Sphere, {}, {1, 1, 1},
                                                       engine::Color::white())),
                    "mesh: \"Sphere\""));
}

TEST_F(DevOverlayTest, F1ShowsAndHidesItOverTheGame) {
    ASSERT_NE(window().overlay(), nullptr);
    MakeCamera({0, 0, 0}, {0, 0, 0}, {0.3f, 0.5f, 0.7f, 1});
    engine::GameObject::Create("Something to list");
    Step();
    // The game is not stepped again after this picture, so later differences come from the overlay
    // and the last capture can be compared byte for byte.
    const PixelImage plain = Capture();

    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    SDL_Event up = f1;
    up.type = SDL_KEYUP;
    window().HandleEvent(f1);
    // The release must leave the overlay as the press set it; toggling on both events would hide
    // it again before the check below.
    window().HandleEvent(up);
    EXPECT_TRUE(window().overlay()->visible());
    const PixelImage shown = Capture();
    int changed = 0;
    // Passing height - 1 - y turns a distance from the top edge into a row counted from the
    // bottom.
    for (int y = 0; y < 400; ++y)  // its window opens at the top left
        for (int x = 0; x < 400; ++x)
            if (testing::ColorDistance(testing::PixelAt(shown, x, plain.height - 1 - y),
                                       testing::PixelAt(plain, x, plain.height - 1 - y)) > 10)
                ++changed;
    // More than 80000 of the 160000 pixels must differ, so a little text or a thin frame alone
    // does not pass.
    EXPECT_GT(changed, 400 * 400 / 2);

    window().HandleEvent(f1);
    EXPECT_FALSE(window().overlay()->visible());
    EXPECT_EQ(Capture().rgb, plain.rgb);
}

TEST_F(DevOverlayTest, AGamePageOpensAsATabAndDrawsWithTheOverlaysToolkit) {
    ASSERT_NE(window().overlay(), nullptr);
    MakeCamera({0, 0, 0}, {0, 0, 0}, engine::Color::black());
    int passes = 0;
    bool overImGui = false;
    float canvasWidth = 0;
    // The widget values are fresh locals on each pass, while the three captured variables carry
    // the results out of the callback.
    engine::DevPages::Current().Add("Tinted", [&](engine::DevToolkit& kit) {
        ++passes;
        overImGui = dynamic_cast<ImGuiToolkit*>(&kit) != nullptr;
        kit.Heading("Every widget");
        kit.Label("A page of the game");
        bool on = true;
        float scale = 0.5f, delay = 0.08f;
        int count = 3, choice = 1;
        kit.Button("Go");
        kit.Toggle("On", on);
        kit.Slider("Scale", scale, 0.1f, 1.0f);
        kit.IntField("Count", count);
        kit.FloatField("Delay", delay);
        kit.Choice("Kind", choice, {"Money", "Iron"});
        canvasWidth = kit.canvasWidth();
        kit.CanvasBackground({1, 0, 1, 1});
        kit.CanvasFontSize(20);
        kit.CanvasButton({10, 10, 120, 40}, "Press");
    });
    window().overlay()->SetVisible(true);
    window().overlay()->OpenPage("Tinted");
    Step();
    Capture();  // the tab is chosen in this pass and shown from the next
    const PixelImage shown = Capture();
    window().overlay()->SetVisible(false);

    EXPECT_GE(passes, 1);
    EXPECT_TRUE(overImGui);
    EXPECT_GT(canvasWidth, 100.0f);
    int magenta = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const engine::Color32 c = testing::PixelAt(shown, x, y);
            // The limits leave some slack around pure magenta (255, 0, 255), which is the colour
            // the page gives its canvas.
            if (c.r > 200 && c.g < 60 && c.b > 200) ++magenta;
        }
    EXPECT_GT(magenta, 100 * 100);
}

}  // namespace
}  // namespace desktop
