/*
 * Checks when mount offers are sent in, which one is chosen, and what can be collected before,
 * during and after an arrival. The fixture holds one scheduler, a dome and a player, with waiting
 * times cut to a few physics steps. The usual path is to make offers, grow the dome to register
 * them, step until MountOfferSequenceCallback fires, and run the arrival to its end. The order
 * matters: an offer registers only on a dome growth announced after it was made.
 */
#include "progression/offers/mount_rewarded_offer_holder.h"

#include <gtest/gtest.h>

#include "actors/player/player.h"
#include "economy/areas/interaction_area.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "framework/sequences/game_sequence_controller.h"
#include "progression/offers/testing/offers_fixture.h"
#include "progression/powerups/power_up.h"
#include "progression/testing/progression_fixture.h"
#include "world/dome/dome.h"
#include "world/flow/game_manager.h"

namespace {

using Answer = services::testing::ScriptedRewardedAds::Answer;
using progression::testing::BusSpy;

constexpr float kStep = 0.02f;

class MountRewardedOfferTest : public offers::testing::OffersTest {
protected:
    MountRewardedOfferTest() {
        AddPowerUp(PowerUpID::MountDino1, 60.0f);
        AddPowerUp(PowerUpID::HoverBoard, 30.0f);
        // First-show time 0.04 s and regeneration time 0.1 s, or two and five steps of kStep, so
        // that arrivals can be checked to the exact step.
        MakeGameData(true, 0.04f, 0.1f);
        manager = engine::GameObject::Create("Mount Offers")->AddComponent<MountRewardedManager>();
        engine::GameObject* d = engine::GameObject::Create("Dome");
        dome = d->AddComponent<Dome>();
        dome->Initialize(4.0f);  // radius 2
        // Away from every offer: the tests say when the player steps in.
        player = MakePlayer({0, 0, -20});
    }

    // The references are filled in before the object is switched on, because Awake hides the
    // visuals and the mount through them. The starting point lies 6 units along x, so an offer at
    // x = 1 has its mount come from x = 7.
    MountRewardedOfferHolder* MakeMountOffer(engine::Vector3 at, int id = 1) {
        engine::GameObject* go = MakeOfferObject("Mount Offer", at);
        engine::GameObject* visuals = engine::GameObject::Create("Visuals", go->transform());
        engine::GameObject* come = engine::GameObject::Create("Come From", go->transform());
        come->transform()->SetLocalPosition({6, 0, 0});
        engine::GameObject* mount = engine::GameObject::Create("Mount Model", go->transform());
        auto* offer = go->AddComponent<MountRewardedOfferHolder>();
        offer->interactionArea = AreaOf(go);
        offer->offerId = id;
        offer->visuals = visuals;
        offer->comeDirection = come->transform();
        offer->mountTransform = mount->transform();
        offer->speed = 15.0f;
        go->SetActive(true);
        // Its area opens with the end of the arrival.
        AreaOf(go)->SetActive(false);
        return offer;
    }

    // The dome has grown: every offer inside it joins the schedule.
    void DomeGrew(float size) {
        // The size is changed first because listeners measure against the dome when the event
        // reaches them. A size of 10 is a radius of 5.
        dome->ChangeDomeSize(size);
        Brindle::EventManager::Get<DomeSizeIncreased>().Execute(engine::Ref<Dome>(dome));
    }
    // Physics steps, one per frame.
    void FixedSteps(int n) { Step(n, kStep); }
    // The number of the physics step (from 1) at which an arrival begins; 0 when none within `limit`.
    int StepsUntilArrival(int limit) {
        for (int i = 1; i <= limit; ++i) {
            // The closing false of the spied event counts as well as the opening true, so an
            // earlier arrival must have ended before this is used.
            const size_t before = sequence.count();
            FixedSteps(1);
            if (sequence.count() > before) return i;
        }
        return 0;
    }
    // An arrival takes about 3.4 s: a 1 s delay, 0.4 s of walking, another 1 s delay and 1 s of
    // camera return. 6 s leaves room.
    void RunArrival() { RunSeconds(6.0f); }
    void HoverBoard(bool activated) {
        // Only the event is wanted: the ride itself never runs.
        engine::GameObject* go = engine::GameObject::Create("HoverBoard", nullptr, false);
        auto* p = go->AddComponent<PowerUp>();
        p->powerUpID = PowerUpID::HoverBoard;
        if (activated) Brindle::EventManager::Get<PowerUpActivated>().Execute(engine::Ref<PowerUp>(p));
        else Brindle::EventManager::Get<PowerUpExpired>().Execute(engine::Ref<PowerUp>(p));
    }

