/*
 * Runs the attribution manager against a real save store, with fakes for the clock, the game state
 * and the vendors. Restart imitates a new run by destroying the store and the manager and building
 * both again, so what survives it must have come from storage. The day-one cases set the clock and
 * the first-enter time before Restart, because the check happens while the manager starts.
 */
#include "services/attribution/adjust_event_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/fake_clock.h"
#include "engine/storage/preferences.h"
#include "framework/save/save_manager.h"
#include "services/testing/fake_game_state.h"
#include "services/testing/fake_vendors.h"

namespace {

using engine::DateTime;
using engine::LogLevel;
using Brindle::SaveManager::SaveManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ret180Sec is listed twice on purpose: the lookup stops at the first match, so "second180" must
// not turn up among the tracked tokens.
const std::vector<AdjustEventIdTokenEntry> kTokens = {
    {AdjustEventId::Ret180Sec, "tok180"}, {AdjustEventId::Ret600Sec, "tok600"}, {AdjustEventId::Ret1800Sec, "tok1800"},
    {AdjustEventId::Ret3600Sec, "tok3600"}, {AdjustEventId::D1Ret, "tokD1"}, {AdjustEventId::Ret180Sec, "second180"}};

class AdjustEventManagerTest : public engine::testing::EngineTest {
protected:
    AdjustEventManagerTest() { StartStore(); }

    // The object is created inactive so that encryption is switched off before the store wakes.
    // The constructor calls this too, so a test that uses Start alone already has a store.
    void StartStore() {
        engine::GameObject* go = engine::GameObject::Create("Save", nullptr, false);
        go->AddComponent<SaveManager>()->useEncryption = false;
        go->SetActive(true);
        _store = go;
    }
    // A manager set up before it wakes, started on the next frame.
    AdjustEventManager* Start(std::vector<AdjustEventIdTokenEntry> tokens = kTokens) {
        engine::GameObject* go = engine::GameObject::Create("Adjust", nullptr, false);
        auto* m = go->AddComponent<AdjustEventManager>();
        m->adjustEventTokens = std::move(tokens);
        go->SetActive(true);
        // Start, and with it the day-one check, has run once this step is over, so tests can look
        // at the result straight away.
        Step();
        return m;
    }
    // As a new run of the game: every object goes, the store and the manager come back.
    AdjustEventManager* Restart(std::vector<AdjustEventIdTokenEntry> tokens = kTokens) {
        // On the first call _manager is still empty and only the store from the constructor is
        // destroyed.
        for (engine::GameObject* go : {_store.get(), _manager.get()})
            if (go) engine::Destroy(go);
        // The old objects must be gone before new ones wake. If the old manager still held the
        // live slot, the new one would destroy itself in Awake.
        Step();
        StartStore();
        AdjustEventManager* m = Start(std::move(tokens));
        // Only Restart remembers the manager. One made by calling Start directly is not destroyed
        // by a later Restart.
        _manager = m->gameObject();
        return m;
    }

    engine::testing::FakeClock clock{*DateTime::FromParts(2024, 1, 1, 15, 0)};  // a Monday
    services::testing::FakeGameState state;
    vendor::testing::FakeVendors vendors;

private:
    engine::Ref<engine::GameObject> _store;
    engine::Ref<engine::GameObject> _manager;
};

TEST_F(AdjustEventManagerTest, AnEventIsTrackedByItsFirstTokenRecordedSavedAndLogged) {
    AdjustEventManager* m = Restart();
    EXPECT_FALSE(m->IsAdjustEventSent(AdjustEventId::Ret180Sec));
    m->SendOneTimeAdjustEvent(AdjustEventId::Ret180Sec);
    EXPECT_THAT(vendors.attribution.trackedTokens, ElementsAre("tok180"));
    EXPECT_TRUE(m->IsAdjustEventSent(AdjustEventId::Ret180Sec));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "One Time Adjust Event Sent => Ret180Sec!"));

    // The manager is a new object here, so a positive answer can only come from the saved record.
    m = Restart();
    EXPECT_TRUE(m->IsAdjustEventSent(AdjustEventId::Ret180Sec));
    EXPECT_FALSE(m->IsAdjustEventSent(AdjustEventId::Ret600Sec));
}

TEST_F(AdjustEventManagerTest, AnIdWithoutATokenSendsNothingAndStaysUnrecorded) {
    AdjustEventManager* m = Restart({{AdjustEventId::Ret180Sec, "tok180"}});
    for (int call = 0; call < 2; ++call) m->SendOneTimeAdjustEvent(AdjustEventId::Ret600Sec);
    EXPECT_THAT(vendors.attribution.trackedTokens, IsEmpty());
    EXPECT_FALSE(m->IsAdjustEventSent(AdjustEventId::Ret600Sec));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "One Time Adjust Event Sent"));
    // This run has a token for Ret600Sec, yet the id is still unsent, so the earlier calls left
    // nothing in the store either.
    EXPECT_FALSE(Restart()->IsAdjustEventSent(AdjustEventId::Ret600Sec));
}

