// The play clock asks the attribution manager for each milestone the total play time has reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "framework/save/save_manager.h"
#include "services/attribution/adjust_event_manager.h"
#include "services/testing/fake_vendors.h"
#include "world/flow/game_manager.h"
#include "world/records/game_save_data_controller.h"
#include "world/testing/world_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises the play clock together with the attribution manager and a real store. _run holds the
// objects of the current run, so that StartRun can tear them down before it builds the next one.
class PlayTimeMilestones : public world::testing::WorldTest {
protected:
    // One run of the game: the store, the game record, the attribution manager and the play clock.
    void StartRun(float addPlaytime = 0.0f) {
        for (auto& go : _run)
            if (go) engine::Destroy(go.get());
        _run.clear();
        // The destroyed objects have to be gone first, or the new attribution manager could find
        // the old one in the live slot and destroy itself.
        Step();
        // The store comes before the attribution manager, which loads the sent ids just once, when
        // it wakes.
        _run.push_back(MakeSaveStore()->gameObject());
        GameSaveDataController* records = MakeGameRecords();
        // Time is added to what the record already holds, so totals build up over the runs of one
        // test.
        if (addPlaytime > 0) records->IncreaseTotalPlayTime(addPlaytime);
        _run.push_back(records->gameObject());
        engine::GameObject* go = engine::GameObject::Create("Adjust", nullptr, false);
        go->AddComponent<AdjustEventManager>()->adjustEventTokens = {
            {AdjustEventId::Ret180Sec, "t180"}, {AdjustEventId::Ret600Sec, "t600"},
            {AdjustEventId::Ret1800Sec, "t1800"}, {AdjustEventId::Ret3600Sec, "t3600"}};
        go->SetActive(true);
        _run.push_back(go);
        _run.push_back(MakeGameManager()->gameObject());
    }

    vendor::testing::FakeVendors vendors;

private:
    std::vector<engine::Ref<engine::GameObject>> _run;
};

TEST_F(PlayTimeMilestones, EachMilestoneIsTrackedOnceInItsOrderAcrossRestarts) {
    StartRun(650.0f);
    // 650 + 61 = 711 seconds, past the 180 and 600 second milestones but short of 1800.
    RunSeconds(61.0f);
    EXPECT_THAT(vendors.attribution.trackedTokens, ElementsAre("t180", "t600"));

    StartRun();  // the record kept 650 s and the sent milestones
    RunSeconds(61.0f);
    EXPECT_THAT(vendors.attribution.trackedTokens, ElementsAre("t180", "t600"));

    // At least 650 + 3000 = 3650 seconds, so the last two milestones are both passed within one
    // run and must come in rising order.
    StartRun(3000.0f);
    RunSeconds(61.0f);
    EXPECT_THAT(vendors.attribution.trackedTokens, ElementsAre("t180", "t600", "t1800", "t3600"));
    // With all four already sent, more play time must add no further token.
    RunSeconds(61.0f);
    EXPECT_EQ(vendors.attribution.trackedTokens.size(), 4u);
}

TEST_F(PlayTimeMilestones, NothingIsTrackedBeforeTheFirstThreshold) {
    StartRun(100.0f);
    // 100 + 61 = 161 seconds, still below 180.
    RunSeconds(61.0f);
    EXPECT_THAT(vendors.attribution.trackedTokens, IsEmpty());
}

}  // namespace
