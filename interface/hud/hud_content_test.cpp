/*
 * Places the HUD, a rewarded button and a warning from their content files and checks that the
 * parts are wired and work together. The HUD tests share a fixture that fetches the game panel
 * from the UI manager, while the popup test places its own templates. Many expected values, such
 * as positions and sprite paths, come from content, so an edit there can fail a test with no
 * change in code.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform_utility.h"
#include "interface/hud/fade_panel.h"
#include "interface/hud/game_panel.h"
#include "interface/panels/ui_manager.h"
#include "interface/testing/content_templates.h"
#include "interface/widgets/rewarded_button.h"
#include "interface/widgets/warning_text.h"

namespace {

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

// The HUD the game scene places, as the content files give it.
class HudContentTest : public interfacetest::ContentHudTest {
protected:
    void SetUp() override {
        // A fatal assertion in a called function only returns from that function. The wrapper
        // stops this SetUp as well, before ui is used.
        ASSERT_NO_FATAL_FAILURE(ContentHudTest::SetUp());
        hud = ui->GetPanelByType<GamePanel>(PanelType::Game);
        // A fatal failure here keeps the test body from running, so the tests use hud without
        // checking it.
        ASSERT_NE(hud, nullptr);
    }
    GamePanel* hud = nullptr;
};

TEST_F(HudContentTest, OpensWithOneSlotPerResourceAndTheEdgesOn) {
    EXPECT_TRUE(hud->isOpen);
    EXPECT_EQ(ui->CurrentMainPanel(), hud);
    ASSERT_EQ(hud->currencyAmountHolders.size(), static_cast<size_t>(kCurrencyAmountHolderCount));
    // Collects the IDs to prove that they have no gaps or repeats: as many distinct values as
    // there are slots, with 0 the smallest and count - 1 the largest, leave room for nothing else.
    std::set<int> ids;
    for (const auto& slot : hud->currencyAmountHolders) {
        ASSERT_TRUE(slot);
        ids.insert(static_cast<int>(slot->holderID));
        ASSERT_TRUE(slot->currencyImage);
        // The ID is printed on failure to tell which slot lacks its sprite.
        EXPECT_TRUE(slot->currencyImage->sprite()) << static_cast<int>(slot->holderID);
        EXPECT_EQ(slot->currencyAmountText->text(), "0");
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kCurrencyAmountHolderCount));
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), kCurrencyAmountHolderCount - 1);
    ASSERT_TRUE(hud->dynamicDamageIndicator);
    // The setting is off by default in code, so this shows that the content turns it on. Without
    // it the edges would stay in view after a hit.
    EXPECT_TRUE(hud->dynamicDamageIndicator->canUpdateDamageIndicatorPositions);
    EXPECT_NE(ui->GetPanelByType<FadePanel>(PanelType::Fade), nullptr);
    // The fade panel must be registered but closed, or it would cover the HUD from the start.
    EXPECT_FALSE(ui->GetPanelByType<FadePanel>(PanelType::Fade)->isOpen);
}

TEST_F(HudContentTest, TheRowSitsAtTheTopOfTheScreenAndTakesTaps) {
    // Layout has to be brought up to date first, since the positions below are read without a
    // frame having run in this test.
    engine::Canvas::ForceUpdateCanvases();
    CurrencyAmountHolder* money = hud->GetCurrencyAmountHolder(CurrencyAmountHolderID::Money);
    engine::Vector2 screen;
    ASSERT_TRUE(engine::testing::PointerScript::ScreenPointOf(money->gameObject(), screen));
    // Screen y grows upward, so the slot must lie in the top tenth; the next check puts it in the
    // left fifth. On a 1000 by 500 screen that means x below 200 and y above 450.
    EXPECT_GT(screen.y, engine::Screen::height() * 0.9f);
    EXPECT_LT(screen.x, engine::Screen::width() * 0.2f);
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::Current().RaycastAll(screen, hits);
    ASSERT_FALSE(hits.empty());
    // The first hit is the one that would receive the tap. It must be the slot's own object, not a
    // child graphic or something lying over the row.
    EXPECT_EQ(hits.front().gameObject.get(), money->gameObject());
    // The damage edges rest outside the screen.
    auto* top = static_cast<engine::RectTransform*>(hud->dynamicDamageIndicator->topDamageIndicator->transform());
    engine::Vector2 edge;
    ASSERT_TRUE(engine::RectTransformUtility::ScreenPointOf(*top, edge));
    // Being above the screen height means the edge's point is past the top border, so nothing of
    // it is expected in view before a hit.
    EXPECT_GT(edge.y, static_cast<float>(engine::Screen::height()));
}

TEST_F(HudContentTest, AFlightFromContentLandsInItsSlot) {
    auto* start = static_cast<engine::RectTransform*>(engine::CreateUIObject("Start", hud->transform())->transform());
    // Captured by reference, so the flight has to finish inside this test; the three seconds below
    // see to that.
    int paid = 0;
    ASSERT_TRUE(hud->CreateFlyingCurrencies(CurrencyAmountHolderID::Gear, CurrencyAnimationType::Normal, 12, start,
                                            [&paid](CurrencyAmountHolderID, bool) { ++paid; }));
    // The number of flying pieces is not the amount: 12 gears fly as 15 pieces here. The checks
    // after the flight show that the callback still ran once and that the slot gained 12, not 15.
    EXPECT_EQ(hud->FlyingCurrencyCount(), 15);
    RunSeconds(3.0f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(hud->GetCurrencyAmountHolder(CurrencyAmountHolderID::Gear)->currencyAmountText->text(), "12");
}

}  // namespace


namespace {

// Needs no HUD, so it builds on the plain engine fixture.
class PopupPartsContentTest : public engine::testing::EngineTest {};

using interfacetest::PlaceFromContent;

TEST_F(PopupPartsContentTest, RewardedButtonAndWarningFromContentWork) {
    engine::GameObject* b = PlaceFromContent("templates/interface/rewarded_button.json");
    ASSERT_NE(b, nullptr);
    auto* rewarded = b->GetComponent<RewardedButton>();
    ASSERT_NE(rewarded, nullptr);
    // Loading swaps the label for the loading icon and greys the button. Turning it off must also
    // leave the button able to take clicks again.
    rewarded->SetLoadingActive(true);
    EXPECT_TRUE(rewarded->IsLoadingActive());
    EXPECT_TRUE(rewarded->adIconLoading->activeSelf());
    EXPECT_FALSE(rewarded->buttonTexts[0]->gameObject()->activeSelf());
    // Compares the path, so the grey sprite has to keep this name in content.
    EXPECT_EQ(rewarded->Button()->GetComponent<engine::Image>()->sprite().path(), "sprites/interface/button_grey.json");
    rewarded->SetLoadingActive(false);
    EXPECT_FALSE(rewarded->IsLoadingActive());
    EXPECT_TRUE(rewarded->Button()->interactable());

    engine::GameObject* w = PlaceFromContent("templates/interface/warning_text.json");
    ASSERT_NE(w, nullptr);
    auto* warning = w->GetComponent<::WarningText>();
    ASSERT_NE(warning, nullptr);
    Step();
    // A negative argument must not keep the warning up for good: it is at full scale after 0.6 s
    // and inactive 2 s later.
    warning->ShowWarningText(-1.0f);
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(w->transform()->localScale().x, 1.0f);
    RunSeconds(2.0f);
    EXPECT_FALSE(warning->IsActive());
    engine::Color plate;
    // The last two hex digits are alpha: E6 is 230, and 230 / 255 is about 0.902. The plate must
    // have this alpha again once the warning has gone, so that the next showing doesn't start
    // faded.
    ASSERT_TRUE(engine::Color::TryParseHtml("#8B1E1EE6", plate));
    EXPECT_NEAR(warning->bgImage->color().a, plate.a, 1e-3f);
}

}  // namespace
