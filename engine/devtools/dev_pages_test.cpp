/*
 * Tests the page list through a running engine: order and drawing, removal by hand and by a
 * destroyed owner, refused pages, and a page that removes itself. A recording toolkit stands in
 * for the overlay, scripting button presses and keeping each drawn widget as a line of text to
 * compare.
 */
#include "engine/devtools/dev_pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/recording_toolkit.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::RecordingToolkit;

class DevPagesTest : public testing::EngineTest {
protected:
    // Goes through List, so pages of destroyed owners are swept out before the titles are
    // compared.
    static std::vector<std::string> Titles() {
        std::vector<std::string> out;
        for (const auto& e : DevPages::Current().List()) out.push_back(e.title);
        return out;
    }
};

TEST_F(DevPagesTest, PagesAreListedInTheOrderAddedAndDrawWithTheToolkitGiven) {
    DevPages& pages = DevPages::Current();
    int presses = 0;
    const int first = pages.Add("Options", [&presses](DevToolkit& kit) {
        kit.Heading("Utilities");
        if (kit.Button("Go")) ++presses;
    });
    pages.Add("Demo", [](DevToolkit& kit) { kit.Label("demo"); });
    EXPECT_THAT(Titles(), ElementsAre("Options", "Demo"));

    RecordingToolkit kit;
    kit.Press("Go");
    EXPECT_TRUE(pages.Draw(first, kit));
    EXPECT_THAT(kit.lines(), ElementsAre("Heading Utilities", "Button Go"));
    EXPECT_EQ(presses, 1);
    // A press counts in one pass only.
    EXPECT_TRUE(pages.Draw("Options", kit));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(pages.Draw("Demo", kit));
    EXPECT_TRUE(kit.Drew("Label demo"));
}

TEST_F(DevPagesTest, APageGoesWithItsOwnerOrWhenRemoved) {
    DevPages& pages = DevPages::Current();
    GameObject* owner = GameObject::Create("Owner");
    const int owned = pages.Add("Owned", [](DevToolkit&) {}, Ref<Object>(owner));
    const int loose = pages.Add("Loose", [](DevToolkit&) {});
    EXPECT_THAT(Titles(), ElementsAre("Owned", "Loose"));

    // No frame is stepped after this, so the page has to be gone as soon as its owner is
    // destroyed.
    Destroy(owner);
    RecordingToolkit kit;
    EXPECT_FALSE(pages.Draw(owned, kit));
    EXPECT_THAT(Titles(), ElementsAre("Loose"));
    pages.Remove(loose);
    EXPECT_TRUE(Titles().empty());
    // Looks up by title, where the check above went by id.
    EXPECT_FALSE(pages.Draw("Loose", kit));
}

TEST_F(DevPagesTest, ATitleTakenOrNothingToDrawIsRefused) {
    DevPages& pages = DevPages::Current();
    EXPECT_NE(pages.Add("Options", [](DevToolkit&) {}), 0);
    EXPECT_EQ(pages.Add("Options", [](DevToolkit&) {}), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "A developer page \"Options\" is already listed."));
    // An empty function is refused before the title is looked at, and the list keeps its one page.
    EXPECT_EQ(pages.Add("Empty", {}), 0);
    EXPECT_THAT(Titles(), ElementsAre("Options"));
}

TEST_F(DevPagesTest, APageMayRemoveItselfWhileItDraws) {
    DevPages& pages = DevPages::Current();
    int id = 0;
    // The id is captured by reference because it is not known until Add returns, which is before
    // the first draw.
    id = pages.Add("Once", [&id](DevToolkit& kit) {
        kit.Label("last");
        // This destroys the stored function while its copy is still running; without the copy in
        // Draw, the captures would be gone in the middle of the call.
        DevPages::Current().Remove(id);
    });
    RecordingToolkit kit;
    EXPECT_TRUE(pages.Draw(id, kit));
    EXPECT_TRUE(kit.Drew("Label last"));
    EXPECT_TRUE(Titles().empty());
}

}  // namespace
}  // namespace engine
