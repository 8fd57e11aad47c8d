/*
 * Runs the life of a monolith: it takes payments, opens when the gather controller reports the
 * stage as paid, then offers its upgrade pickup. Component events drive it, and Update merely
 * times the saves made while a collector stands in the area. Changes go into the savable object's
 * data first and are then handed to the save holder. Loading takes the same state back, either
 * straight to the opened pose or to the partly paid stage, without replaying the opening.
 */
#include "world/monolith/monolith.h"

#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "progression/upgrades/upgrade_increaser.h"
#include "world/monolith/monolith_open_controller.h"

ENGINE_REGISTER_COMPONENT(Monolith);
ENGINE_REGISTER_RECORD(MonolithSaveData, "MonolithSaveData");

void Monolith::Awake() {
    _openController = GetComponent<MonolithOpenController>();
    _gatherController = GetComponent<ResourceGatherController>();
    _savable = GetComponent<SavableObject>();
}

void Monolith::OnEnable() {
    if (auto* s = _savable.get()) s->Loading.Add(this, &Monolith::OnLoading);
    if (auto* g = _gatherController.get()) {
        g->AllCurrentNeededResourcesGathered.Add(this, &Monolith::OnAllCurrentNeededResourcesGathered);
        g->CollectorEnteredInteractionArea.Add(this, &Monolith::OnCollectorEntered);
        g->CollectorExitedInteractionArea.Add(this, &Monolith::OnCollectorExited);
        g->ResourceGathered.Add(this, &Monolith::OnResourceGathered);
    }
    if (auto* o = _openController.get()) o->MonolithOpened.Add(this, &Monolith::OnMonolithOpened);
    if (auto* u = upgradeIncreaser.get()) u->UpgradeIncreaserCollected.Add(this, &Monolith::OnUpgradeIncreaserCollected);
}

void Monolith::OnDisable() {
    if (auto* s = _savable.get()) s->Loading.Remove(this, &Monolith::OnLoading);
    if (auto* g = _gatherController.get()) {
        g->AllCurrentNeededResourcesGathered.Remove(this, &Monolith::OnAllCurrentNeededResourcesGathered);
        g->CollectorEnteredInteractionArea.Remove(this, &Monolith::OnCollectorEntered);
        g->CollectorExitedInteractionArea.Remove(this, &Monolith::OnCollectorExited);
        g->ResourceGathered.Remove(this, &Monolith::OnResourceGathered);
    }
    if (auto* o = _openController.get()) o->MonolithOpened.Remove(this, &Monolith::OnMonolithOpened);
    if (auto* u = upgradeIncreaser.get())
        u->UpgradeIncreaserCollected.Remove(this, &Monolith::OnUpgradeIncreaserCollected);
}

void Monolith::Start() {
    // The particle must be hidden before loading is started below, because a load that finds an
    // untaken pickup shows it again. It is also raised by a quarter unit, once.
    if (auto* p = upgradeIncreaserParticle.get()) {
        p->SetActive(false);
        engine::Transform* t = p->transform();
        t->SetPosition(t->position() + engine::Vector3{0, 0.25f, 0});
    }
    if (_savable) StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savable));
}

void Monolith::Update() {
    // The timer runs from the moment of entering, paid or not. If the first payment comes after 3
    // s, the 2 s interval has already passed and the next update saves at once; from then on a
    // save follows about every 2 s until the collector leaves or the stone opens.
    if (!_collectorInArea || _isOpened) return;
    _saveTimer += engine::Time::deltaTime();
    if (_saveTimer >= kSaveInterval && _paidSinceEntering) {
        _saveTimer = 0.0f;
        SaveProgress();
    }
}

void Monolith::OnCollectorEntered(Collector*) {
    _collectorInArea = true;
    _paidSinceEntering = false;
    _saveTimer = 0.0f;
}

void Monolith::OnCollectorExited(Collector*) {
    _collectorInArea = false;
    // Leaving saves at once, so payments made since the last timed save are kept.
    if (!_isOpened) SaveProgress();
}

void Monolith::OnResourceGathered(ResourceType, int) { _paidSinceEntering = true; }

