#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "framework/events/shared_interfaces.h"

class FieldOfView;
class ResourceBag;
class Collectable;

// Pulls loose pickups that its field of view sees toward the player, as many as the bag still has
// room for; pickups that take no bag space always, everything while the bag is unlimited. Each
// pickup flies by its own movement and is collected on arrival.
class CollectableItemMagnet : public engine::Component, public IActivatable {
public:
    // Pulled pickups that never report back stop counting after this long.
    static constexpr float kInFlightTimeout = 5.0f;

    engine::Ref<FieldOfView> fieldOfView;
    engine::Ref<ResourceBag> resourceBag;
    bool isActive = true;

    static void Describe(engine::Settings<CollectableItemMagnet>& s);

    void SetObjectActive(bool value) override { isActive = value; }
    // Bag pickups pulled and not collected yet.
    int InFlightCount() const { return _collectablesAboutToCollectCount; }

    void Update() override;
    void OnDestroy() override;

private:
    void Pull(Collectable* collectable);
    void Track(Collectable* collectable);
    bool Untrack(Collectable* collectable);
    void ClearTracking();
    void OnCollected(Collectable* collectable);
    void OnDespawned(Collectable* collectable);
    void OnArrived(engine::Ref<Collectable> collectable);

    int _collectablesAboutToCollectCount = 0;
    float _timer = 0.0f;
    std::vector<engine::Ref<Collectable>> _tracked;
};
