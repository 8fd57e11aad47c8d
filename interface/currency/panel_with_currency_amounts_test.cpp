/*
 * Checks the panel's sorting, its text animations and its icon flights by advancing time in steps
 * and looking at the slots, the icons in use and the callbacks received. The fixture opens the
 * Game panel before each test, Row cuts the list down to chosen slots, and Record notes callbacks
 * in calls. Tests about landing order script the random delays; the others run for spans that fit
 * whatever delays are drawn. The time spans rest on the default durations and delay ranges, so
 * changing those defaults means working out the spans again.
 */
#include "interface/currency/panel_with_currency_amounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/scripted_random.h"
#include "interface/currency/flying_resource_image.h"
#include "interface/testing/hud_fixture.h"

namespace {

using Id = CurrencyAmountHolderID;

class PanelWithCurrencyAmountsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ui->ShowPanel(Brindle::UIManager::PanelType::Game, false);
    }
    // Only the given slots stay in the list, in that order, with those amounts.
    void Row(const std::vector<std::pair<Id, int>>& slots) {
        std::vector<engine::Ref<CurrencyAmountHolder>> kept;
        for (auto [id, amount] : slots) {
            // Writes the amount directly, without an animation, so the slot is ready for sorting
            // at once.
            Slot(id)->UpdateCurrencyAmountText(amount);
            kept.push_back(Slot(id));
        }
        hud->currencyAmountHolders = kept;
    }
    std::vector<Id> ListOrder() const {
        std::vector<Id> ids;
        for (const auto& h : hud->currencyAmountHolders) ids.push_back(h->holderID);
        return ids;
    }
    // Every float draw of the flight in order: the 15 spread delays, then the 15 delays before the
    // move into the slot (drawn as the spreads end).
    void ScriptDelays(engine::testing::ScriptedRandom& rnd, const std::vector<float>& spread,
                      const std::vector<float>& reach) {
        // Both lists feed one queue. The first 15 values go to the icons in creation order, but a
        // reach value goes to whichever icon finishes its spread next, so reach[0] need not belong
        // to icon 0.
        rnd.QueueFloats(spread);
        rnd.QueueFloats(reach);
    }

    std::vector<std::pair<Id, bool>> calls;
    // The callback captures the fixture, so it may run only while the test object exists.
    CurrencyAnimationCompleted Record() {
        return [this](Id id, bool flying) { calls.emplace_back(id, flying); };
    }
};

TEST_F(PanelWithCurrencyAmountsTest, FullSortIsStableLargestFirstAndMovesTheRow) {
    struct Case {
        std::vector<std::pair<Id, int>> row;
        std::vector<Id> sorted;
    };
    // The first two rows hold ties, which must keep their given order; the third shows that
    // negative amounts sort below zero.
    const std::vector<Case> table = {
        {{{Id::Money, 5}, {Id::Iron, 9}, {Id::Wood, 5}}, {Id::Iron, Id::Money, Id::Wood}},
        {{{Id::Wood, 5}, {Id::Money, 5}, {Id::Iron, 5}}, {Id::Wood, Id::Money, Id::Iron}},
        {{{Id::Money, -3}, {Id::Iron, 0}, {Id::Wood, 2}}, {Id::Wood, Id::Iron, Id::Money}},
    };
    for (const Case& c : table) {
        Row(c.row);
        hud->SortCurrencyAmountHolders();
        EXPECT_EQ(ListOrder(), c.sorted);
        // The list order and the order of the slots under their parent must agree after a sort.
        for (size_t i = 0; i < c.sorted.size(); ++i)
            EXPECT_EQ(Slot(c.sorted[i])->transform()->GetSiblingIndex(), static_cast<int>(i));
    }
}