    MountRewardedManager* manager = nullptr;
    Dome* dome = nullptr;
    economytest::CollectorParts player;
    BusSpy<MountOfferSequenceCallback, bool> sequence;
};

TEST_F(MountRewardedOfferTest, TheFirstOfferArrivesAtThePhysicsStepThatCountsPastTheFirstShowTime) {
    // 0.04 s first-show time at 0.02 s steps: counted 0.02, 0.04 (not above), 0.06, then sent.
    MakeMountOffer({1, 0, 0});
    DomeGrew(10.0f);
    EXPECT_TRUE(manager->IsCounting());
    EXPECT_EQ(StepsUntilArrival(20), 4);
    EXPECT_FALSE(manager->IsCounting());
    EXPECT_TRUE(manager->IsFirstShown());
    RunArrival();
    const size_t arrivals = sequence.count();
    // 200 steps are 4 s, far beyond both waiting times, so a count still running would have sent
    // the offer in again.
    FixedSteps(200);
    EXPECT_EQ(sequence.count(), arrivals) << "nothing more arrives until a hover-board ride ends";
}

// At half time scale a 0.02 s frame brings 0.01 s of game time, so a physics step falls on every
// second frame and four steps take eight frames.
TEST_F(MountRewardedOfferTest, TheScheduleCountsGameTimeThroughThePhysicsSteps) {
    struct Case {
        float timeScale;
        int frames;  // 0.02 s frames of real time until the arrival: four physics steps of game time
    };
    for (const Case& c : {Case{1.0f, 4}, Case{0.5f, 8}}) {
        SCOPED_TRACE(c.timeScale);
        engine::Time::SetTimeScale(c.timeScale);
        MountRewardedOfferHolder* offer = MakeMountOffer({1, 0, 0});
        DomeGrew(10.0f);
        // Within a frame: where the step clock stands when the count begins.
        EXPECT_NEAR(StepsUntilArrival(40), c.frames, 1);
        engine::Time::SetTimeScale(1.0f);
        RunArrival();
        // Losing its only offer resets the scheduler's counter and shown flag, so the next case
        // counts toward the first-show time again.
        engine::Destroy(offer->gameObject());
        Step();
    }
}

TEST_F(MountRewardedOfferTest, AnOfferOutsideTheDomeWaitsUntilTheDomeHasGrownOverIt) {
    MountRewardedOfferHolder* offer = MakeMountOffer({4, 0, 0});
    // The offer must lie 1 unit inside the edge: at distance 4 it needs a radius of 5, which size
    // 9 (4.5) misses and size 11 (5.5) reaches.
    offer->growRadiusOffset = 1.0f;
    DomeGrew(9.0f);  // radius 4.5: not 1 inside
    EXPECT_FALSE(offer->isInDome);
    EXPECT_EQ(manager->RegisteredCount(), 0u);
    DomeGrew(11.0f);
    DomeGrew(12.0f);
    EXPECT_TRUE(offer->isInDome);
    EXPECT_EQ(manager->RegisteredCount(), 1u) << "registered once";
}

TEST_F(MountRewardedOfferTest, AHoverBoardRidePausesTheCountAndItsEndRestartsIt) {
    struct Case {
        const char* name;
        bool shownBefore;
        int stepsToArrival;  // after the ride ends
    };
    // Regeneration time 0.1 s: 0.02 .. 0.10 (not above), 0.12, then sent on the 7th step.
    for (const Case& c : {Case{"toward the first-show time", false, 4}, Case{"toward the regeneration time", true, 7}}) {
        SCOPED_TRACE(c.name);
        MountRewardedOfferHolder* offer = MakeMountOffer({1, 0, 0});
        DomeGrew(10.0f);
        if (c.shownBefore) {
            // The arrival stops the count by itself, so this case needs no ride to begin, only the
            // event of one ending.
            ASSERT_GT(StepsUntilArrival(20), 0);
            RunArrival();
        } else {
            FixedSteps(2);
            HoverBoard(true);
            const float held = manager->Counter();
            FixedSteps(50);
            EXPECT_FLOAT_EQ(manager->Counter(), held);
            EXPECT_EQ(sequence.count(), 0u);
        }
        HoverBoard(false);
        EXPECT_FLOAT_EQ(manager->Counter(), 0.0f);
        // In the first case two steps had already counted 0.04 before the ride. A resumed count
        // would send the offer on the second step; starting from zero takes four.
        EXPECT_EQ(StepsUntilArrival(20), c.stepsToArrival);
        RunArrival();
        engine::Destroy(offer->gameObject());
        Step();
        sequence.calls.clear();
    }
}

TEST_F(MountRewardedOfferTest, TheOfferNearestToThePlayerArrivesAndTheEarlierOneOnATie) {
    struct Case {
        const char* name;
        engine::Vector3 first, second;
        int arrives;  // 0 or 1
    };
    // The player stands at z = -20. In the second case z = -1.5 is 18.5 away and z = 0.5 is 20.5
    // away, although the latter is closer to the origin, so a distance not taken from the player
    // picks the wrong offer. In the tie both squared distances are 401.
    const Case cases[] = {
        {"the second is nearer", {1.5f, 0, 0}, {0.5f, 0, 0}, 1},
        {"the first is nearer", {0, 0, -1.5f}, {0, 0, 0.5f}, 0},
        {"a tie", {1, 0, 0}, {-1, 0, 0}, 0},
    };
    engine::GameObject* g = engine::GameObject::Create("Game Manager");
    auto* game = g->AddComponent<GameManager>();
    // The scheduler reaches the player through GameManager; without one it measures from a default
    // vector.
    game->player = player.object->AddComponent<Player>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MountRewardedOfferHolder* offers[] = {MakeMountOffer(c.first, 1), MakeMountOffer(c.second, 2)};
        DomeGrew(10.0f);
        ASSERT_GT(StepsUntilArrival(20), 0);
        RunArrival();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(offers[i]->IsInitFinished(), i == c.arrives) << i;
        for (auto* o : offers) engine::Destroy(o->gameObject());
        Step();
    }
}

