/*
 * Takes a rocket from staged payment to an opened dome area and keeps its progress across
 * restarts. Gathering events advance a record that Save writes out, and the last stage queues
 * LaunchRocket. From there each step hands over to the next by a delayed call or a completion
 * callback: flight, arrival, booster release, area opening, camera return. The chain has to reach
 * OnCameraReturned, where SequenceCompleteCallback is raised. Two flags mark the launch: the
 * record's is set when the last stage is paid, _isLaunched when the launch starts or a flown
 * rocket is loaded.
 */
#include "world/rocket/pump_machine_rocket.h"

#include <algorithm>

#include "economy/transfer/resource_gather_controller.h"
#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "framework/sequences/game_sequence.h"
#include "framework/sequences/game_sequence_controller.h"
#include "services/analytics/game_event_manager.h"
#include "world/camera/camera_controller.h"
#include "world/dome/dome.h"
#include "world/dome/dome_area.h"
#include "world/flow/level_manager.h"
#include "world/fog/fog_of_war_controller.h"
#include "world/planet/planet.h"
#include "world/planet/planet_data_entry.h"
#include "world/rendering/curved_world_manager.h"
#include "world/rocket/pump_machine_rocket_fuse.h"
#include "world/rocket/pump_machine_rocket_movement_controller.h"

ENGINE_REGISTER_COMPONENT(PumpMachineRocket);
ENGINE_REGISTER_RECORD(PumpMachineRocketSaveData, "PumpMachineRocketSaveData");

void PumpMachineRocketSaveData::Describe(engine::Settings<PumpMachineRocketSaveData>& s) {
    s.Field("LastNeededResourceTypesAndAmounts", &PumpMachineRocketSaveData::LastNeededResourceTypesAndAmounts);
    s.Field("CurrentIndexOfNeededResources", &PumpMachineRocketSaveData::CurrentIndexOfNeededResources);
    s.Field("IsLaunched", &PumpMachineRocketSaveData::IsLaunched);
}

namespace {

// The planet the rocket stands on: its own ancestor, else the one the level manager has open.
Planet* PlanetOf(const engine::Component* c) {
    if (auto* own = c->GetComponentInParent<Planet>(true)) return own;
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->CurrentPlanet() : nullptr;
}

FogOfWarController* FogOf(const engine::Component* c) {
    Planet* planet = PlanetOf(c);
    return planet ? planet->GetFogOfWarController() : nullptr;
}

// Without planet data it falls back to the curve of a default-built entry, so the world flattened
// for the flight still has a value to return to.
float CurveAmountOf(const engine::Component* c) {
    Planet* planet = PlanetOf(c);
    const PlanetDataEntry* data = planet ? planet->GetPlanetDataEntry() : nullptr;
    return data ? data->curveAmount : PlanetDataEntry{}.curveAmount;
}

// Real-time delays are delayed calls, not waiting routines: the rocket's own object is switched off
// in the middle of its sequence, and what it scheduled must still happen.
void After(float seconds, std::function<void()> fn, const engine::Object* owner) {
    engine::Tween::DelayedCall(seconds, std::move(fn), owner).SetIgnoreTimeScale(true);
}

}  // namespace