TEST_F(PanelWithCurrencyAmountsTest, ReSortOnlyWhenASlotBreaksOrderWithANeighbour) {
    struct Case {
        const char* name;
        std::vector<std::pair<Id, int>> row;
        Id changed;
        int amount;
        bool resorts;
    };
    // Each row starts out sorted, so a changed order afterwards can come only from the new amount.
    // Equal amounts are listed for both sides because a tie must not trigger a sort.
    const std::vector<Case> table = {
        {"rises above the left one", {{Id::Money, 9}, {Id::Iron, 5}, {Id::Wood, 1}}, Id::Iron, 10, true},
        {"equal to the left one", {{Id::Money, 9}, {Id::Iron, 5}, {Id::Wood, 1}}, Id::Iron, 9, false},
        {"falls below the right one", {{Id::Money, 9}, {Id::Iron, 5}, {Id::Wood, 1}}, Id::Iron, 0, true},
        {"equal to the right one", {{Id::Money, 9}, {Id::Iron, 5}, {Id::Wood, 1}}, Id::Iron, 1, false},
        {"first never looks left", {{Id::Money, 9}, {Id::Iron, 5}}, Id::Money, 100, false},
        {"last never looks right", {{Id::Money, 9}, {Id::Iron, 5}}, Id::Iron, -100, false},
        {"hidden slots take part", {{Id::Money, 9}, {Id::Gear, 5}}, Id::Gear, 20, true},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Row(c.row);
        // Hidden in each case, though it matters just for the last one: sorting goes by amount and
        // does not ask whether a slot is active.
        Slot(Id::Gear)->gameObject()->SetActive(false);
        const std::vector<Id> before = ListOrder();
        // The new amount has to be in the slot before the check, which reads it from there.
        Slot(c.changed)->UpdateCurrencyAmountText(c.amount);
        hud->SortCurrencyAmountHoldersIfOrderChanged(c.changed);
        EXPECT_EQ(ListOrder() != before, c.resorts);
    }
    // A single slot, or an id not in the row, does nothing.
    Row({{Id::Money, 1}});
    hud->SortCurrencyAmountHoldersIfOrderChanged(Id::Money);
    hud->SortCurrencyAmountHoldersIfOrderChanged(Id::Chip);
    EXPECT_EQ(ListOrder(), std::vector<Id>{Id::Money});
}

TEST_F(PanelWithCurrencyAmountsTest, TextAnimationsCountNormalAndDropWhenBusyOrEqual) {
    engine::Text* text = Slot(Id::Money)->currencyAmountText.get();
    const engine::Color rest = text->color();
    Slot(Id::Money)->UpdateCurrencyAmountText(10);
    hud->AnimateCurrencyAmountText(Id::Money, CurrencyAnimationType::Normal, 30, Record());
    EXPECT_TRUE(Slot(Id::Money)->IsAnimating());
    // Busy: dropped without a callback.
    hud->AnimateCurrencyAmountText(Id::Money, CurrencyAnimationType::Normal, 99, Record());
    // Shortly after the default scale-up time of 0.3 s the new amount and the increase colour must
    // both show.
    RunSeconds(0.32f);
    EXPECT_EQ(text->text(), "30");
    EXPECT_EQ(text->color(), (engine::Color{0, 1, 0, 1}));
    RunSeconds(0.4f);
    // One entry for two requests: the one for 99 came while the slot was busy and left no call.
    // The false marks a text animation, not a flight.
    EXPECT_EQ(calls, (std::vector<std::pair<Id, bool>>{{Id::Money, false}}));
    EXPECT_FALSE(Slot(Id::Money)->IsAnimating());
    EXPECT_EQ(text->color(), rest);
    EXPECT_FLOAT_EQ(text->transform()->localScale().x, 1.0f);

    // Toward the amount shown: nothing at all.
    calls.clear();
    hud->AnimateCurrencyAmountText(Id::Money, CurrencyAnimationType::Counter, 30, Record());
    EXPECT_FALSE(Slot(Id::Money)->IsAnimating());

    // Counting down: red, whole numbers cut toward zero, ends exactly.
    hud->AnimateCurrencyAmountText(Id::Money, CurrencyAnimationType::Counter, -7, Record());
    RunSeconds(0.35f);
    EXPECT_EQ(text->color(), (engine::Color{1, 0, 0, 1}));
    RunSeconds(0.5f);
    // The count is somewhere on its way from 30 to -7, so the checks give bounds and no exact
    // number, which would depend on the time step.
    const int mid = std::stoi(text->text());
    EXPECT_LT(mid, 30);
    EXPECT_GT(mid, -7);
    RunSeconds(0.8f);
    EXPECT_EQ(text->text(), "-7");
    // The slot keeps a number beside its text, so both are checked for the final amount.
    EXPECT_EQ(Slot(Id::Money)->GetAmount(), -7);
    // Again one call: the counter toward 30, the amount already shown, did not call back.
    EXPECT_EQ(calls, (std::vector<std::pair<Id, bool>>{{Id::Money, false}}));
}