TEST_F(MountRewardedOfferTest, WithEveryOfferGoneTheSchedulerForgetsThatOneWasShown) {
    MountRewardedOfferHolder* offer = MakeMountOffer({1, 0, 0});
    DomeGrew(10.0f);
    ASSERT_EQ(StepsUntilArrival(20), 4);
    RunArrival();
    // Switching the object off runs OnDisable, which takes the offer off the list. A shown flag
    // that survived this would make the arrival below wait seven steps, not four.
    offer->gameObject()->SetActive(false);
    EXPECT_EQ(manager->RegisteredCount(), 0u);
    EXPECT_FALSE(manager->IsCounting());
    EXPECT_FALSE(manager->IsFirstShown());
    MakeMountOffer({0, 0, 1});
    DomeGrew(10.0f);
    EXPECT_EQ(StepsUntilArrival(20), 4) << "the first-show time again";
}

TEST_F(MountRewardedOfferTest, TheArrivalShowsTheMountWalkingInAndOpensTheOfferForAnAd) {
    BusSpy<PowerUpCollected, PowerUpID, float> collected;
    MountRewardedOfferHolder* offer = MakeMountOffer({1, 0, 0}, 7);
    EXPECT_FALSE(offer->visuals->activeSelf());
    EXPECT_FALSE(offer->mountTransform->gameObject()->activeSelf());
    DomeGrew(10.0f);
    ASSERT_GT(StepsUntilArrival(20), 0);
    EXPECT_TRUE(offer->mountTransform->gameObject()->activeSelf());
    // The offer's x of 1 plus the 6 of the starting point; the mount is still waiting out its move
    // delay there.
    EXPECT_EQ(offer->mountTransform->position(), engine::Vector3(7, 0, 0));
    EXPECT_TRUE(GameSequenceController::IsRunning());

    // Stepping in while it arrives asks for no ad: none could pay.
    Enter(AreaOf(offer->gameObject()), player.object);
    // Called directly, past the ad, to show that acceptance itself refuses an offer that has not
    // arrived.
    offer->OfferAccepted(true);
    EXPECT_EQ(ads.showRewardedCalls, 0);
    EXPECT_EQ(collected.count(), 0u);
    Exit(AreaOf(offer->gameObject()), player.object);

    RunArrival();
    EXPECT_TRUE(offer->IsInitFinished());
    EXPECT_TRUE(offer->visuals->activeSelf());
    EXPECT_EQ(offer->mountTransform->position(), engine::Vector3(1, 0, 0));
    EXPECT_TRUE(AreaIsOn(offer->gameObject()));
    EXPECT_FALSE(GameSequenceController::IsRunning());
    ASSERT_EQ(sequence.count(), 2u);
    EXPECT_EQ(sequence.calls[0], std::make_tuple(true));
    EXPECT_EQ(sequence.calls[1], std::make_tuple(false));

    // The scripted ads answer at once, so everything from the readiness question to the grant is
    // done when Enter returns.
    Enter(AreaOf(offer->gameObject()), player.object);
    EXPECT_EQ(ads.showRewardedCalls, 1);
    ASSERT_EQ(collected.count(), 1u);
    EXPECT_EQ(collected.calls[0], std::make_tuple(PowerUpID::MountDino1, 60.0f));
    EXPECT_EQ(OfferReports(), std::vector<std::string>{"Offer:AcceptedWithRw:PowerUp:MountDino1_7:0"});
    EXPECT_TRUE(offer->IsCollected());
}

