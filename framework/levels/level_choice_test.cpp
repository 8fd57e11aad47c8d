// Which level the manager chooses: at start, after a finished level and on a jump.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/storage/preferences.h"
#include "engine/testing/scripted_random.h"
#include "framework/levels/level_manager_base.h"
#include "framework/levels/xml_serialization_utility.h"
#include "framework/testing/level_fixture.h"

namespace {

using Brindle::LevelManager::LevelManagerBase;
using Brindle::LevelManager::LevelOrderIndex;
using R = Brindle::LevelManager::LevelManagerSaveData;
using Brindle::testing::Rec;
using engine::LogLevel;

std::vector<LevelOrderIndex> O(const std::vector<int>& ids) { return Brindle::testing::Order(ids); }

// ---- the start decision ----

// A stored record (none: the first run), an order and the flags; what the decision opens and the
// record it leaves.
struct StartCase {
    // Also becomes the test's name in gtest, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    std::vector<LevelOrderIndex> order;
    std::optional<R> stored;
    // Goes into returnToStartWhenGameFinished. The expected level then follows the record's
    // counter, which counts from 1: counter 2 in the order 3, 1, 2 gives 1, and counter 5 in the
    // order 1, 2, 3 wraps to the second entry, 2.
    bool backToStart = false;
    // Levels that the counter and the random draw must pass over. With 2 and 3 excluded, counter 5
    // over 1, 2, 3 lands on 2, steps past 3 and wraps to 1.
    std::vector<int> excluded;
    // An optional rather than an id of 0, so that SetStartWithStartLevel is called just for the
    // cases that name a level.
    std::optional<int> startLevel;
    bool open = true;
    // Results handed to the scripted random source, in the order they will be drawn. An answer is
    // an index into the candidates: for 3, 1, 4 with 3 excluded, the candidates are 1 and 4, and
    // answer 1 picks 4.
    std::vector<int> randomAnswers;
    int current = 0;
    // Kept apart from open, because a forced start level is expected to open even when open is
    // false.
    bool opens = true;
    // Compared as a whole record, so a field the decision should leave alone is checked as much as
    // one it changes.
    R after;
    // Exact list of random calls; left empty, it demands that the decision draws nothing.
    std::vector<std::string> draws;
    std::vector<std::string> infoLog;

