#pragma once

#include <memory>

#include "engine/content/scene_manager.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"

namespace engine {

// Loads a scene of the build in the background once its object starts, optionally holding the
// activation for a while after the load is ready. Stands in for the scenes' own start-up objects
// until they exist.
class LoadSceneOnStart : public Component {
public:
    int buildIndex = -1;         // -1: nothing to load
    float holdActivation = 0.0f;  // seconds of scaled time to hold the finished load before it activates

    static void Describe(Settings<LoadSceneOnStart>& s) {
        s.Field("buildIndex", &LoadSceneOnStart::buildIndex);
        s.Field("holdActivation", &LoadSceneOnStart::holdActivation);
    }

    const std::shared_ptr<AsyncOperation>& operation() const { return _operation; }

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<AsyncOperation> _operation;
    float _held = 0.0f;
};

}  // namespace engine
