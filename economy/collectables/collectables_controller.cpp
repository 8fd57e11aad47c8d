/*
 * Keeps registered pickups in the order they arrived and despawns the oldest when a new one would
 * go over the cap. Each entry pairs a pickup with its spawn generation, so a pool copy reused
 * since then no longer matches and is ignored. A level transition, listened for while the
 * component is enabled, clears the whole list. Callers reach the controller through a static
 * reference that Awake claims and OnDestroy releases.
 */
#include "economy/collectables/collectables_controller.h"

#include <algorithm>

#include "economy/collectables/collectable.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"

ENGINE_REGISTER_COMPONENT(CollectablesController);

engine::Ref<CollectablesController> CollectablesController::_instance;

void CollectablesController::Awake() {
    // A second controller destroys its own game object and leaves the first one registered.
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
}

void CollectablesController::OnDestroy() {
    // The check keeps a destroyed duplicate from clearing the reference to the live instance.
    if (_instance.get() == this) _instance = nullptr;
}

void CollectablesController::OnEnable() {
    Brindle::EventManager::Get<LevelTransitionStarted>().AddListener(this, &CollectablesController::OnLevelTransitionStarted);
}

void CollectablesController::OnDisable() {
    Brindle::EventManager::Get<LevelTransitionStarted>().RemoveListener(this, &CollectablesController::OnLevelTransitionStarted);
}

void CollectablesController::OnLevelTransitionStarted() { RemoveAllCollectables(); }

bool CollectablesController::IsCurrent(const Entry& e) {
    const Collectable* c = e.collectable.get();
    return c && c->SpawnGeneration() == e.generation && !c->IsCollected();
}

void CollectablesController::DropStale() {
    std::erase_if(_allCollectables, [](const Entry& e) { return !IsCurrent(e); });
}

void CollectablesController::AddCollectable(Collectable* collectable) {
    if (!collectable) return;
    // Entries whose pickup was collected, despawned or reused since are gone already: they neither
    // count against the cap nor name the pickup that now wears their pool copy.
    DropStale();
    // With a cap of 50 and 50 current entries, the oldest goes, 49 stay and the push below makes
    // 50 again. A cap of zero empties the list but still admits the newcomer.
    while (!_allCollectables.empty() && static_cast<int>(_allCollectables.size()) >= maxActiveCollectableAmountAllowed) {
        Entry oldest = _allCollectables.front();
        _allCollectables.erase(_allCollectables.begin());
        Collectable* c = oldest.collectable.get();
        if (c && c->gameObject()->activeInHierarchy()) c->ResetAndDespawn();
    }
    _allCollectables.push_back({collectable, collectable->SpawnGeneration()});
}

void CollectablesController::RemoveAllCollectables() {
    // The entries are moved out first, so the loop does not walk a list that a despawn could
    // change.
    std::vector<Entry> entries = std::move(_allCollectables);
    _allCollectables.clear();
    for (const Entry& e : entries) {
        if (!IsCurrent(e)) continue;
        Collectable* c = e.collectable.get();
        if (c->gameObject()->activeInHierarchy()) c->ResetAndDespawn();
    }
}

int CollectablesController::Count() const {
    // Stale entries can linger until the next AddCollectable, so the list's size alone would count
    // too many.
    return static_cast<int>(std::count_if(_allCollectables.begin(), _allCollectables.end(), IsCurrent));
}
