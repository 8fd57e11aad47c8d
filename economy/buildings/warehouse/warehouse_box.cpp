/*
 * Runs a storage box that takes in resources, can be carried by a drone and can be emptied by the
 * player. WarehouseBox keeps the contents in its bag, writes them out when they change, moves its
 * covers and notes whether it is being carried. WarehouseBoxCollectController watches two areas,
 * one that shows the indicator and one in which a collector receives a unit per interval. Taking a
 * unit changes the box's bag, whose event leads back to WarehouseBox for the indicator and the
 * save. The top cover is shared, so both controllers are asked before it closes.
 */
#include "economy/buildings/warehouse/warehouse_box.h"

#include "economy/areas/interaction_area.h"
#include "economy/bags/resource_bag.h"
#include "economy/buildings/warehouse/warehouse.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/resource_gather_movement.h"
#include "economy/transfer/resource_visuals.h"
#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "interface/indicators/multi_resource_indicator.h"

ENGINE_REGISTER_COMPONENT(WarehouseBox);
ENGINE_REGISTER_COMPONENT(WarehouseBoxCollectController);
ENGINE_REGISTER_RECORD(WarehouseBoxSaveData, "WarehouseBoxSaveData");

void WarehouseBox::Describe(engine::Settings<WarehouseBox>& s) {
    s.Field("topCover", &WarehouseBox::topCover);
    s.Field("topCoverOpenRotation", &WarehouseBox::topCoverOpenRotation);
    s.Field("bottomCoverLeft", &WarehouseBox::bottomCoverLeft);
    s.Field("bottomCoverRight", &WarehouseBox::bottomCoverRight);
    s.Field("bottomCoverRotation", &WarehouseBox::bottomCoverRotation);
    s.Field("multiResourceIndicator", &WarehouseBox::multiResourceIndicator);
}

void WarehouseBox::Awake() {
    _warehouseBoxResourceBag = GetComponent<ResourceBag>();
    _savableObject = GetComponent<SavableObject>();
    _collector = GetComponent<::Collector>();
    _warehouseBoxGatherController = GetComponent<WarehouseResourceGatherController>();
    _warehouseBoxCollectController = GetComponent<WarehouseBoxCollectController>();
    // Parent and position are noted before a drone lifts the box: Drop goes back to this parent,
    // and DroneDropPosition is worked out from this position.
    _initialParent = transform()->parent();
    _initialPosition = transform()->position();
    if (auto* m = multiResourceIndicator.get()) m->ShowResourceIndicator(false);
    _saveData = std::make_shared<WarehouseBoxSaveData>();
}

void WarehouseBox::OnEnable() {
    // OnDisable has to remove the same handlers, or they would be called twice after the next
    // enable.
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &WarehouseBox::OnLoading);
    if (auto* b = _warehouseBoxResourceBag.get())
        b->CurrentAmountChanged.Add(this, &WarehouseBox::OnResourceBagCurrentAmountChanged);
}

void WarehouseBox::OnDisable() {
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &WarehouseBox::OnLoading);
    if (auto* b = _warehouseBoxResourceBag.get())
        b->CurrentAmountChanged.Remove(this, &WarehouseBox::OnResourceBagCurrentAmountChanged);
}

void WarehouseBox::Start() {
    // Loading begins here, after OnEnable has added the handler that receives the record.
    if (_savableObject) StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

void WarehouseBox::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    if (!data || !data->IsKeyExists(kSaveKey)) return;
    auto value = data->GetValueByKey<std::shared_ptr<WarehouseBoxSaveData>>(kSaveKey);
    if (!value || !*value) {
        engine::Log::Warning("Warehouse box {}: its saved record is of another kind; it stays as it is",
                             gameObject()->name());
        return;
    }
    // Copied, because Save rewrites _saveData and would otherwise change the stored record in
    // place.
    _saveData = std::make_shared<WarehouseBoxSaveData>(**value);
    if (auto* b = _warehouseBoxResourceBag.get()) {
        b->SetResources(_saveData->resourceTypesAndAmounts);
        if (auto* m = multiResourceIndicator.get()) m->UpdateIndicator(b->ResourceAmounts().ToMap());
    }
}