void PumpMachineRocket::Describe(engine::Settings<PumpMachineRocket>& s) {
    s.Field("pumpMachineRocketId", &PumpMachineRocket::pumpMachineRocketId);
    s.Field("connectedDomeArea", &PumpMachineRocket::connectedDomeArea);
    s.Field("connectedDomeAreaName", &PumpMachineRocket::connectedDomeAreaName);
    s.Field("delayBeforeLaunch", &PumpMachineRocket::delayBeforeLaunch);
    s.Field("cameraMoveDelayOnStart", &PumpMachineRocket::cameraMoveDelayOnStart);
    s.Field("cameraMoveDurationToConnectedDome", &PumpMachineRocket::cameraMoveDurationToConnectedDome);
    s.Field("cameraMoveDurationToFollowPos", &PumpMachineRocket::cameraMoveDurationToFollowPos);
    s.Field("camShakeDurationMoveUp", &PumpMachineRocket::camShakeDurationMoveUp);
    s.Field("camShakeStrMoveUp", &PumpMachineRocket::camShakeStrMoveUp);
    s.Field("camShakeVibratoMoveUp", &PumpMachineRocket::camShakeVibratoMoveUp);
    s.Field("camShakeDurationMoveDown", &PumpMachineRocket::camShakeDurationMoveDown);
    s.Field("camShakeStrMoveDown", &PumpMachineRocket::camShakeStrMoveDown);
    s.Field("camShakeVibratoMoveDown", &PumpMachineRocket::camShakeVibratoMoveDown);
    s.Field("delayAfterRocketSeparation", &PumpMachineRocket::delayAfterRocketSeparation);
    s.Field("rocketParticles", &PumpMachineRocket::rocketParticles);
    s.Field("camMovePoint", &PumpMachineRocket::camMovePoint);
    s.Field("rocketModel", &PumpMachineRocket::rocketModel);
    s.Field("launchParticleDelay", &PumpMachineRocket::launchParticleDelay);
    s.Field("rocketLaunchAndLandParticle", &PumpMachineRocket::rocketLaunchAndLandParticle);
    s.Field("rockets", &PumpMachineRocket::rockets);
}

void PumpMachineRocket::Awake() {
    _resourceGatherController = GetComponent<::ResourceGatherController>();
    _savableObject = GetComponent<SavableObject>();
    _movementController = GetComponent<PumpMachineRocketMovementController>();
    _saveData = std::make_shared<PumpMachineRocketSaveData>();
    ConnectedDomeArea();
}

// Resolves the area once and caches it. A reference already set wins over the name, and with
// neither the result is null without an error.
DomeArea* PumpMachineRocket::ConnectedDomeArea() {
    if (connectedDomeArea || connectedDomeAreaName.empty()) return connectedDomeArea.get();
    // Closed areas are inactive until their rocket opens them, so the search takes inactive ones.
    engine::Transform* top = transform();
    if (Planet* planet = GetComponentInParent<Planet>(true))
        top = planet->transform();
    else
        while (top->parent()) top = top->parent();
    for (DomeArea* area : top->GetComponentsInChildren<DomeArea>(true)) {
        if (area->gameObject()->name() != connectedDomeAreaName) continue;
        connectedDomeArea = area;
        return area;
    }
    engine::Log::Error("Rocket {}: no dome area named \"{}\" on its planet; the launch opens nothing",
                       gameObject()->name(), connectedDomeAreaName);
    // Clearing the name makes later calls return null at the first check, so a failed search runs
    // and logs once.
    connectedDomeAreaName.clear();
    return nullptr;
}

::ResourceGatherController* PumpMachineRocket::ResourceGatherController() const {
    return _resourceGatherController.get();
}

void PumpMachineRocket::OnEnable() {
    if (auto* g = _resourceGatherController.get()) {
        g->AllCurrentNeededResourcesGathered.Add(this, &PumpMachineRocket::OnAllCurrentNeededResourcesGathered);
        g->CollectorExitedInteractionArea.Add(this, &PumpMachineRocket::OnCollectorExitedInteractionArea);
    }
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &PumpMachineRocket::OnLoading);
}

void PumpMachineRocket::OnDisable() {
    if (auto* g = _resourceGatherController.get()) {
        g->AllCurrentNeededResourcesGathered.Remove(this, &PumpMachineRocket::OnAllCurrentNeededResourcesGathered);
        g->CollectorExitedInteractionArea.Remove(this, &PumpMachineRocket::OnCollectorExitedInteractionArea);
    }
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &PumpMachineRocket::OnLoading);
}

