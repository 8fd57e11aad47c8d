/*
 * Turns a paid cost into a citizen in steps. ProduceCitizen saves the paid count and puts a
 * sleeping model in the tank, Update counts down the growing time and sets the tank animator's
 * flag, and OnAnimationEventTriggered moves the model out and later reports the tank closed. In
 * between, OnCitizenWalkedOut replaces the model with a real citizen. _isCreatingCitizen covers
 * the whole run and blocks the next sale, while _isCreationActive covers only the countdown.
 * OnLoading takes a shorter path and places a citizen at once for each saved payment.
 */
#include "economy/buildings/dna/dna_building.h"

#include <algorithm>

#include "actors/citizens/citizen.h"
#include "actors/citizens/citizen_movement_controller.h"
#include "actors/combat/animator_event_transmitter.h"
#include "economy/buildings/dna/dna_building_resource_gather_controller.h"
#include "economy/buildings/dna/sleeping_citizen.h"
#include "engine/animation/animator.h"
#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "framework/utility/utility.h"
#include "interface/indicators/timer_indicator.h"
#include "services/analytics/game_event_manager.h"
#include "services/game_state.h"
#include "world/flow/level_manager.h"

ENGINE_REGISTER_COMPONENT(DnaBuilding);
ENGINE_REGISTER_RECORD(DnaBuildingSaveData, "DnaBuildingSaveData");

namespace {
// The planet's citizen templates, when it has any.
const std::vector<engine::Ref<engine::GameObject>>* PlanetCitizenTemplates() {
    PlanetPopulationController2* population = PlanetPopulationController2::Instance();
    // An empty list counts as no list, so a non-null result holds at least one template and
    // ProduceCitizen can draw an index from it.
    if (!population || population->CitizenPrefabs().empty()) return nullptr;
    return &population->CitizenPrefabs();
}
}  // namespace

void DnaBuilding::Describe(engine::Settings<DnaBuilding>& s) {
    s.Field("buildingId", &DnaBuilding::buildingId);
    s.Field("dnaBuildingId", &DnaBuilding::dnaBuildingId);
    s.Field("maxCapacity", &DnaBuilding::maxCapacity);
    s.Field("sleepingCitizenPrefab", &DnaBuilding::sleepingCitizenPrefab);
    s.Field("requiredTimeToCreateCitizen", &DnaBuilding::requiredTimeToCreateCitizen);
    s.Field("creationTimerIndicator", &DnaBuilding::creationTimerIndicator);
    s.Field("creationTankTransform", &DnaBuilding::creationTankTransform);
    s.Field("citizenDestinationTransform", &DnaBuilding::citizenDestinationTransform);
    s.Field("tankAnimator", &DnaBuilding::tankAnimator);
    s.Field("citizenTestPrefab", &DnaBuilding::citizenTestPrefab);
}

void DnaBuilding::Awake() {
    _navMeshObstacle = GetComponent<engine::NavMeshObstacle>();
    _animatorEventTransmitter = GetComponentInChildren<AnimatorEventTransmitter>(true);
    _savableObject = GetComponent<SavableObject>();
    _dnaBuildingResourceGatherController = GetComponent<DnaBuildingResourceGatherController>();
    _saveData = std::make_shared<DnaBuildingSaveData>();
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &DnaBuilding::OnLoading);
}

void DnaBuilding::OnEnable() {
    if (auto* r = _animatorEventTransmitter.get())
        r->AnimationEventTriggered.Add(this, &DnaBuilding::OnAnimationEventTriggered);
    if (auto* s = _savableObject.get()) {
        // Awake has already subscribed OnLoading, so the handler is taken off before it is added;
        // subscribed twice, it could place every paid citizen twice.
        s->Loading.Remove(this, &DnaBuilding::OnLoading);
        s->Loading.Add(this, &DnaBuilding::OnLoading);
    }
}

void DnaBuilding::OnDisable() {
    if (auto* r = _animatorEventTransmitter.get())
        r->AnimationEventTriggered.Remove(this, &DnaBuilding::OnAnimationEventTriggered);
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &DnaBuilding::OnLoading);
}