void WarehouseBox::OnResourceBagCurrentAmountChanged(int, int) {
    if (auto* m = multiResourceIndicator.get())
        if (auto* b = _warehouseBoxResourceBag.get()) m->UpdateIndicator(b->ResourceAmounts().ToMap());
    // Unlike the warehouse with its timer, a box writes at once, so it has no unsaved state to
    // flush when it is destroyed.
    Save();
}

void WarehouseBox::Save() {
    SavableObject* s = _savableObject.get();
    ResourceBag* b = _warehouseBoxResourceBag.get();
    if (!s || !b) return;
    _saveData->resourceTypesAndAmounts = b->ResourceAmounts().ToMap();
    s->GetObjectSaveData()->SetGenericValue(kSaveKey, *_saveData);
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}

// This follows the box as it moves, whereas the drop position below stays fixed: a box that began
// at (4, 0, 7) has (4, 2, 7) as its drop position wherever it is carried.
engine::Vector3 WarehouseBox::DroneAttachPosition() const { return transform()->position() + engine::Vector3{0, 2, 0}; }
engine::Vector3 WarehouseBox::DroneDropPosition() const { return _initialPosition + engine::Vector3{0, 2, 0}; }

bool WarehouseBox::IsAvailable() const {
    const ResourceBag* b = _warehouseBoxResourceBag.get();
    // A box in the air, without a bag or already full counts as unavailable.
    return !_isCarried && b && !b->IsFull();
}

void WarehouseBox::OpenTopCover() {
    // The flag tells what was last asked for, not how far the lid has turned, so a repeated call
    // does not restart the motion.
    if (_isTopCoverOpen) return;
    _isTopCoverOpen = true;
    // A closing still under way is stopped first, or two tweens would turn the same lid.
    _topCoverOpenTween.Kill();
    if (auto* lid = topCover.get())
        _topCoverOpenTween = engine::Tween::LocalRotate(lid, topCoverOpenRotation, kCoverDuration).SetEase(engine::Ease::OutBack);
}

void WarehouseBox::CloseTopCover() {
    // The lid stays open until the last user leaves, whoever closes last.
    if (auto* c = _warehouseBoxCollectController.get(); c && c->IsCollectorInsideCollectionArea()) return;
    // The leaving user must be unregistered before this call. With a player and a citizen at the
    // box, the first to leave finds the other still there and the lid stays open.
    if (auto* g = _warehouseBoxGatherController.get(); g && g->IsThereAnyCollectorsInsideGatherArea()) return;
    if (!_isTopCoverOpen) return;
    _isTopCoverOpen = false;
    _topCoverOpenTween.Kill();
    if (auto* lid = topCover.get())
        _topCoverOpenTween = engine::Tween::LocalRotate(lid, engine::Vector3{0, 0, 0}, kCoverDuration).SetEase(engine::Ease::InBack);
}

void WarehouseBox::OpenBottomCovers() {
    if (_isBottomCoversOpen) return;
    _isBottomCoversOpen = true;
    _bottomCoversOpenSequence.Kill();
    // Both covers go into one sequence, so a single Kill stops the pair when the direction
    // changes.
    _bottomCoversOpenSequence = engine::Sequence::Create();
    if (auto* l = bottomCoverLeft.get())
        _bottomCoversOpenSequence.Join(engine::Tween::LocalRotate(l, bottomCoverRotation, kCoverDuration).SetEase(engine::Ease::OutBack));
    // The right cover mirrors the left by turning the opposite way: (0, 0, 90) on one side gives
    // (0, 0, -90) on the other.
    if (auto* r = bottomCoverRight.get())
        _bottomCoversOpenSequence.Join(engine::Tween::LocalRotate(r, bottomCoverRotation * -1.0f, kCoverDuration).SetEase(engine::Ease::OutBack));
}