    StartCase(std::string n, std::vector<LevelOrderIndex> o) : name(std::move(n)), order(std::move(o)) {}
    StartCase& Stored(R r) {
        stored = std::move(r);
        return *this;
    }
    StartCase& BackToStart() {
        backToStart = true;
        return *this;
    }
    StartCase& Excluded(std::vector<int> ids) {
        excluded = std::move(ids);
        return *this;
    }
    StartCase& StartLevel(int id) {
        startLevel = id;
        return *this;
    }
    StartCase& WithoutOpening() {
        open = false;
        return *this;
    }
    StartCase& Answers(std::vector<int> a) {
        randomAnswers = std::move(a);
        return *this;
    }
    StartCase& OpensNothing() {
        opens = false;
        return *this;
    }
    StartCase& Chooses(int id, R record) {
        current = id;
        after = std::move(record);
        return *this;
    }
    StartCase& Draws(std::vector<std::string> d) {
        draws = std::move(d);
        return *this;
    }
    StartCase& Logs(std::vector<std::string> l) {
        infoLog = std::move(l);
        return *this;
    }
};

// Expected when a stored order differs from the manager's in its ids or their sequence, unless a
// start level is forced; a changed name alone must not cause it.
const char* const kNotSame = "Level Orders Not Same!";

// The cases go from the first play and a forced start level, through orders that are unchanged,
// extended or rearranged, to records in random mode. In ordered mode a last level still in the
// order is resumed and new ones are queued behind it: last level 2 with a stored order 1, 2
// against 1, 4, 2 keeps 2 and queues 4. If the last level is gone, the first unplayed one is
// taken; with 1 and 2 completed and the order 1, 3, that is 3.
std::vector<StartCase> StartCases() {
    // A record with Random set is in random mode. There a level not yet played comes first, then
    // the stored level if it is still in the order, then a draw. With back-to-start, the counter
    // wraps over the length of the saved order: counter 5 over 3 saved entries is the second
    // place, which in 3, 1, 2, 4 holds 1. When the new order is shorter, as in 2, 1, the count
    // wraps over that instead and gives 2.
    return {
        StartCase("FirstPlayOpensTheFirstEntry", O({1, 2, 3}))
            .Chooses(1, Rec().Last(1).Prev(1).Order(O({1, 2, 3})))
            .Logs({"Is First Play!"}),
        StartCase("FirstPlayWithoutOpening", O({2, 3}))
            .WithoutOpening()
            .OpensNothing()
            .Chooses(2, Rec().Last(2).Prev(2).Order(O({2, 3})))
            .Logs({"Is First Play!"}),
        StartCase("StartLevelOpensWhateverOpenSays", O({1, 2, 3}))
            .Stored(Rec().Last(1).Prev(1).Order(O({1, 2})))
            .StartLevel(3)
            .WithoutOpening()
            .Chooses(3, Rec().Last(3).Prev(3).Order(O({1, 2, 3}))),
        StartCase("StartLevelComesBeforeTheFirstPlay", O({1, 2, 3}))
            .StartLevel(2)
            .Chooses(2, Rec().FirstPlay().Last(2).Prev(2).Order(O({1, 2, 3}))),
        StartCase("SameIdsWithOtherNamesReopenTheLastLevel", {{1, "Ares"}, {2}, {3}})
            .Stored(Rec().Last(2).Prev(1).Counter(2).Order({{1, "Alpha"}, {2}, {3}}).Completed({1, 2}))
            .Chooses(2, Rec().Last(2).Prev(1).Counter(2).Order({{1, "Alpha"}, {2}, {3}}).Completed({1, 2})),
        StartCase("AnUnchangedOrderKeepsTheQueuedLevel", O({1, 2, 3}))
            .Stored(Rec().Last(1).Prev(1).Queue({3}).Order(O({1, 2, 3})).Completed({1}))
            .Chooses(1, Rec().Last(1).Prev(1).Queue({3}).Order(O({1, 2, 3})).Completed({1})),
        StartCase("AnAppendedLevelIsQueuedBehindTheResumedOne", O({1, 2, 3}))
            .Stored(Rec().Last(2).Prev(1).Counter(2).Order(O({1, 2})).Completed({1, 2}))
            .Chooses(2, Rec().Last(2).Prev(1).Counter(2).Queue({3}).Order(O({1, 2, 3})).Completed({1, 2}))
            .Logs({kNotSame}),
        StartCase("ResumingInBackToStartModeQueuesNothing", O({1, 2, 3}))
            .Stored(Rec().Last(2).Prev(1).Counter(2).Queue({1}).Order(O({1, 2})).Completed({2}))
            .BackToStart()
            .Chooses(2, Rec().Last(2).Prev(1).Counter(2).Order(O({1, 2, 3})).Completed({2}))
            .Logs({kNotSame}),
        StartCase("ALevelInsertedBeforeTheLastIsQueued", O({1, 4, 2}))
            .Stored(Rec().Last(2).Prev(1).Counter(2).Order(O({1, 2})).Completed({1, 2}))
            .Chooses(2, Rec().Last(2).Prev(1).Counter(2).Queue({4}).Order(O({1, 4, 2})).Completed({1, 2}))
            .Logs({kNotSame}),
        StartCase("BackToStartTakesTheLevelByCounter", O({3, 1, 2}))
            .Stored(Rec().Last(2).Prev(1).Counter(2).Order(O({1, 2, 3})).Completed({1, 2}))
            .BackToStart()
            .Chooses(1, Rec().Last(1).Prev(1).Counter(2).Order(O({3, 1, 2})).Completed({1, 2}))
            .Logs({kNotSame}),
        StartCase("BackToStartCounterWrapsPastTheEnd", O({1, 2, 3}))
            .Stored(Rec().Last(1).Prev(3).Counter(5).Order(O({3, 2, 1})).Completed({1, 2, 3}))
            .BackToStart()
            .Chooses(2, Rec().Last(2).Prev(3).Counter(5).Order(O({1, 2, 3})).Completed({1, 2, 3}))
            .Logs({kNotSame}),
        StartCase("BackToStartCounterSkipsExcludedAndWraps", O({1, 2, 3}))
            .Stored(Rec().Last(1).Prev(3).Counter(5).Order(O({3, 2, 1})).Completed({1, 2, 3}))
            .BackToStart()
            .Excluded({2, 3})
            .Chooses(1, Rec().Last(1).Prev(3).Counter(5).Order(O({1, 2, 3})).Completed({1, 2, 3}))
            .Logs({kNotSame}),
        StartCase("ARemovedLastLevelGivesWayToTheFirstUnplayed", O({1, 3}))
            .Stored(Rec().Last(2).Prev(1).Counter(2).Order(O({1, 2, 3})).Completed({1, 2}))
            .Chooses(3, Rec().Last(3).Prev(1).Counter(2).Queue({3}).Order(O({1, 3})).Completed({1, 2}))
            .Logs({kNotSame}),
        StartCase("ARemovedLastLevelWithAllPlayedStartsRandomMode", O({1, 3}))
            .Stored(Rec().Last(2).Prev(1).Counter(3).Order(O({1, 2, 3})).Completed({1, 2, 3}))
            .Answers({1})
            .Chooses(3, Rec().Last(3).Prev(1).Random(3).Counter(3).Order(O({1, 3})).Completed({1, 2, 3}))
            .Draws({"Range(0,2)"})
            .Logs({kNotSame}),
        StartCase("RandomModePlaysANewLevelFirst", O({2, 1, 3, 4}))
            .Stored(Rec().Last(2).Prev(1).Random(2).Counter(4).Order(O({1, 2, 3})).Completed({1, 2, 3}))
            .Chooses(4,
                     Rec().Last(4).Prev(1).Random(4).Counter(4).Queue({4}).Order(O({2, 1, 3, 4})).Completed({1, 2, 3}))
            .Logs({kNotSame}),
        StartCase("RandomModeKeepsItsLevelWhileItIsInTheOrder", O({3, 1, 2}))
            .Stored(Rec().Last(2).Prev(1).Random(2).Counter(4).Order(O({1, 2, 3})).Completed({1, 2, 3}))
            .Chooses(2, Rec().Last(2).Prev(1).Random(2).Counter(4).Order(O({3, 1, 2})).Completed({1, 2, 3}))
            .Logs({kNotSame}),
        StartCase("RandomModeDrawsFromTheOrderWhenItsLevelIsGone", O({3, 1}))
            .Stored(Rec().Last(2).Prev(1).Random(2).Counter(4).Order(O({1, 2, 3})).Completed({1, 2, 3}))
            .Answers({0})
            .Chooses(3, Rec().Last(3).Prev(1).Random(3).Counter(4).Order(O({3, 1})).Completed({1, 2, 3}))
            .Draws({"Range(0,2)"})
            .Logs({kNotSame}),
        StartCase("RandomModeDrawSkipsExcludedLevels", O({3, 1, 4}))
            .Stored(Rec().Last(2).Prev(1).Random(2).Counter(4).Order(O({1, 2, 3})).Completed({1, 2, 3, 4}))
            .Excluded({3})
            .Answers({1})
            .Chooses(4, Rec().Last(4).Prev(1).Random(4).Counter(4).Order(O({3, 1, 4})).Completed({1, 2, 3, 4}))
            .Draws({"Range(0,2)"})
            .Logs({kNotSame}),
        StartCase("RandomBackToStartCountsOverTheSavedOrder", O({3, 1, 2, 4}))
            .Stored(Rec().Last(2).Prev(1).Random(2).Counter(5).Order(O({1, 2, 3})).Completed({1, 2, 3}))
            .BackToStart()
            .Chooses(1, Rec().Last(1).Prev(1).Random(1).Counter(5).Order(O({3, 1, 2, 4})).Completed({1, 2, 3}))
            .Logs({kNotSame}),
        StartCase("RandomBackToStartSkipsExcluded", O({3, 1, 2, 4}))
            .Stored(Rec().Last(2).Prev(1).Random(2).Counter(5).Order(O({1, 2, 3})).Completed({1, 2, 3}))
            .BackToStart()
            .Excluded({1})
            .Chooses(2, Rec().Last(2).Prev(1).Random(2).Counter(5).Order(O({3, 1, 2, 4})).Completed({1, 2, 3}))
            .Logs({kNotSame}),
        StartCase("RandomBackToStartOnAShorterOrderCountsOverIt", O({2, 1}))
            .Stored(Rec().Last(3).Prev(1).Random(3).Counter(5).Order(O({1, 2, 3})).Completed({1, 2, 3}))
            .BackToStart()
            .Chooses(2, Rec().Last(2).Prev(1).Random(2).Counter(5).Order(O({2, 1})).Completed({1, 2, 3}))
            .Logs({kNotSame}),
    };
}

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartDecision : public Brindle::testing::LevelTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartDecision, OpensTheChosenLevelAndStoresTheRecord) {
    const StartCase& c = GetParam();
    // Stored before the manager is made, as an earlier session would have left it.
    if (c.stored) StoreLevelRecord(*c.stored);
    engine::testing::ScriptedRandom random;
    random.QueueInts(c.randomAnswers);
    std::vector<int> ids;
    for (const LevelOrderIndex& e : c.order) ids.push_back(e.LevelID);
    LevelManagerBase* m = MakeLevelManager(ids, [&c](LevelManagerBase& lm) {
        // Replaces the order built from the ids, which could not carry the names.
        lm.levelOrder = c.order;
        lm.returnToStartWhenGameFinished = c.backToStart;
        lm.excludedLevelIDsAfterGameFinished = c.excluded;
        if (c.startLevel) lm.SetStartWithStartLevel(true, *c.startLevel);
    });
    log.Clear();

    m->CheckLevelChangesAndChangeLevel(c.open);

    EXPECT_EQ(m->CurrentLevelID(), c.current);
    // The choice and the opening are checked apart: without opening, the manager still has a
    // current level but none is open.
    EXPECT_EQ(OpenLevelIds(), c.opens ? std::vector<int>{c.current} : std::vector<int>{});
    // Memory and storage must agree; a choice that was not saved would be lost at the next start.
    EXPECT_EQ(m->GetLevelManagerSaveData(), c.after);
    EXPECT_EQ(StoredLevelRecord(), c.after) << "the record is saved at the end of the decision";
    EXPECT_EQ(random.draws(), c.draws);
    EXPECT_EQ(log.Messages(LogLevel::Info), c.infoLog);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartDecision, ::testing::ValuesIn(StartCases()),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// ---- the next level ----

// A stored record whose order is the manager's (so the start reopens its lastLevelID) and the
// flags; the level chosen next and the record after.
struct NextCase {
    std::string name;
    R stored;
    bool backToStart = false;
    std::vector<int> excluded;
    std::vector<int> randomAnswers;
    int next = 0;
    // In these cases the counter goes up by one and the finished level becomes the previous one,
    // whatever rule picked the next.
    R after;
    std::vector<std::string> draws;

    NextCase(std::string n, R s) : name(std::move(n)), stored(std::move(s)) {}
    NextCase& BackToStart() {
        backToStart = true;
        return *this;
    }
    NextCase& Excluded(std::vector<int> ids) {
        excluded = std::move(ids);
        return *this;
    }
    NextCase& Answers(std::vector<int> a) {
        randomAnswers = std::move(a);
        return *this;
    }
    NextCase& Next(int id, R record) {
        next = id;
        after = std::move(record);
        return *this;
    }
    NextCase& Draws(std::vector<std::string> d) {
        draws = std::move(d);
        return *this;
    }
};

// In ordered mode the queue comes first: with 1 finished and 1 and 3 queued, 1 leaves the queue
// and 3 is chosen but stays in it while it is being played. Otherwise the next uncompleted entry
// is taken. When none is left, the mode turns random and the draw avoids both the finished level
// and the one before it, so finishing 3 after 2 leaves only 1, hence Range(0,1).
std::vector<NextCase> NextCases() {
    // Back-to-start takes the following entry without a draw, completed or not, steps over
    // excluded ones and wraps to the first after the last. Random mode also serves the queue
    // first, then avoids just the current level: after 2, the candidates are 1 and 3, and answer 1
    // gives 3. The completed list grows at its end, so finishing 1 after 2 and 3 gives 2, 3, 1.
    const auto o = O({1, 2, 3});
    return {
        NextCase("OrderedQueueGoesFirstAndTheFinishedLevelLeavesIt", Rec().Last(1).Queue({1, 3}).Order(o))
            .Next(3, Rec().Last(3).Prev(1).Counter(2).Queue({3}).Order(o).Completed({1})),
        NextCase("OrderedTakesTheNextEntry", Rec().Last(1).Order(o))
            .Next(2, Rec().Last(2).Prev(1).Counter(2).Order(o).Completed({1})),
        NextCase("OrderedSkipsCompletedEntries", Rec().Last(1).Order(o).Completed({1, 2}))
            .Next(3, Rec().Last(3).Prev(1).Counter(2).Order(o).Completed({1, 2})),
        NextCase("OrderedLastEntryDrawsNeitherItNorThePreviousAndTurnsRandom",
                 Rec().Last(3).Prev(2).Counter(3).Order(o).Completed({1, 2, 3}))
            .Next(1, Rec().Last(1).Prev(3).Random(1).Counter(4).Order(o).Completed({1, 2, 3}))
            .Draws({"Range(0,1)"}),
        NextCase("OrderedWithEveryLaterEntryCompletedTurnsRandom",
                 Rec().Last(1).Prev(3).Counter(2).Order(o).Completed({2, 3}))
            .Next(2, Rec().Last(2).Prev(1).Random(2).Counter(3).Order(o).Completed({2, 3, 1}))
            .Draws({"Range(0,1)"}),
        NextCase("BackToStartLastEntryGoesToTheFirst", Rec().Last(3).Prev(2).Counter(3).Order(o).Completed({1, 2, 3}))
            .BackToStart()
            .Next(1, Rec().Last(1).Prev(3).Random(1).Counter(4).Order(o).Completed({1, 2, 3})),
        NextCase("BackToStartLastEntrySkipsExcluded", Rec().Last(3).Prev(2).Counter(3).Order(o).Completed({1, 2, 3}))
            .BackToStart()
            .Excluded({1})
            .Next(2, Rec().Last(2).Prev(3).Random(2).Counter(4).Order(o).Completed({1, 2, 3})),
        NextCase("BackToStartTakesTheNextEntryEvenWhenCompleted", Rec().Last(1).Order(o).Completed({1, 2}))
            .BackToStart()
            .Next(2, Rec().Last(2).Prev(1).Counter(2).Order(o).Completed({1, 2})),
        NextCase("RandomQueueGoesFirst",
                 Rec().Last(2).Prev(1).Random(2).Counter(3).Queue({3}).Order(o).Completed({1, 2}))
            .Next(3, Rec().Last(3).Prev(2).Random(3).Counter(4).Queue({3}).Order(o).Completed({1, 2})),
        NextCase("RandomDrawsAnotherThanTheCurrent",
                 Rec().Last(2).Prev(1).Random(2).Counter(3).Order(o).Completed({1, 2, 3}))
            .Answers({1})
            .Next(3, Rec().Last(3).Prev(2).Random(3).Counter(4).Order(o).Completed({1, 2, 3}))
            .Draws({"Range(0,2)"}),
        NextCase("RandomBackToStartTakesTheEntryAfter",
                 Rec().Last(1).Prev(3).Random(1).Counter(4).Order(o).Completed({1, 2, 3}))
            .BackToStart()
            .Next(2, Rec().Last(2).Prev(1).Random(2).Counter(5).Order(o).Completed({1, 2, 3})),
        NextCase("RandomBackToStartSkipsExcluded",
                 Rec().Last(1).Prev(3).Random(1).Counter(4).Order(o).Completed({1, 2, 3}))
            .BackToStart()
            .Excluded({2})
            .Next(3, Rec().Last(3).Prev(1).Random(3).Counter(5).Order(o).Completed({1, 2, 3})),
        NextCase("RandomBackToStartLastEntryWraps",
                 Rec().Last(3).Prev(2).Random(3).Counter(6).Order(o).Completed({1, 2, 3}))
            .BackToStart()
            .Next(1, Rec().Last(1).Prev(3).Random(1).Counter(7).Order(o).Completed({1, 2, 3})),
    };
}

void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class NextLevel : public Brindle::testing::LevelTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, ChoosesSavesAndOpensTheNextLevel) {
    const NextCase& c = GetParam();
    StoreLevelRecord(c.stored);
    engine::testing::ScriptedRandom random;
    random.QueueInts(c.randomAnswers);
    LevelManagerBase* m = MakeLevelManager({1, 2, 3}, [&c](LevelManagerBase& lm) {
        lm.returnToStartWhenGameFinished = c.backToStart;
        lm.excludedLevelIDsAfterGameFinished = c.excluded;
    });
    m->CheckLevelChangesAndChangeLevel(true);
    // Without this the later checks would judge a step from the wrong level, so the test stops
    // here if it fails.
    ASSERT_EQ(m->CurrentLevelID(), c.stored.lastLevelID);

    m->ChangeToNextLevel(true);

    // Choice, record and storage are checked before time moves on: they must be settled in the
    // call itself, not when the level appears.
    EXPECT_EQ(m->CurrentLevelID(), c.next);
    EXPECT_EQ(m->GetLevelManagerSaveData(), c.after);
    EXPECT_EQ(StoredLevelRecord(), c.after);
    EXPECT_EQ(random.draws(), c.draws);
    // Gives the opening time to finish; then the old level must be gone and the new one open
    // alone.
    RunSeconds(1.1f);
    EXPECT_EQ(OpenLevelIds(), std::vector<int>{c.next});
}