void DnaBuilding::Start() {
    if (auto* sign = creationTimerIndicator.get()) {
        sign->UpdateIndicator(Utility::ConvertSecondsToMinSecString(_creationTimer));
        if (!_isCreationActive) sign->ShowTimerIndicator(false);
    }
    // Loading is requested only after Awake has subscribed OnLoading, which receives the data.
    if (_savableObject) StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

bool DnaBuilding::CanMakeCitizens() const { return PlanetCitizenTemplates() || citizenTestPrefab; }

engine::GameObject* DnaBuilding::CitizenTemplate(int idx) const {
    if (const auto* templates = PlanetCitizenTemplates()) {
        // An index outside the planet's list gives null and does not fall back to the test
        // template: with 3 templates, 0 to 2 are valid, 3 and -1 are not. Without a list, idx is
        // ignored.
        if (idx >= 0 && idx < static_cast<int>(templates->size())) return (*templates)[static_cast<size_t>(idx)].get();
        return nullptr;
    }
    return citizenTestPrefab.get();
}

Citizen* DnaBuilding::MakeCitizen(int idx, engine::Vector3 position, engine::Quaternion rotation) {
    engine::GameObject* prefab = CitizenTemplate(idx);
    if (!prefab) {
        engine::Log::Error("DNA building {}: no citizen template {} to make a citizen from", gameObject()->name(), idx);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(prefab, position, rotation);
    go->SetActive(true);
    Citizen* citizen = go->GetComponent<Citizen>();
    if (!citizen) {
        engine::Log::Error("DNA building {}: citizen template {} has no Citizen", gameObject()->name(), idx);
        return nullptr;
    }
    // Announced only once a Citizen component is found, so listeners receive a citizen that is
    // already active and in place.
    Brindle::EventManager::Get<CitizenSpawned>().Execute(engine::Ref<DnaBuilding>(this), engine::Ref<Citizen>(citizen));
    return citizen;
}

void DnaBuilding::Save() {
    SavableObject* s = _savableObject.get();
    if (!s) return;
    // The gather controller must advance its index before it calls ProduceCitizen: the first
    // payment moves it from 0 to 1, and 1 is stored here. Without that controller the count
    // already in the record is written again.
    if (auto* pay = _dnaBuildingResourceGatherController.get())
        _saveData->CurrentIndexOfNeededResources = pay->CurrentIndex();
    s->GetObjectSaveData()->SetGenericValue(kSaveKey, *_saveData);
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}

// Does not check whether a citizen is already growing. The gather controller asks
// IsCreatingCitizen before it takes payment, and a new caller must do the same.
void DnaBuilding::ProduceCitizen(int) {
    const auto* templates = PlanetCitizenTemplates();
    if (!templates && !citizenTestPrefab) {
        engine::Log::Error("DNA building {}: the planet has no citizen templates and no test citizen; nothing is produced",
                           gameObject()->name());
        return;
    }
    // Saved when growth starts, not when it ends. The timer is not in the record, so after a
    // restart in mid-growth OnLoading places the paid citizen at once instead of losing it.
    Save();
    _isCreatingCitizen = true;
    _isCreationActive = true;
    _isReadyToExtractCitizen = false;
    _creationTimer = requiredTimeToCreateCitizen;
    if (auto* sign = creationTimerIndicator.get()) {
        sign->UpdateIndicator(Utility::ConvertSecondsToMinSecString(_creationTimer));
        sign->ShowTimerIndicator(true);
    }
    // The index goes to the sleeping model, and OnCitizenWalkedOut asks the model's ActiveIdx()
    // which template to use for the real citizen.
    const int idx = templates ? engine::Random::Range(0, static_cast<int>(templates->size())) : 0;
    if (!sleepingCitizenPrefab)
        engine::Log::Error("DNA building {}: no sleeping citizen template; the citizen comes out without one",
                           gameObject()->name());
    if (engine::GameObject* prefab = sleepingCitizenPrefab.get()) {
        engine::GameObject* model = engine::Instantiate(prefab, creationTankTransform ? creationTankTransform.get()
                                                                                      : transform(),
                                                        false);
        model->transform()->SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
        model->SetActive(true);
        _currentSleepingCitizen = model->GetComponent<SleepingCitizen>();
        if (auto* sleeping = _currentSleepingCitizen.get()) {
            sleeping->Initialize(idx);
        } else {
            engine::Log::Error("DNA building {}: the sleeping citizen template has no SleepingCitizen",
                               gameObject()->name());
            // _currentSleepingCitizen is empty here, so when the timer ends Update takes its
            // branch for a citizen without a model.
            engine::Destroy(model);
        }
    }
}

void DnaBuilding::Update() {
    if (_isCreationActive && _creationTimer >= 0.0f) {
        // The clamp stops the timer at exactly 0: with 0.01 s left and a 0.02 s frame it becomes
        // 0, not -0.01. requiredTimeToCreateCitizen must not be negative, because std::clamp needs
        // an upper bound no lower than its lower one.
        _creationTimer = std::clamp(_creationTimer - engine::Time::deltaTime(), 0.0f, requiredTimeToCreateCitizen);
        if (auto* sign = creationTimerIndicator.get())
            sign->UpdateIndicator(Utility::ConvertSecondsToMinSecString(_creationTimer));
        if (_creationTimer <= 0.0f) {
            _isCreationActive = false;
            _isReadyToExtractCitizen = true;
            if (auto* sign = creationTimerIndicator.get()) sign->ShowTimerIndicator(false);
        }
    }
    if (_isReadyToExtractCitizen && _currentSleepingCitizen) {
        // Cleared at once so that the tank is opened a single time per citizen; the next steps
        // wait for the animation events.
        _isReadyToExtractCitizen = false;
        if (auto* a = tankAnimator.get()) a->SetBool(kTankExtractFlag, true);
        _currentSleepingCitizen->SetIdleBool(false);
    } else if (_isReadyToExtractCitizen) {
        // No model grew in the tank (a broken template): the paid citizen still comes, straight out.
        _isReadyToExtractCitizen = false;
        const engine::Vector3 at =
            citizenDestinationTransform ? citizenDestinationTransform->position() : transform()->position();
        if (MakeCitizen(0, at, engine::Quaternion::identity()))
            GameEventManager::Instance()->SendCitizenSpawnedEvent(LevelManager::RevealedLevelId(), dnaBuildingId,
                                                                  game_state::TotalPlaytime());
        // Cleared before the event, so a listener that asks IsCreatingCitizen gets false. Both
        // steps run even if MakeCitizen returned null, so the next cost can still be offered.
        _isCreatingCitizen = false;
        CitizenProduced.Raise();
    }
}

void DnaBuilding::OnAnimationEventTriggered(std::string id) {
    if (id == kExtractEvent) {
        SleepingCitizen* sleeping = _currentSleepingCitizen.get();
        // A repeated extract event during the walk is ignored; it would otherwise start a second
        // move for the same model.
        if (!sleeping || _walkTween.IsPlaying()) return;
        sleeping->SetMoveBool(false);
        // Without a destination the model is moved to where it already stands, so the tween still
        // runs and its completion still makes the citizen.
        const engine::Vector3 to =
            citizenDestinationTransform ? citizenDestinationTransform->position() : sleeping->transform()->position();
        _walkTween = engine::Tween::Move(sleeping->transform(), to, kWalkOutDuration)
                         .OnComplete(this, &DnaBuilding::OnCitizenWalkedOut);
    }
    if (id == kClosedEvent) {
        // Only the first close of a run counts; a closing event with nothing in production raises
        // no CitizenProduced.
        if (!_isCreatingCitizen) return;
        _isCreatingCitizen = false;
        CitizenProduced.Raise();
    }
}

void DnaBuilding::OnCitizenWalkedOut() {
    SleepingCitizen* sleeping = _currentSleepingCitizen.get();
    if (!sleeping) return;
    const engine::Vector3 at = sleeping->transform()->position();
    const engine::Quaternion rotation = sleeping->transform()->rotation();
    if (MakeCitizen(sleeping->ActiveIdx(), at, rotation))
        GameEventManager::Instance()->SendCitizenSpawnedEvent(LevelManager::RevealedLevelId(), dnaBuildingId,
                                                              game_state::TotalPlaytime());
    engine::Destroy(sleeping->gameObject());
    _currentSleepingCitizen = nullptr;
    // Lowered only after the walk, so the tank is not told to close on a model still coming out.
    // The closed event then ends the run.
    if (auto* a = tankAnimator.get()) a->SetBool(kTankExtractFlag, false);
}

void DnaBuilding::CreateCitizenImmediately() {
    Citizen* citizen = nullptr;
    // The choice depends on whether a population controller exists, not on whether it has
    // templates. If it exists but GetRandomCitizen returns null, nothing is placed and the test
    // template is not tried.
    if (PlanetPopulationController2* population = PlanetPopulationController2::Instance()) {
        citizen = population->GetRandomCitizen();
        if (!citizen) return;
    } else if (engine::GameObject* prefab = citizenTestPrefab.get()) {
        engine::GameObject* go = engine::Instantiate(prefab);
        go->SetActive(true);
        citizen = go->GetComponent<Citizen>();
        if (!citizen) {
            engine::Log::Error("DNA building {}: the test citizen template has no Citizen", gameObject()->name());
            engine::Destroy(go);
            return;
        }
    } else {
        engine::Log::Error("DNA building {}: the planet has no citizen templates and no test citizen; none is made",
                           gameObject()->name());
        return;
    }
    // The angles span the full circle and the radius runs from 2 to 3 units, which spreads
    // restored citizens around the building instead of stacking them at its centre.
    const engine::Vector3 at = Utility::GetRandomPositionFromPartialDonut(transform()->position(), 0.0f, 360.0f,
                                                                          kRestoreMinRadius, kRestoreMaxRadius);
    citizen->transform()->SetPositionAndRotation(at, engine::Quaternion::identity());
    Brindle::EventManager::Get<CitizenSpawned>().Execute(engine::Ref<DnaBuilding>(this), engine::Ref<Citizen>(citizen));
}

void DnaBuilding::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    if (!data || !data->IsKeyExists(kSaveKey)) return;
    auto value = data->GetValueByKey<std::shared_ptr<DnaBuildingSaveData>>(kSaveKey);
    if (!value || !*value) {
        engine::Log::Error("DNA building {}: its saved record is of another kind; it is not loaded", gameObject()->name());
        return;
    }
    // The record is copied, so when Save later changes the count it does not alter the object held
    // by the loaded data.
    _saveData = std::make_shared<DnaBuildingSaveData>(**value);
    DnaBuildingResourceGatherController* pay = _dnaBuildingResourceGatherController.get();
    const int count = pay ? pay->CountOfNeededResources() : 0;
    // The saved count is held to the current cost list: 5 saved against 3 costs restores 3
    // citizens, and a negative count restores none. Without a gather controller the limit is 0.
    const int n = std::clamp(_saveData->CurrentIndexOfNeededResources, 0, count);
    if (pay) pay->Initialize(n);
    for (int i = 0; i < n; ++i) CreateCitizenImmediately();
}

void DnaBuilding::RefreshCarving() {
    if (auto* o = _navMeshObstacle.get()) {
        o->carving = false;
        o->carving = true;
    }
}

void DnaBuilding::Unlock(bool withAnim) {
    // This path leaves the scale alone and sends no unlock event to analytics; only the animated
    // path does, once it has finished.
    if (!withAnim) {
        RefreshCarving();
        return;
    }
    transform()->SetLocalScale({0, 0, 0});
    engine::Tween::Scale(transform(), 1.0f, kUnlockDuration)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete(this, &DnaBuilding::OnUnlockGrown);
}

void DnaBuilding::OnUnlockGrown() {
    // Carving waits for the end of the growth, when the building has its full scale and the
    // obstacle can be cut at its final size.
    RefreshCarving();
    GameEventManager::Instance()->SendDnaBuildingUnlockedEvent(LevelManager::RevealedLevelId(), dnaBuildingId,
                                                               game_state::TotalPlaytime());
}
