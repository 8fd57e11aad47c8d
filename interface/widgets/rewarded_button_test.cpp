/*
 * Tests the rewarded button against a scripted ad layer. The fixture puts its own handler in the
 * Tessera readiness slot, which counts the questions and replies at once, later, with a refusal or
 * not at all, as the answer field says. Tests change that field and the network state, move time
 * on with RunSeconds, and compare the result through Look. The last test builds its own offer
 * buttons and checks only the texts they write.
 */
#include "interface/widgets/rewarded_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/pointer_script.h"
#include "services/tessera/tessera.h"

namespace {

using engine::testing::UiBuilder;

// How the ad layer answers a readiness question.
enum class Answer { ReadyNow, ReadyLater, NotReady, Never };

// Each test starts online with an enabled button in its ready look, no questions counted and no
// clicks recorded.
class RewardedButtonTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        engine::Platform::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        Tessera::ActionMediationHasRewarded = [this](Tessera::OnSuccess ready, Tessera::OnFail notReady) {
            ++asked;
            switch (answer) {
                case Answer::ReadyNow: ready(); break;
                case Answer::NotReady: notReady("no fill"); break;
                // Holds the reply so that the test can give it at a moment of its choosing.
                case Answer::ReadyLater: pendingReady = ready; break;
                case Answer::Never: break;
            }
        };
        engine::Canvas* canvas = UiBuilder::MakeOverlayCanvas();
        engine::Button* b = UiBuilder::MakeButton(canvas->transform(), "Watch Ad", {0, 0}, {400, 150});
        // Inactive while the fields are filled in, so that OnEnable finds button set and attaches
        // the click handler.
        b->gameObject()->SetActive(false);
        label = UiBuilder::MakeImage(b->transform(), "Label", {0, 0}, {200, 50});
        loading = UiBuilder::MakeImage(b->transform(), "Loading", {-100, 0}, {50, 50});
        adIcon = UiBuilder::MakeImage(b->transform(), "Ad Icon", {100, 0}, {50, 50})->gameObject();
        rewarded = b->gameObject()->AddComponent<RewardedButton>();
        rewarded->button = b;
        rewarded->loadingImage = loading;
        rewarded->adIconLoading = adIcon;
        rewarded->ButtonClicked.Connect([this](bool active) { clicks.push_back(active); });
        b->gameObject()->SetActive(true);
        // Hides the loading image and ad icon and shows the label, so that tests begin from the
        // ready look.
        rewarded->SetLoadingActive(false);
    }
    void TearDown() override {
        // The handler captures this fixture, so it must not stay in the slot after the test.
        Tessera::ClearSlots();
        // Reachability is static state and would carry over into the next test.
        engine::Platform::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // "ready" or "loading", checked against every part of the look.
    std::string Look() const {
        // The loading image decides the state and the other parts must agree with it. The checks
        // are EXPECT because gtest's ASSERT macros need a function that returns void.
        const bool isLoading = rewarded->IsLoadingActive();
        EXPECT_EQ(label->gameObject()->activeSelf(), !isLoading);
        EXPECT_EQ(adIcon->activeSelf(), isLoading);
        EXPECT_EQ(rewarded->Button()->interactable(), !isLoading);
        return isLoading ? "loading" : "ready";
    }

    Answer answer = Answer::ReadyNow;
    Tessera::OnSuccess pendingReady;
    int asked = 0;
    std::vector<bool> clicks;
    RewardedButton* rewarded = nullptr;
    engine::Image* label = nullptr;
    engine::Image* loading = nullptr;
    engine::GameObject* adIcon = nullptr;
};

