#pragma once

#include <memory>

#include "engine/content/scene_manager.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "services/tessera/tessera.h"
#include "services/tessera/tessera_config.h"

// The boot object: sets the frame pacing, hands the vendor settings to the SDK manager, gives it the
// adapters placed under the boot object and opens the loading scene once the start-up is done. A boot
// scene opened again later finds the start-up done: its adapters are dropped and the loading scene
// opens at once.
class TesseraInitializer : public engine::Component {
public:
    static constexpr int kLoadingSceneIndex = 1;

    TesseraConfigObject tesseraConfigObject;

    static void Describe(engine::Settings<TesseraInitializer>& s) {
        s.Field("tesseraConfigObject", &TesseraInitializer::tesseraConfigObject);
    }

    // The settings the manager reads for the rest of the run (the boot object does not live that long).
    static const TesseraConfigObject& Published();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnSdkInitializationEnd();

    const std::shared_ptr<engine::AsyncOperation>& loading() const { return _loading; }

private:
    void LoadNext();
    engine::Ref<Tessera> _instance;
    bool _startupAlreadyDone = false;
    std::shared_ptr<engine::AsyncOperation> _loading;
};