TEST_F(PanelWithCurrencyAmountsTest, AFlightPaysOnceWhenTheLastCreatedIconLandsEvenIfItLandsFirst) {
    engine::testing::ScriptedRandom rnd;
    // Icon 14 draws the shortest delays both times; it lands at 1.32 s, the others at 1.6 s.
    std::vector<float> spread(15, 0.15f);
    // Icon 14 ends its spread at 0.01 + 0.7 = 0.71 s and lands 0.01 + 0.6 s later, at 1.32 s. The
    // others need 0.15 + 0.7 + 0.15 + 0.6 = 1.6 s.
    spread[14] = 0.01f;
    std::vector<float> reach(15, 0.15f);
    reach[0] = 0.01f;  // the first spread to end is icon 14's
    ScriptDelays(rnd, spread, reach);
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Iron, CurrencyAnimationType::None, 50, flightStart, Record()));
    EXPECT_EQ(hud->FlyingCurrencyCount(), 15);
    EXPECT_EQ(ActivePoolIcons(), 15);
    // Just before the landing at 1.32 s; the next 0.05 s step over it.
    RunSeconds(1.3f);
    EXPECT_TRUE(calls.empty());
    RunSeconds(0.05f);
    EXPECT_EQ(calls, (std::vector<std::pair<Id, bool>>{{Id::Iron, true}}));
    {
        const auto lines = log.Messages(engine::LogLevel::Info);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Fly Completed!"), 1);
    }
    EXPECT_FALSE(Slot(Id::Iron)->IsAnimating());
    // The flight is paid, yet the other 14 icons are still on their way.
    EXPECT_EQ(hud->FlyingCurrencyCount(), 14);
    // Brings the time to 1.75 s, past the last landing at 1.6 s. The late icons must return to the
    // pool without paying again.
    RunSeconds(0.4f);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(ActivePoolIcons(), 0);
    // None never touches the text: the caller writes it.
    EXPECT_EQ(Slot(Id::Iron)->currencyAmountText->text(), "0");
}

TEST_F(PanelWithCurrencyAmountsTest, CounterStartsAtTheFirstIconAndNormalAtTheLast) {
    struct Case {
        CurrencyAnimationType type;
        bool textAnimatesBeforeLastLands;
    };
    for (const Case& c : {Case{CurrencyAnimationType::Counter, true}, Case{CurrencyAnimationType::Normal, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::testing::ScriptedRandom rnd;
        // Icon 0 lands at 1.32 s, the last created at 1.6 s.
        std::vector<float> spread(15, 0.15f);
        spread[0] = 0.01f;
        std::vector<float> reach(15, 0.15f);
        reach[0] = 0.01f;
        ScriptDelays(rnd, spread, reach);
        // The Counter case leaves the slot at 40, and an animation toward the amount already shown
        // does nothing, so the second case has to start from 0 again.
        Slot(Id::Gear)->UpdateCurrencyAmountText(0);
        calls.clear();
        ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Gear, c.type, 40, flightStart, Record()));
        // Between the landing of icon 0 at 1.32 s and that of icon 14 at 1.6 s, the span in which
        // the two kinds differ.
        RunSeconds(1.55f);
        // The text pulse of the count has begun, or not yet.
        EXPECT_EQ(Slot(Id::Gear)->currencyAmountText->transform()->localScale().x > 1.0f,
                  c.textAnimatesBeforeLastLands);
        // Still 0 for Counter too: its pulse has begun, but the number has not moved yet.
        EXPECT_EQ(Slot(Id::Gear)->GetAmount(), 0);
        EXPECT_TRUE(calls.empty());
        RunSeconds(2.0f);
        EXPECT_EQ(Slot(Id::Gear)->currencyAmountText->text(), "40");
        // A single call marked as a flight, since the panel starts the slot's text animation with
        // an empty callback.
        EXPECT_EQ(calls, (std::vector<std::pair<Id, bool>>{{Id::Gear, true}}));
    }
}

