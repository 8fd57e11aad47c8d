/*
 * Runs a building that is paid for in stages and grows a dome with each one, together with its
 * sinking top part and the pooled ring that spreads from the dome. Events from the gather
 * controller drive it: a paid stage is booked and saved first, then a queued sequence flies the
 * camera in, grows the dome, lowers the top part, pauses and flies the camera back. Completion
 * callbacks link those steps, and a missing camera or top part is skipped so that the chain still
 * reaches its end. The handlers share one record, which OnLoading replaces, and saving does
 * nothing until that has happened.
 */
#include "economy/buildings/pump_machine/pump_machine_building.h"

#include <algorithm>

#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/render/mesh_renderer.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/pool/pool_manager.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "framework/sequences/game_sequence.h"
#include "framework/sequences/game_sequence_controller.h"
#include "services/analytics/game_event_manager.h"
#include "world/camera/camera_controller.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"

ENGINE_REGISTER_COMPONENT(PumpMachineBuilding);
ENGINE_REGISTER_COMPONENT(PumpMachineTopPartMover);
ENGINE_REGISTER_COMPONENT(PumpShockWave);
ENGINE_REGISTER_RECORD(PumpMachineBuildingSaveData, "PumpMachineBuildingSaveData");

using Kind = Brindle::PoolManager::Pools::Types;

void PumpMachineBuildingSaveData::Describe(engine::Settings<PumpMachineBuildingSaveData>& s) {
    s.Field("LastNeededResourceTypesAndAmounts", &PumpMachineBuildingSaveData::LastNeededResourceTypesAndAmounts);
    s.Field("CurrentIndexOfNeededResources", &PumpMachineBuildingSaveData::CurrentIndexOfNeededResources);
    s.Field("AreAllNeededResourcesGathered", &PumpMachineBuildingSaveData::AreAllNeededResourcesGathered);
    s.Field("isPlayerEnteredDomeFirstTime", &PumpMachineBuildingSaveData::isPlayerEnteredDomeFirstTime);
}

namespace {
// Assigns rather than adds, so if a type is listed twice the later amount stands.
std::map<ResourceType, int> ToMap(const std::vector<std::pair<ResourceType, int>>& amounts) {
    std::map<ResourceType, int> out;
    for (const auto& [type, amount] : amounts) out[type] = amount;
    return out;
}
}  // namespace

void PumpMachineBuilding::Describe(engine::Settings<PumpMachineBuilding>& s) {
    s.Inherit<Building>();
    s.Field("dome", &PumpMachineBuilding::dome);
    s.Field("domeSizes", &PumpMachineBuilding::domeSizes);
    s.Field("cameraMovementPoints", &PumpMachineBuilding::cameraMovementPoints);
    s.Field("domeSizeIncreaseSequenceDuration", &PumpMachineBuilding::domeSizeIncreaseSequenceDuration);
}

void PumpMachineBuilding::Awake() { FindParts(); }

// May run more than once, from Awake and again from OpeningRoutine. A dome that is already set is
// kept, while the component references are looked up anew.
void PumpMachineBuilding::FindParts() {
    // A pump placed inside a dome area without a dome of its own grows the area's dome.
    if (!dome)
        if (auto* area = GetComponentInParent<DomeArea>(true)) dome = area->GetDome();
    _resourceGatherController = GetComponent<::ResourceGatherController>();
    _savableObject = GetComponent<SavableObject>();
    _topPartMover = GetComponent<PumpMachineTopPartMover>();
}

::ResourceGatherController* PumpMachineBuilding::ResourceGatherController() const {
    return _resourceGatherController.get();
}

// Stage indices run from 0 to this count minus one. A pump without a gather controller counts as
// having no stages, which callers treat as nothing to pay for.
int PumpMachineBuilding::StageCount() const {
    auto* gather = _resourceGatherController.get();
    return gather ? gather->ResourceNeedCount() : 0;
}

// Subscribes to the parts that are known at this moment, so FindParts has to come first. Each Add
// here needs its matching Remove in OnDisable, or handlers would pile up when the pump is switched
// off and on.
void PumpMachineBuilding::OnEnable() {
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &PumpMachineBuilding::OnLoading);
    if (auto* g = _resourceGatherController.get()) {
        g->CollectorExitedInteractionArea.Add(this, &PumpMachineBuilding::OnCollectorExitedInteractionArea);
        g->AllCurrentNeededResourcesGathered.Add(this, &PumpMachineBuilding::OnAllCurrentNeededResourcesGathered);
        g->AllNeededResourcesGathered.Add(this, &PumpMachineBuilding::OnAllNeededResourcesGathered);
    }
    if (auto* d = dome.get()) d->PlayerEnteredDome.Add(this, &PumpMachineBuilding::OnPlayerEnteredDome);
}

