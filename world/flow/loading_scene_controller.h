#pragma once

#include <memory>

#include "engine/content/scene_manager.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

// The loading scene's bar: a fixed animation while the game scene loads behind it with its
// activation held, then the game scene takes over once both are done.
class LoadingSceneController : public engine::Component {
public:
    static constexpr int kGameSceneBuildIndex = 2;

    engine::Ref<engine::Image> progressBarFiller;

    static void Describe(engine::Settings<LoadingSceneController>& s) {
        s.Field("progressBarFiller", &LoadingSceneController::progressBarFiller);
    }

    bool IsFakeLoadingDone() const { return _isFakeLoadingDone; }
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return _operation; }

    void OnEnable() override;
    void Start() override;

private:
    engine::Routine LoadGameScene();
    void StartProgressAnimation();

    engine::Sequence _progressSequence;
    bool _isFakeLoadingDone = false;
    std::shared_ptr<engine::AsyncOperation> _operation;
};