TEST_F(RewardedButtonTest, LooksFollowEveryAnswerOfTheAdLayer) {
    struct Case {
        const char* name;
        bool online;
        Answer answer;
        bool returned;
        const char* lookAtOnce;
        const char* lookAfterASecond;
        int asked;
    };
    // A question alone does not change the look, so a row without an immediate reply stays
    // "ready". Offline nothing is asked, hence the count of 0.
    const std::vector<Case> table = {
        {"offline", false, Answer::ReadyNow, false, "loading", "loading", 0},
        {"ready now", true, Answer::ReadyNow, true, "ready", "ready", 1},
        {"ready later", true, Answer::ReadyLater, true, "ready", "ready", 1},
        {"not ready", true, Answer::NotReady, true, "loading", "loading", 1},
        {"never answered", true, Answer::Never, true, "ready", "ready", 1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // The rows share one button, and the row before may have left it loading.
        rewarded->SetLoadingActive(false);
        asked = 0;
        // Drops a reply held by an earlier row, so that only this row's reply can be given below.
        pendingReady = nullptr;
        answer = c.answer;
        engine::Platform::SetInternetReachability(c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                           : engine::NetworkReachability::NotReachable);
        EXPECT_EQ(rewarded->UpdateButtonState(), c.returned);
        EXPECT_EQ(Look(), c.lookAtOnce);
        // One second is shorter than the 2-second retry interval and the 10-second timeout, so the
        // count covers just the row's own question.
        RunSeconds(1.0f);
        if (pendingReady) pendingReady();
        EXPECT_EQ(Look(), c.lookAfterASecond);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(RewardedButtonTest, ATapAsksAgainAndTellsTheOwnerWhetherTheNetworkIsThere) {
    answer = Answer::NotReady;
    engine::testing::PointerScript pointer;
    ASSERT_TRUE(pointer.Click(rewarded->gameObject()));
    // Online without an ad: the owner still hears true, and the answer turns the button to loading.
    EXPECT_EQ(clicks, std::vector<bool>{true});
    EXPECT_EQ(Look(), "loading");
    // A loading button takes no tap.
    ASSERT_TRUE(pointer.Click(rewarded->gameObject()));
    EXPECT_EQ(clicks.size(), 1u);

    // Makes the button pressable again by hand, since a tap is needed while offline to see false
    // reported.
    rewarded->SetLoadingActive(false);
    engine::Platform::SetInternetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(pointer.Click(rewarded->gameObject()));
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
    EXPECT_EQ(Look(), "loading");
}

TEST_F(RewardedButtonTest, AButtonNeverStaysStuckWaitingOrLoading) {
    // An unanswered question counts as "not ready" after the timeout...
    answer = Answer::Never;
    // Unlike the fixture's handler, this one keeps the reply when the answer is Never, so the test
    // can still give it later. Each new question replaces the held reply with its own.
    Tessera::ActionMediationHasRewarded = [this](Tessera::OnSuccess ready, Tessera::OnFail) {
        ++asked;
        if (answer == Answer::ReadyNow) {
            ready();
        } else {
            pendingReady = ready;
        }
    };
    rewarded->UpdateButtonState();
    // 10 - 0.5 = 9.5 seconds is still inside the timeout; the next second brings it to 10.5 and
    // past it.
    RunSeconds(RewardedButton::kRequestTimeout - 0.5f);
    EXPECT_EQ(Look(), "ready");
    RunSeconds(1.0f);
    EXPECT_EQ(Look(), "loading");
    // ...it keeps asking while it shows the loading look, and the answer that finally comes is taken.
    RunSeconds(RewardedButton::kRetryInterval + 0.1f);
    EXPECT_EQ(Look(), "loading");
    ASSERT_TRUE(pendingReady);
    // The held reply belongs to the retry, sent about 12 seconds after the start (10 of timeout
    // and 2 of interval). It carries the latest number, so Answer accepts it.
    pendingReady();
    EXPECT_EQ(Look(), "ready");

    // Offline, it keeps its loading look until the network returns, then asks and comes back.
    answer = Answer::ReadyNow;
    engine::Platform::SetInternetReachability(engine::NetworkReachability::NotReachable);
    rewarded->UpdateButtonState();
    // Long enough for two retries, at about 2 and 4 seconds; both find no network and leave the
    // loading look.
    RunSeconds(5.0f);
    EXPECT_EQ(Look(), "loading");
    asked = 0;
    engine::Platform::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // 2.1 seconds is enough for a retry wherever the timer stood. The immediate "ready" then ends
    // the retrying, so exactly one question is counted.
    RunSeconds(RewardedButton::kRetryInterval + 0.1f);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Look(), "ready");
    // A ready button asks no more.
    RunSeconds(5.0f);
    EXPECT_EQ(asked, 1);
}

TEST_F(RewardedButtonTest, OfferButtonsWriteTheirFace) {
    engine::GameObject* go = engine::CreateUIObject("Offer");
    auto* offer = go->AddComponent<ResourceOfferRewardedButton>();
    offer->resourceAmountText = engine::CreateUIObject("Amount", go->transform())->AddComponent<engine::Text>();
    // No resourceImage is set, so the empty sprite is skipped and only the amount is written.
    offer->Initialize({}, 250);
    EXPECT_EQ(offer->resourceAmountText->text(), "250");
    auto* powerUp = engine::CreateUIObject("Power")->AddComponent<PowerUpOfferRewardedButton>();
    powerUp->powerUpDescription = engine::CreateUIObject("Desc")->AddComponent<engine::Text>();
    powerUp->Initialize("Double speed");
    EXPECT_EQ(powerUp->powerUpDescription->text(), "Double speed");
}

}  // namespace