void PumpMachineBuilding::OnDisable() {
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &PumpMachineBuilding::OnLoading);
    if (auto* g = _resourceGatherController.get()) {
        g->CollectorExitedInteractionArea.Remove(this, &PumpMachineBuilding::OnCollectorExitedInteractionArea);
        g->AllCurrentNeededResourcesGathered.Remove(this, &PumpMachineBuilding::OnAllCurrentNeededResourcesGathered);
        g->AllNeededResourcesGathered.Remove(this, &PumpMachineBuilding::OnAllNeededResourcesGathered);
    }
    if (auto* d = dome.get()) d->PlayerEnteredDome.Remove(this, &PumpMachineBuilding::OnPlayerEnteredDome);
}

void PumpMachineBuilding::SetGathering(bool value) {
    if (auto* g = _resourceGatherController.get()) g->SetCanGatherResources(value);
}

engine::Transform* PumpMachineBuilding::DomeTransform() const {
    Dome* d = dome.get();
    return d ? d->transform() : nullptr;
}

void PumpMachineBuilding::CloseTopPart() {
    // The area may ask for this before Awake has looked the mover up.
    if (!_topPartMover) _topPartMover = GetComponent<PumpMachineTopPartMover>();
    if (auto* mover = _topPartMover.get()) {
        // Initialize comes before Close because it measures the raised position. Closing first
        // would make the closed position pass for the raised one, and the later rise would go
        // nowhere.
        mover->Initialize(StageCount(), 0);
        mover->Close();
    }
}

void PumpMachineBuilding::Initialize(bool atStart, float duration) { StartRoutine(OpeningRoutine(atStart, duration)); }

engine::Routine PumpMachineBuilding::OpeningRoutine(bool atStart, float duration) {
    // The dome area may open the pump before the pump itself has woken.
    if (!_resourceGatherController || !dome) FindParts();
    // Every part sits on the pump's own object, so they are all there once it wakes; a pump without a
    // top part still grows its dome.
    if (!_topPartMover) _topPartMover = GetComponent<PumpMachineTopPartMover>();
    const int stages = StageCount();
    Dome* d = dome.get();
    if (!atStart) {
        float size = 0.0f;
        if (d) {
            d->SetRenderersActive(true);
            // The scale is read before it is zeroed, since it is the size the dome has to grow
            // back to.
            size = d->transform()->localScale().x;
            d->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
        }
        PumpMachineTopPartMover* mover = _topPartMover.get();
        if (mover) {
            mover->Initialize(stages, 0);
            mover->Close();
        }
        if (d) d->IncreaseDomeSize(size, duration);
        // The radius is half the dome's uniform scale: a dome of scale 10 sends out a wave of 5.
        DoInitialShockWave(size * 0.5f, duration);
        // With nothing to pay for, the pump takes no resources and its top part stays closed.
        // Otherwise the part rises over the same time as the dome grows.
        if (stages == 0)
            SetGathering(false);
        else if (mover)
            mover->MoveTopPartToInitialPosition(duration);
        co_return;
    }
    // The dome starts at the scale it already has; OnLoading may then set it to the size of the
    // last paid stage.
    if (d) d->Initialize(d->transform()->localScale().x);
    if (stages == 0) {
        SetGathering(false);
        CloseTopPart();
    }
    if (!_savableObject) co_return;
    StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

void PumpMachineBuilding::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    std::shared_ptr<PumpMachineBuildingSaveData> loaded;
    // A missing key is the normal case of a pump with no record yet and passes without a warning.
    // A key that holds a null or another type is logged. Both end in a default record.
    if (data && data->IsKeyExists(kSaveKey)) {
        auto value = data->GetValueByKey<std::shared_ptr<PumpMachineBuildingSaveData>>(kSaveKey);
        if (!value || !*value) {
            engine::Log::Warning("Pump machine {}: its saved record is of another kind; it starts afresh",
                                 gameObject()->name());
        } else {
            loaded = *value;
        }
    }
    // The pump works on its own copy, so later changes reach the stored object through Save and
    // not by a shared pointer.
    _saveData = loaded ? std::make_shared<PumpMachineBuildingSaveData>(*loaded)
                       : std::make_shared<PumpMachineBuildingSaveData>();
    // Set before the replay below: while it is false, OnPlayerEnteredDome would just note the
    // entry again, and Save would return without writing.
    _recordLoaded = true;
    if (_enteredBeforeLoad) {
        _enteredBeforeLoad = false;
        OnPlayerEnteredDome();
    }

    const int stages = StageCount();
    if (stages == 0) {
        SetGathering(false);
        return;
    }
    Dome* d = dome.get();
    // The finished flag is checked before the index, because a fully paid pump shows the last dome
    // size and a closed top part whatever index was saved.
    if (_saveData->AreAllNeededResourcesGathered) {
        if (d && !domeSizes.empty()) d->Initialize(domeSizes.back());
        CloseTopPart();
        SetGathering(false);
        return;
    }
    // The saved index may not fit the present number of stages: with three stages, a saved 5
    // becomes 2. The return for zero stages above keeps the upper bound from falling below the
    // lower one, which std::clamp does not allow.
    const int k = std::clamp(_saveData->CurrentIndexOfNeededResources, 0, stages - 1);
    _saveData->CurrentIndexOfNeededResources = k;
    // Index k means that k stages are paid, so the dome has the size reached by stage k - 1: k = 2
    // gives domeSizes[1]. At k = 0 nothing is paid and the dome keeps its current scale. If the
    // list is too short, the dome is left as it is.
    if (d) {
        if (k == 0)
            d->Initialize(d->transform()->localScale().x);
        else if (k - 1 < static_cast<int>(domeSizes.size()))
            d->Initialize(domeSizes[k - 1]);
    }
    // The top part is placed k steps down at once, without a tween, to match the stages already
    // paid.
    if (auto* mover = _topPartMover.get()) mover->Initialize(stages, k);
    if (auto* g = _resourceGatherController.get()) g->ReOrganize(k, _saveData->LastNeededResourceTypesAndAmounts);
}