void PumpMachineRocket::Start() {
    if (!_savableObject) return;
    StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

void PumpMachineRocket::SetGathering(bool value) {
    if (auto* g = _resourceGatherController.get()) g->SetCanGatherResources(value);
}

// Restores the record, then either opens the area of a flown rocket or puts the gatherer back at
// the saved stage. With no saved entry, the fresh record from Awake goes through the same steps.
void PumpMachineRocket::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    if (data && data->IsKeyExists(kSaveKey)) {
        auto value = data->GetValueByKey<std::shared_ptr<PumpMachineRocketSaveData>>(kSaveKey);
        if (value && *value)
            _saveData = std::make_shared<PumpMachineRocketSaveData>(**value);
        else
            engine::Log::Warning("Rocket {}: its saved record is of another kind; it starts afresh",
                                 gameObject()->name());
    }
    if (_saveData->IsLaunched) {
        // Flown before: the area it opened is open, at once and without a word to the rest of the game.
        if (DomeArea* area = ConnectedDomeArea()) {
            area->gameObject()->SetActive(true);
            area->Initialize(true);
        }
        SetGathering(false);
        _isLaunched = true;
        gameObject()->SetActive(false);
        return;
    }
    auto* g = _resourceGatherController.get();
    if (!g) return;
    const int stages = g->ResourceNeedCount();
    // std::clamp needs an upper bound that is not below the lower one, and zero stages would make
    // it -1.
    if (stages == 0) return;
    // A saved index past the configured stages is pulled back: 5 with three stages becomes 2.
    _saveData->CurrentIndexOfNeededResources = std::clamp(_saveData->CurrentIndexOfNeededResources, 0, stages - 1);
    g->ReOrganize(_saveData->CurrentIndexOfNeededResources, _saveData->LastNeededResourceTypesAndAmounts);
}

// Saves at most once per kSaveInterval while a collector is present. The timer is not reset when
// nothing has been gathered, so after 3 idle seconds the first gathered payment is saved in the
// next update that sees it, not two seconds later.
void PumpMachineRocket::Update() {
    auto* g = _resourceGatherController.get();
    // The record's flag covers the gap between the last payment and the queued launch, while
    // _isLaunched can still be false.
    if (!g || !g->GetCollector() || _isLaunched || _saveData->IsLaunched) return;
    _saveTimer += engine::Time::deltaTime();
    if (_saveTimer < kSaveInterval || !g->IsResourceGathered()) return;
    _saveTimer = 0.0f;
    CopyLiveAmountsIntoRecord();
    Save();
}

void PumpMachineRocket::CopyLiveAmountsIntoRecord() {
    auto* g = _resourceGatherController.get();
    if (!g) return;
    // Clearing first drops resource types the gatherer no longer lists; they would otherwise stay
    // in the record from an earlier copy.
    _saveData->LastNeededResourceTypesAndAmounts.clear();
    for (const auto& [type, amount] : g->CurrentNeededResourcesAndAmounts())
        _saveData->LastNeededResourceTypesAndAmounts[type] = amount;
}

// Leaving saves at once instead of waiting for the timer, which restarts at zero for the next
// visit. Once the launch is booked the amounts are left alone, but the record is still saved.
void PumpMachineRocket::OnCollectorExitedInteractionArea(Collector*) {
    _saveTimer = 0.0f;
    auto* g = _resourceGatherController.get();
    if (g && g->IsResourceGathered() && !_saveData->IsLaunched) CopyLiveAmountsIntoRecord();
    Save();
}

void PumpMachineRocket::OnApplicationFocus(bool hasFocus) {
    // The group is written as the game goes to the background: it must hold what has been paid by now.
    if (hasFocus || _saveData->IsLaunched) return;
    auto* g = _resourceGatherController.get();
    if (!g || !g->GetCollector() || !g->IsResourceGathered()) return;
    CopyLiveAmountsIntoRecord();
    Save();
}

