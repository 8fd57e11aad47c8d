/*
 * Keeps a warehouse's stock in one resource bag, saves and restores it, and moves units in and
 * out. The gather controller takes units from registered collectors into the bag, and the collect
 * controller passes them from the bag to the player's collector. Both change the bag through
 * ChangeCurrentAmount; Warehouse listens to the bag's change event to refresh an indicator and
 * mark the contents unsaved. Writing waits for a timer, loss of focus or destruction, and is held
 * back until loading has completed. Awake has to run before OnEnable, since the subscriptions use
 * the references it caches.
 */
#include "economy/buildings/warehouse/warehouse.h"

#include <algorithm>

#include "economy/areas/interaction_area.h"
#include "economy/bags/resource_bag.h"
#include "economy/collectables/collectable_movement.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_movement.h"
#include "economy/transfer/resource_visuals.h"
#include "engine/animation/animator.h"
#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/tween/tween.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "interface/indicators/multi_resource_indicator.h"
#include "interface/indicators/resource_indicator.h"
#include "progression/upgrades/upgradable_object.h"

ENGINE_REGISTER_COMPONENT(Warehouse);
ENGINE_REGISTER_COMPONENT(WarehouseResourceCollectController);
ENGINE_REGISTER_COMPONENT(WarehouseResourceGatherController);
ENGINE_REGISTER_RECORD(WarehouseSaveData, "WarehouseSaveData");

void Warehouse::Describe(engine::Settings<Warehouse>& s) {
    s.Field("buildingId", &Warehouse::buildingId);
    s.Field("multiResourceIndicator", &Warehouse::multiResourceIndicator);
    s.Field("resourceIndicator", &Warehouse::resourceIndicator);
    s.Field("dronePoint", &Warehouse::dronePoint);
}

void Warehouse::Awake() {
    _warehouseResourceBag = GetComponent<::ResourceBag>();
    _navMeshObstacle = GetComponent<engine::NavMeshObstacle>();
    _savableObject = GetComponent<SavableObject>();
    _upgradableObject = GetComponent<UpgradableObject>();
    _animator = GetComponentInChildren<engine::Animator>();
    _warehouseSaveData = std::make_shared<WarehouseSaveData>();
}

void Warehouse::OnEnable() {
    // A reference is null when the object lacks that component, and the warehouse then goes
    // without that feature. Whatever is added here has to be removed in OnDisable, or the next
    // enable would add the handler a second time.
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &Warehouse::OnLoading);
    if (auto* b = _warehouseResourceBag.get()) b->CurrentAmountChanged.Add(this, &Warehouse::OnResourceBagAmountsChanged);
    if (auto* u = _upgradableObject.get()) u->UpgradeApplied.Add(this, &Warehouse::OnUpgradeApplied);
}

void Warehouse::OnDisable() {
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &Warehouse::OnLoading);
    if (auto* b = _warehouseResourceBag.get())
        b->CurrentAmountChanged.Remove(this, &Warehouse::OnResourceBagAmountsChanged);
    if (auto* u = _upgradableObject.get()) u->UpgradeApplied.Remove(this, &Warehouse::OnUpgradeApplied);
}

void Warehouse::Start() { StartRoutine(StartingRoutine()); }

