/*
 * Builds small scene files, opens the loading scene and records frame by frame how the bar and the
 * load advance. One test makes the load shorter than the bar and the other makes it longer, so
 * each of the two waits is the deciding one once.
 */
#include "world/flow/loading_scene_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/testing/content_fixture.h"

namespace {

class LoadingSceneControllerTest : public engine::testing::ContentTest {
protected:
    // A build whose game scene takes `objects` frames to build (one object a frame).
    void WriteBuild(int objects) {
        // The position in this list is the build index: loading is 1, which LoadAndWatch opens,
        // and game is 2, which must match kGameSceneBuildIndex.
        WriteContent("build.json", R"({"scenes": ["scenes/boot.json", "scenes/loading.json", "scenes/game.json"]})");
        WriteContent("scenes/boot.json", R"({"objects": []})");
        WriteContent("scenes/loading.json", R"({"objects": [
            {"name": "Loading", "components": [{"type": "LoadingSceneController", "settings": {"progressBarFiller": "bar"}}]},
            {"name": "Bar", "id": "bar", "components": [{"type": "Image", "settings": {"fillAmount": 0}}]}
        ]})");
        std::string game = R"({"objects": [{"name": "Game Root"})";
        // Counting starts at 1 because Game Root is the first object, so 30 objects are the root
        // and 29 fillers.
        for (int i = 1; i < objects; ++i) game += R"(, {"name": "Filler"})";
        game += "]}";
        WriteContent("scenes/game.json", game);
        engine::SceneManager::SetObjectsPerFrame(1);
    }

    struct Run {
        // -1 in the times means the moment did not come within the limit.
        float activatedAt = -1.0f;     // seconds after the loading scene opened
        float readyAt = -1.0f;         // when the load reached 0.9
        float fillBeforeActivation = -1.0f;
        std::vector<float> fills;      // the bar's fill each frame
    };

    Run LoadAndWatch(float limitSeconds) {
        Run run;
        EXPECT_TRUE(engine::SceneManager::LoadScene(1));
        auto* controller = engine::GameObject::Find("Loading")->GetComponent<LoadingSceneController>();
        engine::Ref<engine::Image> bar = engine::GameObject::Find("Bar")->GetComponent<engine::Image>();
        const float t0 = engine::Time::time();
        // The controller goes away with its scene, so it is reached through a reference that
        // empties. The shared operation stays readable afterwards.
        engine::Ref<LoadingSceneController> alive = controller;
        std::shared_ptr<engine::AsyncOperation> op;
        while (engine::Time::time() - t0 < limitSeconds) {
            // The operation does not exist until the controller's routine has run for a frame, so
            // it is asked for again until it appears.
            if (alive && !op) op = alive->operation();
            // Taken before the step, because the step that activates the game scene also removes
            // the bar.
            const float fill = bar ? bar->fillAmount() : -1.0f;
            Step();
            if (bar) run.fills.push_back(bar->fillAmount());
            if (op && run.readyAt < 0.0f && op->progress() >= 0.9f) run.readyAt = engine::Time::time() - t0;
            if (op && op->isDone()) {
                run.activatedAt = engine::Time::time() - t0;
                run.fillBeforeActivation = fill;
                break;
            }
        }
        return run;
    }
};

TEST_F(LoadingSceneControllerTest, AQuickLoadStillWaitsForTheWholeBar) {
    WriteBuild(30);  // half a second
    const Run run = LoadAndWatch(10.0f);
    ASSERT_GT(run.activatedAt, 0.0f);
    // 2.15 s of bar plus the final second gives 3.15 s; the half second of loading is hidden
    // inside it.
    EXPECT_NEAR(run.activatedAt, 3.15f, 0.06f);
    EXPECT_LT(run.readyAt, 1.0f);
    EXPECT_FLOAT_EQ(run.fillBeforeActivation, 1.0f);
    EXPECT_NE(engine::GameObject::Find("Game Root"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Loading"), nullptr);
    // The bar only ever grows, through the three steps.
    for (size_t i = 1; i < run.fills.size(); ++i) EXPECT_GE(run.fills[i], run.fills[i - 1]);
    // At 60 frames a second, 0.3 s is entry 18. The first step ends at 0.25 s and holds until 0.35
    // s, so the sample falls inside the pause.
    EXPECT_NEAR(run.fills.at(static_cast<size_t>(0.3f * 60)), 0.25f, 0.02f);  // the first step held at 0.3 s
}

TEST_F(LoadingSceneControllerTest, ASlowLoadActivatesOneSecondAfterItIsReady) {
    WriteBuild(600);  // ten seconds
    const Run run = LoadAndWatch(20.0f);
    ASSERT_GT(run.activatedAt, 0.0f);
    ASSERT_GT(run.readyAt, 9.0f);
    // The bar finished long before, so only the fixed second remains after the load is ready.
    EXPECT_NEAR(run.activatedAt - run.readyAt, 1.0f, 0.06f);
    EXPECT_FLOAT_EQ(run.fillBeforeActivation, 1.0f);
    // Entry 132, while the load still has almost eight seconds to go.
    EXPECT_FLOAT_EQ(run.fills.at(static_cast<size_t>(2.2f * 60)), 1.0f);  // full from 2.15 s on
}

}  // namespace