// The index counts from zero: with three stages, 0 and 1 advance the record and 2 launches.
void PumpMachineRocket::OnAllCurrentNeededResourcesGathered(int index) {
    if (auto* events = GameEventManager::Instance())
        events->PumpMachineRocketQuestCompleted(Planet::LevelIdFor(this), pumpMachineRocketId, index);
    auto* g = _resourceGatherController.get();
    const int stages = g ? g->ResourceNeedCount() : 0;
    // A missing gatherer counts as zero stages and takes this branch, so the other branch can use
    // g without a check.
    if (index + 1 >= stages) {
        SetGathering(false);
        // The queued launch may run after the rocket is gone, so it holds a reference that it
        // checks first, not a bare pointer.
        engine::Ref<PumpMachineRocket> self(this);
        GameSequenceController::AddNewGameSequence(std::make_shared<GameSequence>(
            [self] {
                if (auto* rocket = self.get()) rocket->LaunchRocket();
            },
            engine::Ref<ISequenceable>(this)));
        // The launch is booked at payment, not at take-off. A restart before or during the flight
        // then loads the rocket as flown and opens the area, instead of asking for the last
        // payment again.
        _saveData->IsLaunched = true;
        _saveData->CurrentIndexOfNeededResources = index;
    } else {
        // The controller moves on to the next stage right after this call: the record books that
        // stage whole now, so a restart in between neither loses nor repeats a payment.
        _saveData->CurrentIndexOfNeededResources = index + 1;
        _saveData->LastNeededResourceTypesAndAmounts.clear();
        // Amounts are added up in case a stage lists one type twice: entries of 10 and 5 leave 15
        // owed.
        for (const auto& e : g->resourcesNeeded[index + 1].resourceTypeResourceAmountEntries)
            _saveData->LastNeededResourceTypesAndAmounts[e.resourceType] += e.amount;
    }
    Save();
}

void PumpMachineRocket::LaunchRocket() {
    Brindle::EventManager::Get<PumpMachineRocketLaunched>().Execute();
    if (auto* events = GameEventManager::Instance())
        events->PumpMachineRocketLaunched(Planet::LevelIdFor(this), pumpMachineRocketId);
    _isLaunched = true;
    for (const auto& p : rocketParticles)
        if (p) p->SetActive(true);

    // With the default delays the particle burst plays 0.1 seconds after this point and the flight
    // starts at 0.5, both in real time.
    engine::Ref<PumpMachineRocket> self(this);
    After(
        launchParticleDelay,
        [self] {
            if (auto* r = self.get())
                if (auto* ps = r->rocketLaunchAndLandParticle.get()) ps->Play(true);
        },
        this);
    DomeArea* area = ConnectedDomeArea();
    // The landing place is fixed here and passed by value along the delayed calls, so flight and
    // camera share one target. Without an area the rocket comes down where it stands.
    const engine::Vector3 landing = area ? area->transform()->position() : transform()->position();
    After(
        delayBeforeLaunch,
        [self, landing] {
            if (auto* r = self.get()) r->StartFlight(landing);
        },
        this);
}

void PumpMachineRocket::StartFlight(engine::Vector3 landing) {
    if (CameraController* camera = CameraController::Instance())
        camera->ShakeCamera(camShakeDurationMoveUp, camShakeStrMoveUp, camShakeVibratoMoveUp);
    // The fog is given the model here and told to let go of it in OnCameraReturned, so the two
    // calls belong together.
    if (FogOfWarController* fog = FogOf(this)) fog->SetPumpMachineRocket(rocketModel.get());
    engine::Ref<PumpMachineRocket> self(this);
    if (auto* mover = _movementController.get()) {
        mover->Move(landing, landing, [self] {
            if (auto* r = self.get()) r->ArrivedToConnectedDomeArea();
        });
    } else {
        engine::Log::Error("Rocket {} has no movement controller; it lands where it stands", gameObject()->name());
        // Arrival is still reported without a mover, so the area opens and the sequence can end.
        After(0.0f, [self] { if (auto* r = self.get()) r->ArrivedToConnectedDomeArea(); }, this);
    }
    After(
        cameraMoveDelayOnStart,
        [self, landing] {
            if (auto* r = self.get()) r->MoveCameraToLanding(landing);
        },
        this);
}