// Saves progress while a collector is present. The timer stands still without one. If the interval
// has passed but nothing has been gathered, the timer is not reset, so the save follows as soon as
// something is.
void PumpMachineBuilding::Update() {
    auto* g = _resourceGatherController.get();
    if (!g || !g->GetCollector()) return;
    _saveTimer += engine::Time::deltaTime();
    if (_saveTimer < kSaveInterval || !g->IsResourceGathered()) return;
    _saveTimer = 0.0f;
    CopyLiveAmountsIntoRecord();
    const auto& left = g->CurrentNeededResourcesAndAmounts();
    if (!left.empty())
        engine::Log::Info("Pump Machine {} needs {} {}", gameObject()->name(), ResourceTypeName(left.front().first),
                          left.front().second);
    Save();
}

void PumpMachineBuilding::CopyLiveAmountsIntoRecord() {
    if (auto* g = _resourceGatherController.get())
        _saveData->LastNeededResourceTypesAndAmounts = ToMap(g->CurrentNeededResourcesAndAmounts());
}

void PumpMachineBuilding::OnCollectorExitedInteractionArea(Collector*) {
    // While a sequence is pending, the record already holds the whole next stage, and copying the
    // controller's live amounts could overwrite it. A finished pump has its amounts cleared for
    // good. The save below runs in either case.
    if (auto* g = _resourceGatherController.get(); g && g->IsResourceGathered() && !_saveData->AreAllNeededResourcesGathered &&
                                                   !IsInSequence())
        CopyLiveAmountsIntoRecord();
    Save();
}