INSTANTIATE_TEST_SUITE_P(Cases, NextLevel, ::testing::ValuesIn(NextCases()),
                         [](const ::testing::TestParamInfo<NextCase>& info) { return info.param.name; });

class LevelChoice : public Brindle::testing::LevelTest {};

TEST_F(LevelChoice, RandomModeStaysOnAcrossARestart) {
    // Last entry of a finished order, still without Random, so the first step below is what turns
    // random mode on.
    StoreLevelRecord(Rec().Last(3).Prev(2).Counter(3).Order(O({1, 2, 3})).Completed({1, 2, 3}));
    engine::testing::ScriptedRandom random;
    // One answer for each of the two managers' draws: index 0 of the lone candidate 1, then index
    // 1 of 2 and 3.
    random.QueueInts({0, 1});
    LevelManagerBase* first = MakeLevelManager({1, 2, 3});
    first->CheckLevelChangesAndChangeLevel(true);
    first->ChangeToNextLevel(false);
    ASSERT_EQ(first->CurrentLevelID(), 1);
    // Acts as quitting the game: the manager goes, and the stored record is what the second one
    // starts from.
    engine::Destroy(first->gameObject());
    Step();

    LevelManagerBase* second = MakeLevelManager({1, 2, 3});
    second->CheckLevelChangesAndChangeLevel(true);
    EXPECT_EQ(second->CurrentLevelID(), 1) << "the drawn level reopens";
    EXPECT_EQ(second->GetLastRandomLevelID(), 1);
    second->ChangeToNextLevel(false);
    // Random mode: avoids the current level only, so 2 and 3 are the candidates.
    EXPECT_EQ(random.draws(), (std::vector<std::string>{"Range(0,1)", "Range(0,2)"}));
    EXPECT_EQ(second->CurrentLevelID(), 3);
    EXPECT_EQ(second->GetLastRandomLevelID(), 3);
}