TEST_F(AdjustEventManagerTest, StoredIdsAreReadByTheirNumbers) {
    AdjustEventsSaveData stored;
    // 11 is Ret180Sec and 10 is Ret600Sec. Raw numbers are used so that renumbering the enum makes
    // this test fail, as it would misread records that players already have.
    stored.sentAdjustEvents = {static_cast<AdjustEventId>(11), static_cast<AdjustEventId>(10)};
    // The record has to be stored before Start, because the manager loads it once, in Awake.
    SaveManager::Instance()->SaveData(AdjustEventManager::kSaveId, stored);
    AdjustEventManager* m = Start();
    EXPECT_TRUE(m->IsAdjustEventSent(AdjustEventId::Ret180Sec));
    EXPECT_TRUE(m->IsAdjustEventSent(AdjustEventId::Ret600Sec));
    EXPECT_FALSE(m->IsAdjustEventSent(AdjustEventId::Ret1800Sec));
}

TEST_F(AdjustEventManagerTest, DayOneIsSentOnlyOnTheDayWholeDaysFromFirstEnterToMidnightAreOne) {
    struct Case {
        const char* name;
        std::optional<DateTime> firstEnter;
        DateTime today;
        bool sent;
    };
    const DateTime monday15 = *DateTime::FromParts(2024, 1, 1, 15, 0);
    // Tuesday 23:00 is 32 hours after the first enter, but the count runs to Tuesday's midnight,
    // only 9 hours after it, so nothing is sent. Wednesday 00:30 qualifies because its midnight is
    // 33 hours after. A first enter at exactly midnight qualifies the very next day, with 24
    // hours.
    const Case cases[] = {
        {"first enter unset", std::nullopt, *DateTime::FromParts(2024, 1, 3, 9, 0), false},
        {"first enter zero", DateTime(), *DateTime::FromParts(2024, 1, 3, 9, 0), false},
        {"the first day", monday15, *DateTime::FromParts(2024, 1, 1, 18, 0), false},
        {"Tuesday: 0 whole days", monday15, *DateTime::FromParts(2024, 1, 2, 23, 0), false},
        {"Wednesday: 1 whole day", monday15, *DateTime::FromParts(2024, 1, 3, 0, 30), true},
        {"Thursday: 2 whole days", monday15, *DateTime::FromParts(2024, 1, 4, 12, 0), false},
        {"first enter at midnight, next day", *DateTime::FromParts(2024, 1, 1), *DateTime::FromParts(2024, 1, 2, 8, 0), true},
        {"a clock set back", monday15, *DateTime::FromParts(2023, 12, 30, 8, 0), false},
    };
    for (const Case& c : cases) {
        // Stored data is wiped between cases. Otherwise day one, recorded by the Wednesday case,
        // would still count as sent in the Thursday case, which expects it unsent.
        engine::Preferences::DeleteAll();
        vendors.attribution.trackedTokens.clear();
        state.firstEnterTime = c.firstEnter;
        clock.Set(c.today);
        AdjustEventManager* m = Restart();
        EXPECT_EQ(m->IsAdjustEventSent(AdjustEventId::D1Ret), c.sent) << c.name;
        EXPECT_EQ(vendors.attribution.trackedTokens, c.sent ? std::vector<std::string>{"tokD1"} : std::vector<std::string>{})
            << c.name;
    }
}

TEST_F(AdjustEventManagerTest, TwoStartsOnTheQualifyingDaySendDayOneOnce) {
    state.firstEnterTime = *DateTime::FromParts(2024, 1, 1, 15, 0);
    clock.Set(*DateTime::FromParts(2024, 1, 3, 10, 0));
    Restart();
    // At 20:00 the count is still one whole day, since only today's midnight matters. The stored
    // record alone prevents a second send.
    clock.Set(*DateTime::FromParts(2024, 1, 3, 20, 0));
    Restart();
    EXPECT_THAT(vendors.attribution.trackedTokens, ElementsAre("tokD1"));
}

TEST_F(AdjustEventManagerTest, WhileSavingIsPausedASendCountsForThisRunOnly) {
    AdjustEventManager* m = Restart();
    // The send still adds the id to the manager's own record, but the store doesn't keep it, so
    // the next run starts without it.
    SaveManager::Instance()->SetCanSave(false);
    m->SendOneTimeAdjustEvent(AdjustEventId::Ret600Sec);
    EXPECT_TRUE(m->IsAdjustEventSent(AdjustEventId::Ret600Sec));
    EXPECT_FALSE(Restart()->IsAdjustEventSent(AdjustEventId::Ret600Sec));
}

TEST_F(AdjustEventManagerTest, ASecondManagerDestroysItselfAndTheStandBySendsNothing) {
    AdjustEventManager* first = Restart();
    // The reference turns null when its object is destroyed, which is how the test sees that the
    // second manager removed itself.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Second");
    second->AddComponent<AdjustEventManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AdjustEventManager::Instance(), first);
    // Destroying the live manager frees the slot in OnDestroy, so the next Instance() call falls
    // through to the stand-by.
    engine::Destroy(first->gameObject());
    Step();
    AdjustEventManager* standBy = AdjustEventManager::Instance();
    ASSERT_NE(standBy, nullptr);
    // The stand-by's token list is empty, so the send returns before it tracks or records
    // anything.
    standBy->SendOneTimeAdjustEvent(AdjustEventId::Ret180Sec);
    EXPECT_FALSE(standBy->IsAdjustEventSent(AdjustEventId::Ret180Sec));
    EXPECT_THAT(vendors.attribution.trackedTokens, IsEmpty());
}

}  // namespace