void PumpMachineBuilding::OnAllCurrentNeededResourcesGathered(int index) {
    const int domeId = dome ? dome->DomeId() : 0;
    GameEventManager::Instance()->PumpMachineQuestCompleted(LevelManager::RevealedLevelId(), domeId, index);
    Brindle::EventManager::Get<DomeSizeIncreaseSequenceCallback>().Execute(domeId, true);
    DomeSizeIncreaseSequenceStarted.Raise();
    // Gathering stays off during the sequence; OnCameraReturned turns it on again if a stage is
    // left.
    SetGathering(false);

    // The payment is booked now, not when the sequence ends: a restart in between must find the next
    // stage, whole, and the dome at this stage's size.
    const int next = index + 1;
    // The last stage has no successor: with three stages, index 2 gives next = 3 and this block is
    // skipped. OnAllNeededResourcesGathered books that case.
    if (auto* g = _resourceGatherController.get(); g && next < StageCount()) {
        _saveData->CurrentIndexOfNeededResources = next;
        _saveData->LastNeededResourceTypesAndAmounts.clear();
        // Entries of the same type are added up, so 5 and 3 of one type are stored as 8. The map
        // is cleared first so that the sums start from zero.
        for (const auto& e : g->resourcesNeeded[next].resourceTypeResourceAmountEntries)
            _saveData->LastNeededResourceTypesAndAmounts[e.resourceType] += e.amount;
        Save();
    }

    // Counted before the sequence is handed over, so IsInSequence already holds while it waits in
    // the queue. OnCameraReturned takes the count down again.
    ++_sequencesPending;
    engine::Ref<PumpMachineBuilding> self(this);
    GameSequenceController::AddNewGameSequence(std::make_shared<GameSequence>(
        [self, index] {
            if (auto* pump = self.get()) pump->PumpMachineDomeSizeIncreaseActions(index);
        },
        engine::Ref<ISequenceable>(this)));
}

void PumpMachineBuilding::OnAllNeededResourcesGathered() {
    _saveData->AreAllNeededResourcesGathered = true;
    // The index is kept for completeness of the record; on loading, the finished flag decides
    // before the index is looked at.
    if (auto* g = _resourceGatherController.get()) _saveData->CurrentIndexOfNeededResources = g->CurrentIndex();
    _saveData->LastNeededResourceTypesAndAmounts.clear();
    Save();
}

// Plays one paid stage. The camera flies to the stage's first point and the growth starts on
// arrival; without a camera or such a point, it starts at once.
void PumpMachineBuilding::PumpMachineDomeSizeIncreaseActions(int index) {
    CameraController* camera = CameraController::Instance();
    engine::Transform* from = index < static_cast<int>(cameraMovementPoints.size())
                                  ? cameraMovementPoints[index].fromPoint.get()
                                  : nullptr;
    engine::Ref<PumpMachineBuilding> self(this);
    // Dome, shock wave, camera and top part all start here with the same duration. The top part's
    // completion carries the sequence on, so a pump without a mover calls the next step directly.
    // The callback outlives this call, hence the reference that is checked again before use.
    auto onArrival = [self, index] {
        PumpMachineBuilding* pump = self.get();
        if (!pump) return;
        const float d = pump->domeSizeIncreaseSequenceDuration;
        const float size = index < static_cast<int>(pump->domeSizes.size()) ? pump->domeSizes[index] : 0.0f;
        if (Dome* dm = pump->dome.get()) dm->IncreaseDomeSize(size, d);
        pump->DoInitialShockWave(size * 0.5f, d);
        CameraController* cam = CameraController::Instance();
        engine::Transform* to = index < static_cast<int>(pump->cameraMovementPoints.size())
                                    ? pump->cameraMovementPoints[index].toPoint.get()
                                    : nullptr;
        if (cam && to) cam->MoveToPoint(to, d);
        // Steps are counted from the raised position, so paying stage 0 lowers the part to step 1.
        // That is the same place OnLoading gives it for k = 1.
        if (auto* mover = pump->_topPartMover.get())
            mover->MoveTopPartDown(index + 1, d, [self, index] {
                if (auto* p = self.get()) p->OnTopPartLowered(index);
            });
        else
            pump->OnTopPartLowered(index);
    };
    if (camera && from)
        camera->MoveToPoint(from, kCameraFlightDuration, onArrival);
    else
        onArrival();
}

void PumpMachineBuilding::OnTopPartLowered(int index) { StartRoutine(WaitThenReturnCamera(index)); }

engine::Routine PumpMachineBuilding::WaitThenReturnCamera(int index) {
    co_await engine::SecondsRealtime(kLookDuration);
    engine::Ref<PumpMachineBuilding> self(this);
    // The sequence has to end even without a camera. If OnCameraReturned were not reached,
    // gathering would stay off and the pending count would stay up.
    if (CameraController* camera = CameraController::Instance())
        camera->MoveToFollowPosition(kCameraFlightDuration, [self, index] {
            if (auto* p = self.get()) p->OnCameraReturned(index);
        });
    else
        OnCameraReturned(index);
}

