#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"

class Collectable;

// Bounds the pickups lying in the world to the last registrations, and clears them when the planet changes.
class CollectablesController : public engine::Component {
public:
    int maxActiveCollectableAmountAllowed = 50;

    static void Describe(engine::Settings<CollectablesController>& s) {
        s.Field("maxActiveCollectableAmountAllowed", &CollectablesController::maxActiveCollectableAmountAllowed);
    }

    static CollectablesController* Instance() { return _instance.get(); }

    void AddCollectable(Collectable* collectable);
    void RemoveAllCollectables();
    // Registrations still naming the pickup they registered.
    int Count() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Entry {
        engine::Ref<Collectable> collectable;
        uint64_t generation = 0;
    };
    // The entry still names the pickup that was registered (not a reused pool copy, not destroyed).
    static bool IsCurrent(const Entry& e);
    void OnLevelTransitionStarted();
    void DropStale();

    static engine::Ref<CollectablesController> _instance;
    std::vector<Entry> _allCollectables;
};