void PumpMachineRocket::MoveCameraToLanding(engine::Vector3 landing) {
    // The world flattens over the same time as the camera travels; OnConnectedAreaOpened brings
    // the curve back.
    if (CurvedWorldManager* curve = CurvedWorldManager::Instance())
        curve->SetCurveAmount(0.0f, cameraMoveDurationToConnectedDome);
    CameraController* camera = CameraController::Instance();
    if (!camera) return;
    if (engine::Transform* point = camMovePoint.get()) {
        camera->MoveToPoint(point, cameraMoveDurationToConnectedDome);
        return;
    }
    // The camera keeps its height and stops kCameraBackOffset short of the landing along z: for a
    // landing at (10, 0, 40) and a height of 20 it goes to (10, 20, 25).
    const float height = camera->transform()->position().y;
    camera->MoveToPoint(engine::Vector3{landing.x, height, landing.z - kCameraBackOffset},
                        cameraMoveDurationToConnectedDome);
}

void PumpMachineRocket::ArrivedToConnectedDomeArea() {
    for (const auto& p : rocketParticles)
        if (p) p->SetActive(false);
    if (CameraController* camera = CameraController::Instance())
        camera->ShakeCamera(camShakeDurationMoveDown, camShakeStrMoveDown, camShakeVibratoMoveDown);
    engine::Ref<PumpMachineRocket> self(this);
    // The area opens from the callback, so by default the boosters have two seconds to fall before
    // the model is hidden.
    SeparateRockets([self] {
        if (auto* r = self.get()) r->OpenConnectedArea();
    });
}

void PumpMachineRocket::SeparateRockets(std::function<void()> onCompleteCallback) {
    // Boosters destroy themselves after sinking, so an entry here can have become empty.
    for (const auto& fuse : rockets)
        if (fuse) fuse->Separate();
    if (onCompleteCallback) After(delayAfterRocketSeparation, std::move(onCompleteCallback), this);
}

void PumpMachineRocket::SeparateTest() { SeparateRockets({}); }

void PumpMachineRocket::OpenConnectedArea() {
    // Separate has already moved the boosters out of the rocket's hierarchy, so hiding the model
    // does not hide them.
    if (engine::Transform* model = rocketModel.get()) model->gameObject()->SetActive(false);
    engine::Ref<PumpMachineRocket> self(this);
    auto opened = [self] {
        if (auto* r = self.get()) r->OnConnectedAreaOpened();
    };
    // With no area to report back, the callback is called directly so that the camera still
    // returns and the sequence still ends.
    if (DomeArea* area = ConnectedDomeArea())
        area->Initialize(false, opened);
    else
        opened();
}

void PumpMachineRocket::OnConnectedAreaOpened() {
    if (CurvedWorldManager* curve = CurvedWorldManager::Instance())
        curve->SetCurveAmount(CurveAmountOf(this), cameraMoveDurationToFollowPos);
    engine::Ref<PumpMachineRocket> self(this);
    auto back = [self] {
        if (auto* r = self.get()) r->OnCameraReturned();
    };
    if (CameraController* camera = CameraController::Instance())
        camera->MoveToFollowPosition(cameraMoveDurationToFollowPos, back);
    else
        back();
}

void PumpMachineRocket::OnCameraReturned() {
    // Switching the object off does not stop this method, and PlanetOf also searches through
    // inactive objects, so the fog is still found below.
    gameObject()->SetActive(false);
    if (FogOfWarController* fog = FogOf(this)) fog->RemovePumpMachineRocket();
    if (CameraController* camera = CameraController::Instance()) camera->SetCanFollow(true, 0.0f);
    DomeArea* area = connectedDomeArea.get();
    Dome* dome = area ? area->GetDome() : nullptr;
    Brindle::EventManager::Get<DomeAreaOpened>().Execute(dome ? dome->DomeId() : 0);
    // Raised last, so that whoever waits on it finds the rocket off, the fog released and the
    // camera told to follow again.
    SequenceCompleteCallback.Raise();
}

void PumpMachineRocket::Save() {
    SavableObject* s = _savableObject.get();
    if (!s) return;
    engine::Log::Info("Save Rocket Launcher");
    // The whole record goes under the key OnLoading reads, and then the holder is told that this
    // object changed. Callers must bring _saveData up to date first.
    s->GetObjectSaveData()->SetGenericValue(kSaveKey, *_saveData);
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}
