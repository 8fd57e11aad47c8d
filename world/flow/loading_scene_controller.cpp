/*
 * Loads the game scene in the background with its activation held, while the bar plays a fixed
 * animation that does not follow the real progress. The sequence's last callback sets a flag, and
 * the loading routine waits for both that flag and the load. One more second passes before the
 * scene is let in.
 */
#include "world/flow/loading_scene_controller.h"

#include "engine/core/log.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(LoadingSceneController);

void LoadingSceneController::OnEnable() { _isFakeLoadingDone = false; }

void LoadingSceneController::Start() { StartRoutine(LoadGameScene()); }

void LoadingSceneController::StartProgressAnimation() {
    if (_progressSequence.IsActive()) _progressSequence.Kill(false);
    _progressSequence = engine::Sequence::Create();
    if (progressBarFiller) {
        engine::Image* bar = progressBarFiller.get();
        // The steps add up to 1.15 s and the full bar then holds for 1.0 s, 2.15 s in all. The
        // branch without a bar has to keep the same sum.
        _progressSequence.Append(engine::Tween::FillAmount(bar, 0.25f, 0.25f))
            .AppendInterval(0.1f)
            .Append(engine::Tween::FillAmount(bar, 0.65f, 0.25f))
            .AppendInterval(0.2f)
            .Append(engine::Tween::FillAmount(bar, 1.0f, 0.35f))
            .AppendInterval(1.0f);
    } else {
        // Without a bar the wait is the same.
        _progressSequence.AppendInterval(0.25f + 0.1f + 0.25f + 0.2f + 0.35f + 1.0f);
    }
    _progressSequence.AppendCallback([this] { _isFakeLoadingDone = true; }, this).SetTarget(this);
}

engine::Routine LoadingSceneController::LoadGameScene() {
    StartProgressAnimation();
    co_await engine::NextFrame();
    _operation = engine::SceneManager::LoadSceneAsync(kGameSceneBuildIndex);
    if (!_operation) {
        engine::Log::Error("The game scene could not be loaded");
        co_return;
    }
    // Held before the first wait on the load, so a quick load cannot replace this scene while the
    // bar is still moving.
    _operation->SetAllowSceneActivation(false);
    // A load counts as ready at 0.9 while activation is held. isDone() also lets a failed load
    // through, though not before the bar has finished.
    co_await engine::Until([this] { return (_operation->progress() >= 0.9f || _operation->isDone()) && _isFakeLoadingDone; });
    if (_operation->failed()) co_return;
    if (_progressSequence.IsActive()) _progressSequence.Kill(false);
    if (progressBarFiller) progressBarFiller->SetFillAmount(1.0f);
    co_await engine::Seconds(1.0f);
    _operation->SetAllowSceneActivation(true);
}