engine::Routine Warehouse::StartingRoutine() {
    // Capacity comes first, so that the indicators drawn next already show the upgraded size.
    if (_upgradableObject) CalculateResourceBagCapacityWithUpgrades();
    UpdateIndicators();
    if (!_savableObject) {
        // With no savable object no record will come, so loading counts as done at once.
        _isLoadingCompleted = true;
        co_return;
    }
    StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

void Warehouse::CalculateResourceBagCapacityWithUpgrades() {
    ::ResourceBag* bag = _warehouseResourceBag.get();
    if (!bag) return;
    // A missing upgradable object or a value of 0 leaves the capacity the bag already has. A
    // positive value loses its fraction, so 150.9 becomes 150.
    const float v = _upgradableObject ? _upgradableObject->GetUpgradeValue(UpgradeType::WarehouseCapacity) : 0.0f;
    if (v > 0.0f) bag->SetCapacity(static_cast<int>(v));
    if (auto* ind = resourceIndicator.get()) ind->UpdateIndicator(bag->CurrentAmount(), bag->Capacity());
}

void Warehouse::OnUpgradeApplied(UpgradeType type) {
    if (type == UpgradeType::WarehouseCapacity) CalculateResourceBagCapacityWithUpgrades();
}

void Warehouse::UpdateIndicators() {
    ::ResourceBag* bag = _warehouseResourceBag.get();
    if (!bag) return;
    // One indicator takes the amounts by resource type, the other the bag's current amount and its
    // capacity.
    if (auto* m = multiResourceIndicator.get()) m->UpdateIndicator(bag->ResourceAmounts().ToMap());
    if (auto* ind = resourceIndicator.get()) ind->UpdateIndicator(bag->CurrentAmount(), bag->Capacity());
}

void Warehouse::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    ::ResourceBag* bag = _warehouseResourceBag.get();
    // Read before the flag is set, because only the first load merges with units already in the
    // bag; a later one replaces the contents with the record.
    const bool firstLoad = !_isLoadingCompleted;
    // Set ahead of the early returns, so a warehouse with no stored record may still write its
    // contents from now on.
    _isLoadingCompleted = true;
    if (!data || !data->IsKeyExists(kSaveKey) || !bag) return;
    auto value = data->GetValueByKey<std::shared_ptr<WarehouseSaveData>>(kSaveKey);
    if (!value || !*value) {
        engine::Log::Warning("Warehouse {}: its saved record is of another kind; its contents stay as they are",
                             gameObject()->name());
        return;
    }
    // The record is a copy: later changes of the bag reach it only through a write.
    _warehouseSaveData = std::make_shared<WarehouseSaveData>(**value);
    std::map<ResourceType, int> contents = _warehouseSaveData->resourceTypesAndAmounts;
    // Units that arrived before the first record came are kept on top of it, and written soon.
    if (firstLoad && bag->CurrentAmount() > 0) {
        // With 5 units of a type in the bag and 20 of it in the record, the result is 25. A type
        // missing from the record starts from 0.
        for (const auto& [type, count] : bag->ResourceAmounts()) contents[type] += count;
        _isSaveDataDirty = true;
    }
    bag->SetResources(contents);
    UpdateIndicators();
}

// The arguments are ignored and the amounts read afresh from the bag. Units can arrive many times
// a second, so this only marks the contents as unsaved and leaves the writing to Update.
void Warehouse::OnResourceBagAmountsChanged(int, int) {
    if (auto* m = multiResourceIndicator.get())
        if (auto* bag = _warehouseResourceBag.get()) m->UpdateIndicator(bag->ResourceAmounts().ToMap());
    _isSaveDataDirty = true;
}

void Warehouse::Update() {
    if (!_isSaveDataDirty || !_savableObject) return;
    // The timer runs only while something is unsaved, and later changes do not restart it. With
    // the 30 second interval, changes at 0, 10 and 29 seconds go out in one write.
    _saveTimer += engine::Time::deltaTime();
    if (_saveTimer < kSaveInterval) return;
    Save();
}

void Warehouse::SaveIfDirty() {
    if (_isSaveDataDirty) Save();
}

void Warehouse::OnApplicationFocus(bool hasFocus) {
    // The application may not come back after losing focus, so the write does not wait for the
    // timer.
    if (!hasFocus) SaveIfDirty();
}

void Warehouse::OnDestroy() { SaveIfDirty(); }

void Warehouse::Save() {
    SavableObject* s = _savableObject.get();
    ::ResourceBag* bag = _warehouseResourceBag.get();
    // Before its record arrives a write would replace the stored contents with what it holds so far.
    if (!s || !bag || !_isLoadingCompleted) return;
    // Timer and flag are reset only past the checks above. When Save returns early the flag stays
    // set, so Update tries again on later frames and changes made before loading are not
    // forgotten.
    _saveTimer = 0.0f;
    _isSaveDataDirty = false;
    _warehouseSaveData->resourceTypesAndAmounts = bag->ResourceAmounts().ToMap();
    // The new value has to be in place before the holder is told that this object's data changed.
    s->GetObjectSaveData()->SetGenericValue(kSaveKey, *_warehouseSaveData);
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}

void Warehouse::RecarveWalkableSurface() {
    if (auto* o = _navMeshObstacle.get()) {
        o->carving = false;
        o->carving = true;
    }
}

void Warehouse::Unlock(bool withAnim) {
    // Without the animation the scale is left alone, so the surface can be carved at once.
    if (!withAnim) {
        RecarveWalkableSurface();
        return;
    }
    transform()->SetLocalScale({0, 0, 0});
    // The tween may outlast the warehouse, so the callback holds a reference it can test instead
    // of a bare pointer. Carving waits for the end because the footprint changes while the
    // building grows from 0 to full size.
    engine::Ref<Warehouse> self(this);
    engine::Tween::Scale(transform(), 1.0f, kUnlockDuration)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete(
            [self] {
                if (auto* w = self.get()) w->RecarveWalkableSurface();
            },
            gameObject());
}