TEST_F(PanelWithCurrencyAmountsTest, RefusedFlightsSaySoAndNeverCallBack) {
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Iron, CurrencyAnimationType::None, 5, flightStart, Record()));
    // The slot is busy, the id has no slot, or there is no start: refused.
    EXPECT_FALSE(hud->CreateFlyingCurrencies(Id::Iron, CurrencyAnimationType::None, 5, flightStart, Record()));
    // Relies on the full row being in id order, which puts Chip at index 17.
    hud->currencyAmountHolders.erase(hud->currencyAmountHolders.begin() + static_cast<int>(Id::Chip));
    EXPECT_FALSE(hud->CreateFlyingCurrencies(Id::Chip, CurrencyAnimationType::None, 5, flightStart, Record()));
    EXPECT_FALSE(hud->CreateFlyingCurrencies(Id::Wood, CurrencyAnimationType::None, 5, nullptr, Record()));
    // Another slot flies meanwhile.
    EXPECT_TRUE(hud->CreateFlyingCurrencies(Id::Wood, CurrencyAnimationType::None, 5, flightStart, Record()));
    RunSeconds(2.0f);
    // Which of the two flights ends first depends on the random delays, so the calls are sorted
    // before comparing.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::pair<Id, bool>>{{Id::Iron, true}, {Id::Wood, true}}));
}

TEST_F(PanelWithCurrencyAmountsTest, IconsGoBackToThePoolOnceSoAnotherFlightKeepsItsIcons) {
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Iron, CurrencyAnimationType::None, 5, flightStart, Record()));
    // Longer than the slowest trip of 1.6 s, so the 15 icons are back in the pool whatever delays
    // were drawn.
    RunSeconds(1.7f);
    ASSERT_EQ(calls.size(), 1u);
    // B takes the icons A's flight handed back.
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Wood, CurrencyAnimationType::None, 5, flightStart, Record()));
    // After the latest end of a spread, 0.15 + 0.7 = 0.85 s, and before the earliest landing at
    // 1.32 s: the 15 icons are now children of the Wood slot and still in use.
    RunSeconds(0.9f);
    ASSERT_EQ(ActivePoolIcons(), 15);
    // A second flight into A clears A's last flight: none of its icons may be taken from B.
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Iron, CurrencyAnimationType::None, 5, flightStart, Record()));
    // The 15 icons on their way to Wood plus 15 new ones for Iron. A lower number would mean that
    // clearing Iron's finished flight took icons from Wood.
    EXPECT_EQ(ActivePoolIcons(), 30);
    int underWood = 0;
    // The parent tells whose icon it is, because an icon is moved under its slot when its spread
    // ends.
    for (FlyingResourceImage* icon : engine().FindObjectsOfType<FlyingResourceImage>())
        if (icon->transform()->parent() == Slot(Id::Wood)->transform()) ++underWood;
    EXPECT_EQ(underWood, 15);
    RunSeconds(2.0f);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(ActivePoolIcons(), 0);
}

