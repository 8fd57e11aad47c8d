#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine
class Collector;
class ResourceConversionController;
class ResourceConverterMachine;
class SingleResourceCollectionController;

// The converter's output pile: each product unit flies out of the machine onto the pile, from which a
// collector standing there takes it.
class ConvertedResourceController : public engine::Component {
public:
    static constexpr float kBandSpeed = 0.1f;
    static constexpr float kPileTweenDuration = 0.25f;
    static constexpr float kJumpDuration = 1.0f;

    engine::Ref<ResourceConverterMachine> resourceConverterMachine;
    engine::Ref<SingleResourceCollectionController> collectionController;
    engine::Ref<engine::Transform> resourceExitPoint;
    engine::Ref<engine::Transform> resourceExitMovementPoint;
    float resourceExitAnimDuration = 1.0f;
    engine::Ref<engine::Transform> resourcePilePoint;
    engine::Ref<engine::MeshRenderer> machineRenderer;

    static void Describe(engine::Settings<ConvertedResourceController>& s);

    // Called once the machine knows how many units wait on the pile.
    virtual void Initialize(int convertedAmount);
    bool IsInitialized() const { return _isInitialized; }
    bool IsResourcePileActive() const { return _isResourcePileActive; }
    engine::GameObject* ResourcePile() const { return _resourcePile.get(); }
    // Units on the pile, as its collection controller holds them.
    int ConvertedAmount() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ActivateResourcePile(bool active, bool withAnim);
    void SetBandSpeed(float speed);
    void OnResourceConverted(int amount);
    void OnResourceFlightEnded(engine::GameObject* pickup, int amount);
    void OnProductionStarted();
    void OnResourceCollected(int collected, int remaining);
    void OnCollectorExited(Collector* collector);

    engine::Ref<ResourceConverterMachine> _machine;
    engine::Ref<ResourceConversionController> _resourceConversionController;
    engine::Ref<engine::GameObject> _resourcePile;
    engine::Sequence _resourceExitSequence;
    engine::Tween _resourcePileTween;
    engine::Material* _bandMat = nullptr;
    bool _isInitialized = false;
    bool _isResourcePileActive = false;
    int _collectedResourceAmount = 0;
};