void WarehouseBox::CloseBottomCovers() {
    if (!_isBottomCoversOpen) return;
    _isBottomCoversOpen = false;
    _bottomCoversOpenSequence.Kill();
    _bottomCoversOpenSequence = engine::Sequence::Create();
    // Closing turns to zero and not to a remembered angle, so the covers must be modelled shut at
    // local rotation 0.
    if (auto* l = bottomCoverLeft.get())
        _bottomCoversOpenSequence.Join(engine::Tween::LocalRotate(l, engine::Vector3{0, 0, 0}, kCoverDuration).SetEase(engine::Ease::InBack));
    if (auto* r = bottomCoverRight.get())
        _bottomCoversOpenSequence.Join(engine::Tween::LocalRotate(r, engine::Vector3{0, 0, 0}, kCoverDuration).SetEase(engine::Ease::InBack));
}

engine::Vector3 WarehouseBox::BoxPosition() const { return transform()->position(); }

// Depositors are passed on to the gather controller, whose Update moves their units into the box.
// Without that component the call does nothing.
void WarehouseBox::AddCollector(::Collector* collector) {
    if (auto* g = _warehouseBoxGatherController.get()) g->AddCollector(collector);
}

void WarehouseBox::RemoveCollector(::Collector* collector) {
    if (auto* g = _warehouseBoxGatherController.get()) g->RemoveCollector(collector);
}

void WarehouseBox::Get(engine::Transform* drone) {
    // With a null drone the box keeps its parent but still counts as carried.
    if (drone) transform()->SetParent(drone, true);
    _isCarried = true;
    if (auto* m = multiResourceIndicator.get()) m->ShowResourceIndicator(false);
}

void WarehouseBox::Drop() {
    // This restores the parent and sets no position of its own; DroneDropPosition gives the point
    // above the box's original place.
    transform()->SetParent(_initialParent.get(), true);
    _isCarried = false;
    if (auto* m = multiResourceIndicator.get()) m->ShowResourceIndicator(true);
}

// ---- the player takes units out of a box ----

void WarehouseBoxCollectController::Describe(engine::Settings<WarehouseBoxCollectController>& s) {
    s.Field("playerInteractionArea", &WarehouseBoxCollectController::playerInteractionArea);
    s.Field("indicatorTriggerArea", &WarehouseBoxCollectController::indicatorTriggerArea);
    s.Field("resourceCollectFrequency", &WarehouseBoxCollectController::resourceCollectFrequency);
    s.Field("multiResourceIndicator", &WarehouseBoxCollectController::multiResourceIndicator);
    s.Field("resourceCollectionMovement", &WarehouseBoxCollectController::resourceCollectionMovement);
}

void WarehouseBoxCollectController::Awake() { _warehouseBox = GetComponent<WarehouseBox>(); }

void WarehouseBoxCollectController::OnEnable() {
    // Either area may be left unset, and the box then works without that part.
    if (auto* a = playerInteractionArea.get()) {
        a->AddListeners(this, &WarehouseBoxCollectController::OnCollectionAreaEntered, &WarehouseBoxCollectController::OnCollectionAreaExited);
    }
    if (auto* a = indicatorTriggerArea.get()) {
        a->AddListeners(this, &WarehouseBoxCollectController::OnIndicatorAreaEntered, &WarehouseBoxCollectController::OnIndicatorAreaExited);
    }
}

void WarehouseBoxCollectController::OnDisable() {
    if (auto* a = playerInteractionArea.get()) {
        a->RemoveListeners(this, &WarehouseBoxCollectController::OnCollectionAreaEntered, &WarehouseBoxCollectController::OnCollectionAreaExited);
    }
    if (auto* a = indicatorTriggerArea.get()) {
        a->RemoveListeners(this, &WarehouseBoxCollectController::OnIndicatorAreaEntered, &WarehouseBoxCollectController::OnIndicatorAreaExited);
    }
}

void WarehouseBoxCollectController::Start() {
    if (auto* m = multiResourceIndicator.get()) m->ShowResourceIndicator(false);
}