TEST_F(PanelWithCurrencyAmountsTest, ClosingTheHudMidFlightStillLandsAndPaysOnce) {
    int paid = 0;
    auto pay = [&paid](Id, bool) { ++paid; };
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Copper, CurrencyAnimationType::Normal, 12, flightStart, pay));
    // Shorter than the 0.7 s spread, so the panel closes while the icons are still spreading.
    RunSeconds(0.5f);
    ui->CloseAllPanels();
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    // Reaches 2.0 s in total, past the slowest landing, which shows that the flight goes on while
    // the panel is inactive.
    RunSeconds(1.5f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ActivePoolIcons(), 0);

    // Reopened mid-flight, the slot counts as idle; a new flight into it takes over and the first one
    // still pays once.
    ui->ShowPanel(Brindle::UIManager::PanelType::Game, false);
    paid = 0;
    int secondPaid = 0;
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Copper, CurrencyAnimationType::None, 20, flightStart, pay));
    RunSeconds(0.5f);
    // Showing the panel again resets its slots, which drops the busy flag while the icons are
    // still flying.
    ui->ShowPanel(Brindle::UIManager::PanelType::Game, false);
    EXPECT_FALSE(Slot(Id::Copper)->IsAnimating());
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Copper, CurrencyAnimationType::None, 30, flightStart,
                                            [&secondPaid](Id, bool) { ++secondPaid; }));
    // The first flight was paid inside the call that started the second, before time moved on.
    EXPECT_EQ(paid, 1);
    // 15 and not 30, since the old icons went back when the new flight took over.
    EXPECT_EQ(ActivePoolIcons(), 15);
    RunSeconds(2.0f);
    // Still 1 after the time in which the first flight would have landed: a cleared flight does
    // not pay again.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(secondPaid, 1);
}

TEST_F(PanelWithCurrencyAmountsTest, ResetOnEnableRestoresTheLookWhileACountRunsOn) {
    Slot(Id::Money)->UpdateCurrencyAmountText(0);
    const engine::Color rest = Slot(Id::Money)->currencyAmountText->color();
    hud->AnimateCurrencyAmountText(Id::Money, CurrencyAnimationType::Counter, 100, Record());
    RunSeconds(0.5f);
    // The count toward 100 is under way when the panel is shown again and its slots are reset.
    ui->ShowPanel(Brindle::UIManager::PanelType::Game, false);
    engine::Text* text = Slot(Id::Money)->currencyAmountText.get();
    EXPECT_FALSE(Slot(Id::Money)->IsAnimating());
    EXPECT_EQ(text->color(), rest);
    EXPECT_FLOAT_EQ(text->transform()->localScale().x, 1.0f);
    RunSeconds(1.5f);
    // The reset does not stop the count, so the text still reaches its final amount, but the
    // callback no longer comes.
    EXPECT_EQ(text->text(), "100");
    EXPECT_TRUE(calls.empty());
}

}  // namespace

namespace {

TEST_F(PanelWithCurrencyAmountsTest, WithoutAPoolIconsAreCopiedFromTheTemplateAndReused) {
    engine::Destroy(pools->gameObject());
    Step();
    // Set here because, with the pool manager gone, icons can come only from copies of this
    // template.
    CurrencyAmountHolder::SetFallbackTemplate(iconTemplate);
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Iron, CurrencyAnimationType::None, 5, flightStart, Record()));
    EXPECT_EQ(ActivePoolIcons(), 15);
    RunSeconds(1.7f);
    EXPECT_EQ(ActivePoolIcons(), 0);
    // Inactive objects are included, because the returned copies are no longer active. The same
    // total after the second flight proves that it reused them.
    const size_t copies = engine().FindObjectsOfType<FlyingResourceImage>(true).size();
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Iron, CurrencyAnimationType::None, 6, flightStart, Record()));
    RunSeconds(1.7f);
    EXPECT_EQ(engine().FindObjectsOfType<FlyingResourceImage>(true).size(), copies);
    EXPECT_EQ(calls.size(), 2u);

    // With neither a pool nor a template the flight has nothing to fly and pays at once.
    CurrencyAmountHolder::SetFallbackTemplate(nullptr);
    // Still true, because the flight was accepted. The callback has come by the time the call
    // returns, so no time needs to pass before the checks.
    ASSERT_TRUE(hud->CreateFlyingCurrencies(Id::Wood, CurrencyAnimationType::None, 5, flightStart, Record()));
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(Slot(Id::Wood)->IsAnimating());
}

}  // namespace