// The controller is optional and looked up on each call. Where it is missing, AddCollector and
// RemoveCollector quietly do nothing, so this tells a caller beforehand whether registering has
// any effect.
bool Warehouse::HasGatherController() const { return GetComponent<WarehouseResourceGatherController>() != nullptr; }

void Warehouse::AddCollector(Collector* collector) {
    if (auto* g = GetComponent<WarehouseResourceGatherController>()) g->AddCollector(collector);
}

void Warehouse::RemoveCollector(Collector* collector) {
    if (auto* g = GetComponent<WarehouseResourceGatherController>()) g->RemoveCollector(collector);
}

void Warehouse::OpenCloseCover(bool open) {
    engine::Animator* a = _animator.get();
    if (!a) return;
    // The same trigger serves opening and closing, and the sign of the speed tells them apart, so
    // the speed is set first.
    a->SetFloat("speed", open ? 1.0f : -1.0f);
    a->SetTrigger("openclose");
}

// ---- the player takes units out ----

void WarehouseResourceCollectController::Describe(engine::Settings<WarehouseResourceCollectController>& s) {
    s.Field("playerInteractionArea", &WarehouseResourceCollectController::playerInteractionArea);
    s.Field("resourceCollectFrequency", &WarehouseResourceCollectController::resourceCollectFrequency);
    s.Field("multiResourceIndicator", &WarehouseResourceCollectController::multiResourceIndicator);
    s.Field("resourceIndicator", &WarehouseResourceCollectController::resourceIndicator);
}

void WarehouseResourceCollectController::Awake() { _warehouse = GetComponent<Warehouse>(); }

void WarehouseResourceCollectController::OnEnable() {
    if (auto* a = playerInteractionArea.get()) {
        a->AddListeners(this, &WarehouseResourceCollectController::OnUserEntered, &WarehouseResourceCollectController::OnUserExited);
    }
}

void WarehouseResourceCollectController::OnDisable() {
    if (auto* a = playerInteractionArea.get()) {
        a->RemoveListeners(this, &WarehouseResourceCollectController::OnUserEntered, &WarehouseResourceCollectController::OnUserExited);
    }
}

void WarehouseResourceCollectController::Start() {
    if (auto* m = multiResourceIndicator.get()) m->ShowResourceIndicator(false);
    if (auto* r = resourceIndicator.get()) r->ShowResourceIndicator(false);
}

void WarehouseResourceCollectController::OnUserEntered(engine::GameObject* user) {
    Collector* c = user ? user->GetComponent<Collector>() : nullptr;
    if (!c) return;
    _collector = c;
    _cachedCollector = c;
    ::ResourceBag* bag = _warehouse ? _warehouse->ResourceBag() : nullptr;
    // This indicator appears only if there is something to list; the other one is shown for an
    // empty warehouse too.
    if (auto* m = multiResourceIndicator.get(); m && bag && bag->CurrentAmount() > 0) m->ShowResourceIndicator(true);
    if (auto* r = resourceIndicator.get()) r->ShowResourceIndicator(true);
}

void WarehouseResourceCollectController::OnUserExited(engine::GameObject* user) {
    if (!user || !user->GetComponent<Collector>()) return;
    _collector = nullptr;
    if (auto* m = multiResourceIndicator.get()) m->ShowResourceIndicator(false);
    if (auto* r = resourceIndicator.get()) r->ShowResourceIndicator(false);
}

void WarehouseResourceCollectController::Update() {
    Collector* c = _collector.get();
    ::ResourceBag* from = _warehouse ? _warehouse->ResourceBag() : nullptr;
    ::ResourceBag* to = c ? c->resourceBag.get() : nullptr;
    if (!c || !from || !to || from->CurrentAmount() <= 0 || to->IsFull()) return;
    // Visuals in flight hold back further units: with 3 places free and 3 visuals flying, taking
    // pauses until one lands or more room is made.
    if (_collectablesWaitingForCollectionCount >= to->RemainingAmount()) return;
    _gatherTimer += engine::Time::deltaTime();
    if (_gatherTimer < resourceCollectFrequency) return;
    // Restarting from 0 drops the excess, so a frame moves one unit at most. With frames of 0.016
    // seconds and an interval of 0.1, a unit goes on the seventh frame, at 0.112.
    _gatherTimer = 0.0f;
    TakeOne(from);
}