void PumpMachineBuilding::OnCameraReturned(int index) {
    if (CameraController* camera = CameraController::Instance()) camera->SetCanFollow(true, 0.0f);
    const int domeId = dome ? dome->DomeId() : 0;
    Brindle::EventManager::Get<DomeSizeIncreaseSequenceCallback>().Execute(domeId, false);
    // Only a stage with a successor opens gathering again: with three stages, indices 0 and 1 do,
    // and index 2 leaves it off.
    if (index < StageCount() - 1) {
        SetGathering(true);
        if (auto* g = _resourceGatherController.get()) {
            // The index and amounts booked at payment are replaced by what the controller now
            // reports.
            _saveData->CurrentIndexOfNeededResources = g->CurrentIndex();
            CopyLiveAmountsIntoRecord();
        }
        Save();
    }
    // Lowered before the events are raised, so listeners that ask IsInSequence no longer count
    // this stage. The check keeps the count from going below zero.
    if (_sequencesPending > 0) --_sequencesPending;
    DomeSizeIncreaseSequenceCompleted.Raise();
    SequenceCompleteCallback.Raise();
}

void PumpMachineBuilding::OnPlayerEnteredDome() {
    // Before loading, the record is a default one that says the dome was never entered, so an
    // entry reported now could repeat one from an earlier session. It is remembered and replayed
    // by OnLoading.
    if (!_recordLoaded) {
        _enteredBeforeLoad = true;
        return;
    }
    Dome* d = dome.get();
    // When the dome does not send the event, the flag stays unset, so a later entry can still be
    // reported.
    if (!d || _saveData->isPlayerEnteredDomeFirstTime || !d->SendEnteredEvent()) return;
    const float playTime = GameManager::Instance() ? GameManager::Instance()->GetTotalPlaytime() : 0.0f;
    GameEventManager::Instance()->PlayerEnteredDome(LevelManager::RevealedLevelId(), d->DomeId(), playTime);
    _saveData->isPlayerEnteredDomeFirstTime = true;
    Save();
}

// The wave is decoration: without a pool manager, a dome or a spawned object, it is left out and
// the caller carries on.
void PumpMachineBuilding::DoInitialShockWave(float radius, float duration) {
    auto* pools = Brindle::PoolManager::PoolManager::Instance();
    engine::Transform* at = DomeTransform();
    if (!pools || !at) return;
    engine::GameObject* go = pools->Spawn(Kind::PumpMachineShockWave, at->position(), engine::Quaternion::identity());
    if (!go) return;
    if (auto* wave = go->GetComponent<PumpShockWave>()) wave->InitializeShockWave(radius, duration);
}

void PumpMachineBuilding::WriteRecord() {
    if (auto* s = _savableObject.get()) s->GetObjectSaveData()->SetGenericValue(kSaveKey, *_saveData);  // a copy: the record never changes behind the store
}

void PumpMachineBuilding::Save() {
    SavableObject* s = _savableObject.get();
    // Until the record is loaded, _saveData holds defaults, and writing them would replace the
    // stored progress.
    if (!s || !_recordLoaded) return;
    // The record goes into the object's data before the holder is told of the change, so that the
    // holder is not handed the old contents.
    WriteRecord();
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}

// ---- top part

void PumpMachineTopPartMover::Measure() {
    // Measured once, while the part is still raised. A second measurement after a move would take
    // the lowered position as the start. Without a top part the flag stays false, so a later call
    // tries again.
    if (_isTopPartInitialPosCalculated) return;
    engine::Transform* top = topPart.get();
    engine::Transform* base = basePart.get();
    if (!top) return;
    _topPartInitialLocalPos = top->localPosition();
    // Without a base the distance is 0, so every step is 0 and the top part does not sink.
    _distBetweenTopAndBaseParts = base ? engine::Vector3::Distance(top->position(), base->position()) : 0.0f;
    _isTopPartInitialPosCalculated = true;
}

void PumpMachineTopPartMover::Initialize(int domeScaleStepCount, int currentStepIndex) {
    Measure();
    // With no steps there is nothing to divide by. The measurement above has still been taken, so
    // the raised position is known.
    if (domeScaleStepCount <= 0) return;
    // The whole way to the base is shared equally: a distance of 6 over 3 stages gives steps of 2,
    // and index 2 puts the part 4 below its raised position.
    _movementForEachStep = _distBetweenTopAndBaseParts / static_cast<float>(domeScaleStepCount);
    if (auto* top = topPart.get()) top->SetLocalPosition(CalculateMovementPosition(currentStepIndex));
}