void Monolith::SaveProgress() {
    SavableObject* savable = _savable.get();
    ResourceGatherController* gather = _gatherController.get();
    // An opened stone writes no more progress; its state is held by the two flags instead.
    if (!savable || !gather || _isOpened) return;
    auto record = std::make_shared<MonolithSaveData>();
    record->CurrentIndexOfNeededResources = gather->CurrentIndex();
    for (const auto& [type, amount] : gather->CurrentNeededResourcesAndAmounts())
        record->LastNeededResourceTypesAndAmounts[type] = amount;
    savable->GetObjectSaveData()->SetGenericValue(kSaveDataKey, record);
    HandIn();
}

// Tells the holder that this object's data has changed. Callers write their values first; without
// a holder the values stay in the object's data and nothing is handed in.
void Monolith::HandIn() {
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(_savable.get());
}

void Monolith::OnAllCurrentNeededResourcesGathered(int) {
    if (_isOpened) return;
    // Set before anything else, so a repeated event returns above, and a collector leaving during
    // the animation does not save payment progress.
    _isOpened = true;
    if (auto* g = _gatherController.get()) g->SetCanGatherResources(false);
    if (auto* o = _openController.get()) o->OpenMonolith(true);
    if (auto* s = _savable.get()) {
        // Saved as the animation begins, not when it ends: a game closed halfway through the
        // opening loads as open, with the pickup still to be taken.
        s->GetObjectSaveData()->SetGenericValue(kIsOpenedKey, true);
        // The false has to be written out, because OnLoading reads a missing key as a pickup
        // already taken.
        s->GetObjectSaveData()->SetGenericValue(kIsUpgradeCollectedKey, false);
        HandIn();
    }
}

// Reached by the controller's event after the animated opening, and by a direct call from
// OnLoading, since the instant opening raises no event.
void Monolith::OnMonolithOpened() {
    if (auto* u = upgradeIncreaser.get()) u->SetActive(true);
    if (auto* p = upgradeIncreaserParticle.get()) p->SetActive(true);
}

void Monolith::OnUpgradeIncreaserCollected() {
    _isUpgradeCollected = true;
    if (auto* p = upgradeIncreaserParticle.get()) p->SetActive(false);
    if (auto* s = _savable.get()) {
        s->GetObjectSaveData()->SetGenericValue(kIsUpgradeCollectedKey, true);
        HandIn();
    }
}

// An open stone is restored completely in the first branch and ignores stored payments. A closed
// one goes on to the payment record; if there is none, it keeps its starting price.
void Monolith::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    if (!data) return;
    if (auto opened = data->GetValueByKey<bool>(kIsOpenedKey)) _isOpened = *opened;
    if (_isOpened) {
        if (auto* g = _gatherController.get()) g->SetCanGatherResources(false);
        // Records from before the pickup was remembered count it as taken.
        const auto collected = data->GetValueByKey<bool>(kIsUpgradeCollectedKey);
        // No stored value gives true, a stored false gives false and a stored true gives true.
        _isUpgradeCollected = !collected || *collected;
        if (_isUpgradeCollected) {
            // The pickup's whole game object goes, and the reference is cleared so that later code
            // finds no pickup.
            if (auto* u = upgradeIncreaser.get()) engine::Destroy(u->gameObject());
            upgradeIncreaser = nullptr;
        }
        if (auto* o = _openController.get()) o->OpenMonolith(false);
        if (!_isUpgradeCollected) OnMonolithOpened();
        return;
    }
    if (!data->IsKeyExists(kSaveDataKey)) return;
    auto saved = data->GetValueByKey<std::shared_ptr<MonolithSaveData>>(kSaveDataKey);
    // Two things can be wrong: the value is not of the record type, or it is a null pointer. Both
    // are logged and leave the stage as configured.
    if (!saved || !*saved) {
        engine::Log::Error("Monolith {}: the stored \"{}\" is not a monolith record; it starts unpaid",
                           gameObject()->name(), kSaveDataKey);
        return;
    }
    if (auto* g = _gatherController.get())
        g->ReOrganize((*saved)->CurrentIndexOfNeededResources, (*saved)->LastNeededResourceTypesAndAmounts);
}
