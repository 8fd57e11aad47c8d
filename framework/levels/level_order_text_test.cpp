// The level order as text: "1_Ares,2,3_Kepler".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/levels/level_manager_base.h"
#include "framework/levels/level_order_index.h"
#include "framework/testing/level_fixture.h"

namespace {

using Brindle::LevelManager::FormatLevelOrder;
using Brindle::LevelManager::LevelManagerBase;
using Brindle::LevelManager::LevelOrderIndex;
using Brindle::LevelManager::ParseLevelNumber;
using engine::LogLevel;

class LevelOrderText : public Brindle::testing::LevelTest {};

TEST_F(LevelOrderText, TextBecomesTheOrder) {
    struct Case {
        const char* text;
        std::vector<int> templates;  // none: every entry is kept
        std::vector<LevelOrderIndex> order;
        size_t errors = 0;
    };
    // Entries are split at "," and their parts at "_", with empty parts dropped: "3__a_b" gives id
    // 3 and name "a", the rest being ignored. An entry with no parts vanishes silently, one with a
    // bad number is skipped with an error, and one whose id has no template is dropped without an
    // error.
    const std::vector<Case> cases = {
        {"1_Ares,2,3_Kepler", {}, {{1, "Ares"}, {2}, {3, "Kepler"}}},
        {",1,,2_Mars,3__a_b,", {}, {{1}, {2, "Mars"}, {3, "a"}}},
        {" 7 _Spaced,+8,-9_Below", {}, {{7, "Spaced"}, {8}, {-9, "Below"}}},
        {"___,_,", {}, {}},
        {"1,x_Bad,2,12three,99999999999", {}, {{1}, {2}}, 3},
        {"1_A,4_D,2,5", {1, 2}, {{1, "A"}, {2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelManagerBase* m = MakeLevelManager({}, [&](LevelManagerBase& lm) {
            // An entry that occurs in no text, so that a result without it proves the order was
            // replaced, even where the new order is empty.
            lm.levelOrder = {{42, "Old"}};
            lm.levelPrefabs = LevelTemplates(c.templates);
        });
        // Only errors from reading the text are to be counted, not messages from the manager's
        // start.
        log.Clear();
        m->UpdateLevelOrderText(c.text);
        m->UpdateLevelOrderFromLevelOrderText();
        EXPECT_EQ(m->LevelOrder(), c.order);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        // The first live manager stays the instance, so each case removes its own before the next.
        engine::Destroy(m->gameObject());
    }
}

TEST_F(LevelOrderText, AnEmptyTextLeavesTheOrder) {
    LevelManagerBase* m = MakeLevelManager({1, 2});
    // Differs from "___,_," above, which holds text but no entries and therefore empties the
    // order.
    m->UpdateLevelOrderText("");
    m->UpdateLevelOrderFromLevelOrderText();
    EXPECT_EQ(m->LevelOrder(), Brindle::testing::Order({1, 2}));
}

TEST_F(LevelOrderText, TheOrderBecomesText) {
    // An empty name adds no underscore, negative ids keep their sign, and repeated ids are written
    // as often as they occur.
    const std::vector<std::pair<std::vector<LevelOrderIndex>, std::string>> cases = {
        {{{1, "A"}, {2}, {3, "C"}}, "1_A,2,3_C"},
        {{{4, ""}, {-5, "Neg"}}, "4,-5_Neg"},
        {{{1}, {1}}, "1,1"},
        {{}, ""},
    };
    for (const auto& [order, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FormatLevelOrder(order), text);
    }
    LevelManagerBase* m = MakeLevelManager({}, [](LevelManagerBase& lm) { lm.levelOrder = {{1, "A"}, {2}, {3, "C"}}; });
    EXPECT_EQ(m->LevelOrderText(), "1_A,2,3_C") << "written when the manager wakes";
    m->levelOrder = {{9}};
    // The call both returns the new text and stores it; assigning levelOrder alone doesn't refresh
    // the stored text.
    EXPECT_EQ(m->CreateLevelOrderText(), "9");
    EXPECT_EQ(m->LevelOrderText(), "9");
}

TEST(LevelNumber, ParsesDecimalIntegersOnly) {
    // The int limits are accepted and one past the upper limit is refused. The lowest int is
    // written as -2147483647 - 1 because the literal 2147483648 doesn't fit an int before the
    // minus is applied.
    const std::vector<std::pair<const char*, std::optional<int>>> cases = {
        {"12", 12},
        {" -3\t", -3},
        {"+4", 4},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},
        {"", {}},
        {" ", {}},
        {"1 2", {}},
        {"0x10", {}},
        {"+-1", {}},
        {"--1", {}},
        {"1.5", {}},
        {"a1", {}},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseLevelNumber(text), value);
    }
}

}  // namespace