// Works from the raised position and not from where the part is now, so asking twice for the same
// index gives the same place and errors do not add up.
engine::Vector3 PumpMachineTopPartMover::CalculateMovementPosition(int index) const {
    return _topPartInitialLocalPos - engine::Vector3::up() * (_movementForEachStep * static_cast<float>(index));
}

void PumpMachineTopPartMover::MoveTopPartDown(int currentStepIndex, float duration,
                                              std::function<void()> onCompleteCallback) {
    engine::Transform* top = topPart.get();
    // The callback runs even without a top part, because the caller's sequence waits for it.
    if (!top) {
        if (onCompleteCallback) onCompleteCallback();
        return;
    }
    auto t = engine::Tween::LocalMove(top, CalculateMovementPosition(currentStepIndex), duration)
                 .SetEase(engine::Ease::Linear);
    if (onCompleteCallback) t.OnComplete(std::move(onCompleteCallback), this);
}

void PumpMachineTopPartMover::MoveTopPartToInitialPosition(float duration) {
    // An earlier rise is stopped first, so that two tweens do not pull on the same part.
    if (_raiseTween) _raiseTween.Kill(false);
    engine::Transform* top = topPart.get();
    if (!top) return;
    _raiseTween = engine::Tween::LocalMoveY(top, _topPartInitialLocalPos.y, duration).SetEase(engine::Ease::Linear);
}

void PumpMachineTopPartMover::Close() {
    engine::Transform* top = topPart.get();
    engine::Transform* base = basePart.get();
    if (top && base) top->SetLocalPosition(base->localPosition());
}

// ---- shock wave

void PumpShockWave::Awake() {
    _renderer = GetComponentInChildren<engine::MeshRenderer>(true);
    // A ring without a material only grows; asking it for its own copy would give it nothing to copy.
    if (_renderer && !_renderer->sharedMaterial()) _renderer = nullptr;
    // The colour is taken before the first fade, so that each reuse of the pooled ring can start
    // from it again.
    if (auto* r = _renderer.get())
        if (engine::Material* m = r->material()) _initialColor = m->color();
}

void PumpShockWave::InitializeShockWave(float radius, float waveDuration) {
    // A ring from the pool may still carry the scale, colour or running sequence of its last use.
    ResetShockWave();
    // A duration of zero or less falls back to the component's own: 0 passed in with a field of 1
    // gives a wave of 1 second.
    const float d = waveDuration > 0.0f ? waveDuration : duration;
    auto seq = engine::Sequence::Create();
    seq.SetTarget(this);
    seq.Append(engine::Tween::Scale(transform(), radius, d).SetEase(engine::Ease::InOutSine));
    // The fade is joined to the growth, so both run together over the same time. Without a
    // renderer, the ring just grows.
    if (auto* r = _renderer.get()) {
        engine::Ref<engine::MeshRenderer> renderer(r);
        const engine::Color start = _initialColor;
        // Alpha alone runs down to zero while red, green and blue keep their starting values. The
        // renderer is checked on each update because the tween may outlast it.
        seq.Join(engine::Tween::Value(
                     start.a, 0.0f, d,
                     [renderer, start](float a) {
                         if (auto* mr = renderer.get())
                             if (engine::Material* m = mr->material()) m->SetColor({start.r, start.g, start.b, a});
                     },
                     this)
                     .SetEase(engine::Ease::InOutSine));
    }
    seq.OnComplete(this, &PumpShockWave::ResetAndDespawn);
    _sequence = seq;
}

// The sequence is stopped before scale and colour are restored; left running, it would write over
// them on its next update.
void PumpShockWave::ResetShockWave() {
    if (_sequence) _sequence.Kill(false);
    transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    if (auto* r = _renderer.get())
        if (engine::Material* m = r->material()) m->SetColor(_initialColor);
}

// Runs when the wave completes, and through IDespawnable. The ring is reset before it goes back,
// so it lies in the pool at zero scale and in its starting colour. Without a pool manager it has
// nowhere to return to and is destroyed.
void PumpShockWave::ResetAndDespawn() {
    ResetShockWave();
    if (auto* pools = Brindle::PoolManager::PoolManager::Instance())
        pools->Despawn(Kind::PumpMachineShockWave, gameObject());
    else
        engine::Destroy(gameObject());
}
