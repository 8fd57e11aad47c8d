#pragma once

#include <memory>

#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
class Collector;
class InteractionArea;
class ObjectSaveData;
class ResourceIndicator;
class SavableObject;

// A tank that fills from the collector standing by it, one unit each interval, up to its requirement.
// It is switched off at start and the game never switches it on, so on the planets it takes nothing.
class DnaBuildingTankController : public engine::Component {
public:
    static constexpr const char* kAmountKey = "resourceAmount";
    static constexpr const char* kCanGatherKey = "canGatherResource";

    engine::Ref<InteractionArea> interactionArea;
    ResourceType resourceType = ResourceType::Money;
    int requiredResourceAmount = 0;
    float gatherFrequency = 0.1f;
    engine::Ref<engine::Transform> gatherPoint;
    engine::Ref<ResourceIndicator> resourceIndicator;

    static void Describe(engine::Settings<DnaBuildingTankController>& s);

    // When the tank holds its requirement.
    engine::Event<> RequiredResourceCollected;

    bool CanGatherResource() const { return _canGatherResource; }
    int CurrentResourceAmount() const { return _currentResourceAmount; }
    void SetCanGatherResource(bool value) { _canGatherResource = value; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnLoading(std::shared_ptr<ObjectSaveData> data);

private:
    void OnUserEntered(engine::GameObject* user);
    void OnUserExited(engine::GameObject* user);
    void GatherOne();

    engine::Ref<Collector> _currentCollector;
    engine::Ref<SavableObject> _savableObject;
    bool _canGatherResource = false;
    int _currentResourceAmount = 0;
    float _gatherTimer = 0.0f;
};

// A world sign over a DNA building with a population text; nothing in the game shows it.
class DnaBuildingPopulationIndicator : public engine::Component {
public:
    static constexpr float kFadeInDuration = 0.1f;
    static constexpr float kFadeOutDuration = 0.5f;
    static constexpr float kFadeOutDelay = 1.0f;

    engine::Ref<engine::Text> populationText;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    static void Describe(engine::Settings<DnaBuildingPopulationIndicator>& s);

    void UpdateIndicator(const std::string& text);
    void ShowIndicator(bool show);

private:
    engine::Tween _fadeTween;
};