void WarehouseBoxCollectController::OnCollectionAreaEntered(engine::GameObject* user) {
    ::Collector* c = user ? user->GetComponent<::Collector>() : nullptr;
    if (!c) return;
    _collector = c;
    _cachedCollector = c;
    if (auto* box = _warehouseBox.get()) box->OpenTopCover();
}

void WarehouseBoxCollectController::OnCollectionAreaExited(engine::GameObject* user) {
    if (!user || !user->GetComponent<::Collector>()) return;
    // Cleared before CloseTopCover, because that asks this controller whether a collector is still
    // inside and keeps the lid open if so.
    _collector = nullptr;
    if (auto* box = _warehouseBox.get()) box->CloseTopCover();
}

void WarehouseBoxCollectController::OnIndicatorAreaEntered(engine::GameObject*) {
    ResourceBag* b = _warehouseBox ? _warehouseBox->WarehouseBoxResourceBag() : nullptr;
    // The entering object is not examined here, and an empty box shows nothing.
    if (auto* m = multiResourceIndicator.get(); m && b && b->CurrentAmount() > 0) m->ShowResourceIndicator(true);
}

void WarehouseBoxCollectController::OnIndicatorAreaExited(engine::GameObject*) {
    if (auto* m = multiResourceIndicator.get()) m->ShowResourceIndicator(false);
}

void WarehouseBoxCollectController::Update() {
    ::Collector* c = _collector.get();
    ResourceBag* from = _warehouseBox ? _warehouseBox->WarehouseBoxResourceBag() : nullptr;
    ResourceBag* to = c ? c->resourceBag.get() : nullptr;
    if (!c || !from || !to || from->CurrentAmount() <= 0 || to->IsFull()) return;
    // Visuals in flight are set against the free places: with 2 places left and 2 visuals flying,
    // nothing is taken until one lands or more room is made.
    if (_collectablesWaitingForCollectionCount >= to->RemainingAmount()) return;
    // Time adds up only while a unit could be taken; when the conditions fail, the part already
    // elapsed is kept.
    _gatherTimer += engine::Time::deltaTime();
    if (_gatherTimer < resourceCollectFrequency) return;
    _gatherTimer = 0.0f;

    const ResourceType type = from->GetFirstNonZeroResourceType();
    // These two changes move the unit at once. The change to the box's own bag is also what makes
    // WarehouseBox refresh its indicator and save.
    from->ChangeCurrentAmount(type, -1);
    to->ChangeCurrentAmount(type, 1);
    ResourceController* store = ResourceController::Instance();
    if (store) store->IncreaseResourceAmount(type, 1);
    ::Collector* target = _cachedCollector.get();
    // All of this block is display. A type without info or a missing target skips the flight, but
    // the unit has already been moved.
    if (store && store->GetResourceInfo(type) && target) {
        engine::GameObject* visual = ResourceVisuals::Spawn(type, transform()->position());
        if (visual) {
            // Raised ahead of the flight, so that the decrease in landed balances it even when
            // landed is called straight away.
            ++_collectablesWaitingForCollectionCount;
            engine::Transform* point = target->collectionPoint ? target->collectionPoint.get() : target->transform();
            engine::Ref<WarehouseBoxCollectController> self(this);
            engine::Ref<engine::GameObject> ref(visual);
            // Holds references that can be tested instead of bare pointers, since the box or the
            // visual may be gone when the flight ends.
            auto landed = [self, ref] {
                if (auto* v = ref.get()) ResourceVisuals::Despawn(v);
                if (auto* me = self.get()) --me->_collectablesWaitingForCollectionCount;
            };
            if (auto* movement = resourceCollectionMovement.get()) {
                movement->Execute(visual, point, landed);
            } else {
                // With no movement set the visual is removed at once, which also brings the count
                // back down.
                landed();
            }
        }
    }
    // Raised for each unit taken, with or without a visual, and after both bags have changed, so
    // listeners read the new amounts.
    ResourceCollected.Raise();
}