TEST_F(LevelChoice, AQueuedLevelSurvivesARestartAndIsPlayedNext) {
    // A new level came in before the one being played; the player quits before finishing it.
    StoreLevelRecord(Rec().Last(2).Prev(1).Counter(2).Order(O({1, 2, 3})).Completed({1, 2}));
    // The inserted 4 is missing from the stored order, so it is queued while 2 stays the current
    // level.
    MakeLevelManager({1, 4, 2, 3})->CheckLevelChangesAndChangeLevel(false);
    ASSERT_EQ(LevelManagerBase::Instance()->GetNewOrOrderChangedLevels(), std::vector<int>{4});
    engine::Destroy(LevelManagerBase::Instance()->gameObject());
    Step();

    // The order now matches the stored one, so 4 has to come from the queue in the record.
    LevelManagerBase* m = MakeLevelManager({1, 4, 2, 3});
    m->CheckLevelChangesAndChangeLevel(false);
    ASSERT_EQ(m->CurrentLevelID(), 2);
    m->ChangeToNextLevel(false);
    EXPECT_EQ(m->CurrentLevelID(), 4) << "the queued level comes before the next in the order";
}

// ---- jumps ----

struct JumpCase {
    const char* name;
    R stored;
    int target;
    // The target becomes the last level and the old last one the previous; a target not yet
    // completed is added to the completed list at once.
    R after;
};