// Relies on the checks in Update: the collector, its bag and a unit in the source bag must be
// there, as they are not tested again here.
void WarehouseResourceCollectController::TakeOne(::ResourceBag* from) {
    Collector* c = _collector.get();
    const ResourceType type = from->GetFirstNonZeroResourceType();
    // The unit changes bags at once and the visual spawned below is only display, so the early
    // returns further down lose no unit.
    from->ChangeCurrentAmount(type, -1);
    c->resourceBag->ChangeCurrentAmount(type, 1);
    ResourceController* store = ResourceController::Instance();
    if (store) store->IncreaseResourceAmount(type, 1);
    engine::GameObject* visual = ResourceVisuals::Spawn(type, transform()->position());
    if (!visual) return;
    auto* movement = visual->GetComponent<CollectableMovementBehavior>();
    Collector* target = _cachedCollector.get();
    if (!movement || !target) {
        ResourceVisuals::Despawn(visual);
        return;
    }
    // Counted before Execute, so the count stays right even if the callback runs straight away.
    ++_collectablesWaitingForCollectionCount;
    engine::Ref<WarehouseResourceCollectController> self(this);
    engine::Ref<engine::GameObject> ref(visual);
    movement->Execute(target->gameObject(), [self, ref] {
        // Visual and controller are tested apart, so the visual is despawned even when the
        // controller is gone by the time it lands.
        if (auto* v = ref.get()) ResourceVisuals::Despawn(v);
        if (auto* me = self.get()) --me->_collectablesWaitingForCollectionCount;
    });
}

// ---- depositors hand over ----

void WarehouseResourceGatherController::Describe(engine::Settings<WarehouseResourceGatherController>& s) {
    s.Field("resourceGatherFrequency", &WarehouseResourceGatherController::resourceGatherFrequency);
    s.Field("resourceGatherMovement", &WarehouseResourceGatherController::resourceGatherMovement);
    s.Field("collectionPoint", &WarehouseResourceGatherController::collectionPoint);
}

void WarehouseResourceGatherController::Awake() { _resourceBag = GetComponent<::ResourceBag>(); }

void WarehouseResourceGatherController::AddCollector(Collector* collector) {
    if (!collector) return;
    // A collector listed twice would hand over two units per interval instead of one.
    for (const auto& c : _collectorsInsideInteractionArea)
        if (c.get() == collector) return;
    _collectorsInsideInteractionArea.emplace_back(collector);
}

void WarehouseResourceGatherController::RemoveCollector(Collector* collector) {
    std::erase_if(_collectorsInsideInteractionArea,
                  [collector](const engine::Ref<Collector>& c) { return !c || c.get() == collector; });
}

void WarehouseResourceGatherController::Update() {
    // Done ahead of the early return, so collectors that no longer exist are dropped even while
    // the bag is full.
    std::erase_if(_collectorsInsideInteractionArea, [](const engine::Ref<Collector>& c) { return !c; });
    ::ResourceBag* own = _resourceBag.get();
    if (_collectorsInsideInteractionArea.empty() || !own || own->IsFull()) return;
    _gatherTimer += engine::Time::deltaTime();
    if (_gatherTimer < resourceGatherFrequency) return;
    _gatherTimer = 0.0f;
    ResourceController* store = ResourceController::Instance();
    // One tick serves the whole list: three depositors with units in their bags give three units,
    // one from each.
    for (const auto& ref : _collectorsInsideInteractionArea) {
        Collector* c = ref.get();
        ::ResourceBag* bag = c ? c->resourceBag.get() : nullptr;
        if (!bag || bag->CurrentAmount() <= 0) continue;
        const ResourceType type = bag->GetFirstNonZeroResourceType();
        // Without the resource controller, or for a type it has no info on, the unit stays with
        // the depositor.
        if (!store || !store->GetResourceInfo(type)) continue;
        // Both ends fall back to the object's own transform when no collection point is set.
        const engine::Transform* from = c->collectionPoint ? c->collectionPoint.get() : c->transform();
        engine::Transform* to = collectionPoint ? collectionPoint.get() : transform();
        ResourceVisuals::Fly(type, from->position(), to, resourceGatherMovement.get());
        // The resource controller's amounts are left alone here; they rise when TakeOne passes a
        // unit on to a collector.
        bag->ChangeCurrentAmount(type, -1);
        own->ChangeCurrentAmount(type, 1);
    }
}