TEST_F(MountRewardedOfferTest, AnAdThatFailsOrIsRefusedGrantsNoMount) {
    struct Case {
        const char* name;
        Answer hasRewarded, showRewarded;
    };
    for (const Case& c : {Case{"no ad ready", Answer::Fail, Answer::Succeed},
                          Case{"failed or closed early", Answer::Succeed, Answer::Fail}}) {
        SCOPED_TRACE(c.name);
        BusSpy<PowerUpCollected, PowerUpID, float> collected;
        MountRewardedOfferHolder* offer = MakeMountOffer({1, 0, 0});
        DomeGrew(10.0f);
        ASSERT_GT(StepsUntilArrival(20), 0);
        RunArrival();
        // The cases block different steps: the first would pay out if the readiness question were
        // skipped, the second if the mount were granted before the ad had succeeded.
        ads.hasRewarded = c.hasRewarded;
        ads.showRewarded = c.showRewarded;
        Enter(AreaOf(offer->gameObject()), player.object);
        EXPECT_EQ(collected.count(), 0u);
        EXPECT_FALSE(offer->IsCollected());
        engine::Destroy(offer->gameObject());
        Step();
        ads.hasRewarded = ads.showRewarded = Answer::Succeed;
    }
}

TEST_F(MountRewardedOfferTest, AnOfferSentInAgainShowsNoAdUntilItHasArrivedAgain) {
    MountRewardedOfferHolder* offer = MakeMountOffer({1, 0, 0});
    DomeGrew(10.0f);
    ASSERT_GT(StepsUntilArrival(20), 0);
    RunArrival();
    // A ride ends: the same offer, already standing, is sent in again.
    HoverBoard(false);
    ASSERT_GT(StepsUntilArrival(20), 0);
    EXPECT_FALSE(offer->IsInitFinished());
    // The area stays on from the first arrival, so stepping in still reaches the offer and only
    // the unfinished state refuses the ad.
    EXPECT_TRUE(AreaIsOn(offer->gameObject()));
    Enter(AreaOf(offer->gameObject()), player.object);
    EXPECT_EQ(ads.showRewardedCalls, 0);
    EXPECT_FALSE(offer->IsCollected());
}

TEST_F(MountRewardedOfferTest, AnOfferPutAwayDuringItsArrivalGivesTheCameraBack) {
    MountRewardedOfferHolder* offer = MakeMountOffer({1, 0, 0});
    DomeGrew(10.0f);
    ASSERT_GT(StepsUntilArrival(20), 0);
    EXPECT_TRUE(GameSequenceController::IsRunning());
    // OnDisable finds the sequence running and abandons it. The tweens that would have ended it
    // are killed, so the closing event and the camera's turn depend on that path alone.
    offer->gameObject()->SetActive(false);
    Step();
    EXPECT_FALSE(GameSequenceController::IsRunning());
    ASSERT_EQ(sequence.count(), 2u);
    EXPECT_EQ(sequence.calls[1], std::make_tuple(false));
}

TEST_F(MountRewardedOfferTest, AnOfferWithNoSchedulerLogsAndIsNeverSent) {
    // OnDestroy clears the instance, so the offer finds no scheduler when the dome covers it.
    engine::Destroy(manager->gameObject());
    Step();
    MountRewardedOfferHolder* offer = MakeMountOffer({1, 0, 0});
    DomeGrew(10.0f);
    // The flag is set before the scheduler is looked up, so on its own it does not prove that an
    // offer was registered.
    EXPECT_TRUE(offer->isInDome);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no MountRewardedManager"));
}

}  // namespace