TEST_F(LevelChoice, ChangeToLevelRecordsTheTargetAndLeavesCounterAndQueue) {
    // In the second case Random stays 3 although 2 is played, so a jump does not pass for a random
    // draw.
    const std::vector<JumpCase> cases = {
        {"NeverPlayed", Rec().Last(1).Counter(2).Queue({2}).Order(O({1, 2, 3})).Completed({1}), 3,
         Rec().Last(3).Prev(1).Counter(2).Queue({2}).Order(O({1, 2, 3})).Completed({1, 3})},
        {"PlayedBefore", Rec().Last(3).Prev(2).Random(3).Counter(4).Order(O({1, 2, 3})).Completed({1, 2, 3}), 2,
         Rec().Last(2).Prev(3).Random(3).Counter(4).Order(O({1, 2, 3})).Completed({1, 2, 3})},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the stored record and the old manager are cleared, so a case starts from its own
        // record; the null test covers a pass with no manager yet.
        engine::Preferences::DeleteAll();
        if (LevelManagerBase* old = LevelManagerBase::Instance()) engine::Destroy(old->gameObject());
        StoreLevelRecord(c.stored);
        LevelManagerBase* m = MakeLevelManager({1, 2, 3});
        m->CheckLevelChangesAndChangeLevel(true);
        m->ChangeToLevel(c.target);
        EXPECT_EQ(m->CurrentLevelID(), c.target);
        EXPECT_EQ(m->GetLevelManagerSaveData(), c.after);
        EXPECT_EQ(StoredLevelRecord(), c.after);
        RunSeconds(1.1f);
        EXPECT_EQ(OpenLevelIds(), std::vector<int>{c.target});
        // Leaves no open level behind for the next case's OpenLevelIds check.
        engine::Destroy(m->CurrentLevel()->gameObject());
    }
}

TEST_F(LevelChoice, AnEmptyOrderIsAnErrorNotACrash) {
    LevelManagerBase* m = MakeLevelManager({});
    log.Clear();
    m->CheckLevelChangesAndChangeLevel(true);
    m->ChangeToNextLevel(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(OpenLevelIds().empty());
    EXPECT_TRUE(m->IsFirstPlay()) << "nothing was chosen";
}

}  // namespace
