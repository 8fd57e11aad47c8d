/*
 * Checks the array, list and dictionary helpers for their results, their logged errors and the
 * random numbers they consume. Cases that log run on an engine fixture whose log is cleared before
 * each check, so a message belongs to the call just made. Shuffles and picks first run on a
 * scripted generator that records the requested ranges; the seeded shuffle then runs after that
 * script has gone out of scope. Ties, empty inputs and out-of-range indices get most of the
 * attention.
 */
#include "framework/utility/collection_extensions.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_fixture.h"
#include "engine/testing/scripted_random.h"

namespace {

using namespace Brindle::Extensions;

// Two items can share a key while the name still tells them apart, which makes the handling of
// ties visible. Equality compares both fields, so a failed search can be checked against Item{}.
struct Item {
    std::string name;
    int key = 0;
    friend bool operator==(const Item&, const Item&) = default;
};

std::vector<std::string> Names(const std::vector<Item>& v) {
    std::vector<std::string> out;
    for (const Item& i : v) out.push_back(i.name);
    return out;
}

using ArrayCopies = engine::testing::EngineTest;

TEST_F(ArrayCopies, InsertAndRemoveWithTheirErrors) {
    const std::vector<std::string> ab = {"A", "B"};
    // The call is stored as a function so that it runs inside the loop, after the log is cleared,
    // and not while the table is being built.
    struct Case {
        std::function<std::vector<std::string>()> run;
        std::vector<std::string> expected;
        const char* error;  // logged, or empty
    };
    const std::vector<Case> cases = {
        {[&] { return ArrayExtensions::InsertAt(ab, 1); }, {"A", "", "B"}, ""},
        {[&] { return ArrayExtensions::InsertAt(ab, 2); }, {"A", "B", ""}, ""},
        {[&] { return ArrayExtensions::InsertAt(ab, 3); }, {"A", "B"}, "Index exceeds array length. Array is not modified"},
        {[&] { return ArrayExtensions::InsertAt(ab, -1); }, {"A", "B"}, "Index is less than zero. Array is not modified"},
        {[] { return ArrayExtensions::RemoveAt(std::vector<std::string>{"A", "B", "C"}, 1); }, {"A", "C"}, ""},
        {[] { return ArrayExtensions::RemoveAt(std::vector<std::string>{"A"}, 0); }, {}, ""},
        {[&] { return ArrayExtensions::RemoveAt(ab, 2); }, {"A", "B"}, "Index exceeds array length. Array is not modified"},
        {[&] { return ArrayExtensions::RemoveAt(ab, -1); }, {"A", "B"}, "Index is less than zero. Array is not modified"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(c.run(), c.expected);
        // An empty text means that no error may be logged; otherwise exactly one error with this
        // text is expected.
        if (*c.error) {
            EXPECT_EQ(log.Messages(engine::LogLevel::Error), std::vector<std::string>{c.error});
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        }
    }
}

TEST(ArrayExtensions, KeysSearchesAndSorting) {
    const std::vector<Item> items = {{"a", 3}, {"b", 7}, {"c", 7}, {"d", 1}};
    int calls = 0;
    // The counter is captured by reference because the key function is passed by value; a copy
    // still counts here. Four items give 8 calls, including the first item compared with itself.
    const Item& max = ArrayExtensions::GetMax(items, [&calls](const Item& i) {
        ++calls;
        return i.key;
    });
    EXPECT_EQ(max.name, "b");  // the first of the largest
    EXPECT_EQ(calls, 8);       // the key runs twice per element
    EXPECT_EQ(ArrayExtensions::GetMin(items, [](const Item& i) { return i.key; }).name, "d");
    // The first pass gives y x w z and the second y w x z. Neither x and z nor y and w are
    // exchanged, since their keys are equal.
    std::vector<Item> sorted = {{"x", 2}, {"y", 1}, {"z", 2}, {"w", 1}};
    ArrayExtensions::OrderBy(sorted, [](const Item& i) { return i.key; });
    EXPECT_EQ(Names(sorted), (std::vector<std::string>{"y", "w", "x", "z"}));  // equal keys keep their order
    // Starts from the ascending result, so the ties keep the order they have there: x before z, y
    // before w.
    ArrayExtensions::OrderDescding(sorted, [](const Item& i) { return i.key; });
    EXPECT_EQ(Names(sorted), (std::vector<std::string>{"x", "z", "y", "w"}));
    EXPECT_EQ(ArrayExtensions::Find(items, [](const Item& i) { return i.key == 7; }).name, "b");
    // A miss gives a default item, which a caller cannot tell from a stored item with the same
    // fields.
    EXPECT_EQ(ArrayExtensions::Find(items, [](const Item& i) { return i.key == 9; }), Item{});
    EXPECT_EQ(ArrayExtensions::FindAll(items, [](const Item& i) { return i.key > 2; }).size(), 3u);
    EXPECT_EQ(ArrayExtensions::Select(items, [](const Item& i) { return i.key * 2; }),
              (std::vector<int>{6, 14, 14, 2}));
    EXPECT_TRUE(ArrayExtensions::WithinIndex(items, 3));
    EXPECT_FALSE(ArrayExtensions::WithinIndex(items, 4));
    EXPECT_FALSE(ArrayExtensions::WithinIndex(items, -1));
    std::vector<int> filled(3);
    EXPECT_EQ(ArrayExtensions::Fill(filled, 4), (std::vector<int>{4, 4, 4}));
    EXPECT_THROW(ArrayExtensions::GetMax(std::vector<Item>{}, [](const Item& i) { return i.key; }), std::out_of_range);
}

TEST(ListExtentions, SearchesAndSums) {
    EXPECT_TRUE(ListExtentions::ContainsSubList(std::vector<int>{1, 2, 3, 2, 3}, {2, 3}));
    EXPECT_TRUE(ListExtentions::ContainsSubList(std::vector<int>{1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(ListExtentions::ContainsSubList(std::vector<int>{1, 3, 2}, {2, 3}));
    // A longer sublist is turned away first; the unsigned difference of the lengths would
    // otherwise wrap around.
    EXPECT_FALSE(ListExtentions::ContainsSubList(std::vector<int>{1}, {1, 2}));
    EXPECT_FLOAT_EQ(ListExtentions::Sum({1.5f, 2.5f}), 4.0f);
    EXPECT_FLOAT_EQ(ListExtentions::Average({1.0f, 2.0f, 6.0f}), 3.0f);
    // The sum 0 is divided by a count of 0 in floating point, which gives NaN and no exception.
    EXPECT_TRUE(std::isnan(ListExtentions::Average({})));
    std::vector<int> l = {1, 2, 3};
    ListExtentions::Swap(l, 0, 2);
    EXPECT_EQ(l, (std::vector<int>{3, 2, 1}));
    // The map is walked in ascending key order, so "b" is found before "c".
    EXPECT_EQ(DictionaryExtensions::KeyByValue(std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 2}}, 2), "b");
    EXPECT_EQ(DictionaryExtensions::KeyByValue(std::map<std::string, int>{}, 2), "");
}

using ListDraws = engine::testing::EngineTest;

TEST_F(ListDraws, ShufflesConsumeTheGeneratorTheirOwnWay) {
    {
        engine::testing::ScriptedRandom rnd;
        std::vector<int> one = {7};
        ListExtentions::Shuffle(one);
        EXPECT_TRUE(rnd.draws().empty());  // a list of one: no draw
        ArrayExtensions::Shuffle(one);
        EXPECT_EQ(rnd.draws(), (std::vector<std::string>{"Range(0,1)"}));  // an array of one: one draw
        rnd.ClearDraws();
        std::vector<int> four = {0, 1, 2, 3};
        // Drawing 3 each time swaps every slot with the last: 3 1 2 0, then 3 0 2 1, then 3 0 1 2,
        // and finally the last slot with itself.
        rnd.QueueInts({3, 3, 3, 3});
        ArrayExtensions::Shuffle(four);
        EXPECT_EQ(rnd.draws(), (std::vector<std::string>{"Range(0,4)", "Range(1,4)", "Range(2,4)", "Range(3,4)"}));
        EXPECT_EQ(four, (std::vector<int>{3, 0, 1, 2}));
        rnd.ClearDraws();
        // The upper bound shrinks from 4 to 2 and the loop stops at one remaining element, so four
        // items take three draws.
        rnd.QueueInts({0, 0, 0});
        ListExtentions::Shuffle(four);
        EXPECT_EQ(rnd.draws(), (std::vector<std::string>{"Range(0,4)", "Range(0,3)", "Range(0,2)"}));
    }
    // A seeded shuffle leaves the shared sequence where it was and depends only on the seed.
    engine::Random::InitState(5);
    const engine::RandomState before = engine::Random::state();
    std::vector<int> a = {1, 2, 3, 4, 5, 6}, b = a;
    ListExtentions::Shuffle(a, 42);
    EXPECT_EQ(engine::Random::state(), before);
    // This draw moves the shared sequence on, so equal results below can come only from the seed.
    engine::Random::Range(0, 10);
    ListExtentions::Shuffle(b, 42);
    EXPECT_EQ(a, b);
}

TEST_F(ListDraws, RandomPicksAndNullRemoval) {
    engine::testing::ScriptedRandom rnd;
    std::vector<int> empty;
    EXPECT_THROW(
        {
            try {
                ListExtentions::RandomItem(empty);
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
                // Rethrown so that the outer check still sees the exception after its text has
                // been compared.
                throw;
            }
        },
        std::out_of_range);
    EXPECT_THROW(
        {
            try {
                ListExtentions::RemoveRandom(empty);
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "Cannot remove a random item from an empty list");
                throw;
            }
        },
        std::out_of_range);
    // Both calls must refuse the empty list before drawing, or the shared sequence would move.
    EXPECT_TRUE(rnd.draws().empty());
    std::vector<int> l = {10, 20, 30};
    rnd.QueueInts({1});
    EXPECT_EQ(ListExtentions::RemoveRandom(l), 20);
    EXPECT_EQ(l, (std::vector<int>{10, 30}));

    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    std::vector<engine::Ref<engine::GameObject>> refs = {a, nullptr, b, a};
    // Both references to this object now count as empty, so they go together with the null one and
    // just b is left.
    engine::Destroy(a);
    ListExtentions::RemoveNull(refs);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].get(), b);

    log.Clear();
    // The separator stands between items only, so an empty list prints nothing but its prefix.
    ListExtentions::Print({1, 2, 3}, "");
    ListExtentions::Print({}, "none:");
    EXPECT_EQ(log.Messages(engine::LogLevel::Info), (std::vector<std::string>{"1, 2, 3", "none:"}));
}

}  // namespace
