/*
 * Runs a citizen's house: its level and upgrades, its doors, the citizens living in it, and
 * saving. The upgrade controller holds the level and looks up cost and capacity in the shared
 * PopulationDataManager table. When the level goes up, its HouseUpgraded signal makes the house
 * show another model, take the new capacity, announce the upgrade on the event bus and save.
 * Loading takes a shorter path: it sets the level and refreshes the house without announcing or
 * saving.
 */
#include "actors/houses/citizen_house.h"

#include <algorithm>

#include "actors/citizens/citizen.h"
#include "actors/houses/house_upgrade_panel_link.h"
#include "actors/houses/planet_village.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/core/field_json.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "framework/events/game_events.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "interface/panels/ui_manager.h"
#include "services/analytics/game_event_manager.h"
#include "services/game_state.h"

ENGINE_REGISTER_COMPONENT(PopulationDataManager);
ENGINE_REGISTER_COMPONENT(CitizenHouseUpgradeController);
ENGINE_REGISTER_COMPONENT(CitizenHouseDoorController);
ENGINE_REGISTER_COMPONENT(CitizenHouse);
ENGINE_REGISTER_RECORD(CitizenHouseSaveData, "CitizenHouseSaveData");

engine::Ref<PopulationDataManager> PopulationDataManager::_instance;

// ---- PopulationDataManager ----

void PopulationDataManager::Awake() {
    // The first manager stays in charge; a later one destroys its own game object.
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
}

void PopulationDataManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the manager still in use.
    if (_instance.get() == this) _instance = nullptr;
}

// Levels count from 1 and entries from 0. With a maximum level of 3, level 5 is cut to 3 and reads
// entry 2, while level 0 is raised to 1 and reads entry 0.
HouseUpgradeDataEntry PopulationDataManager::GetHouseUpgradeDataEntryWithLevel(int level) const {
    // Clamping needs a maximum of at least 1, so an empty table answers with a default entry
    // before that.
    if (houseUpgradeDataEntries.empty()) return {};
    const int clamped = std::clamp(level, 1, MaxHouseLevel());
    if (clamped != level)
        engine::Log::Warning("House level {} is outside the upgrade table (1 to {}): level {} is used", level,
                             MaxHouseLevel(), clamped);
    return houseUpgradeDataEntries[static_cast<size_t>(clamped - 1)];
}

// ---- CitizenHouseUpgradeController ----

void CitizenHouseUpgradeController::Awake() {
    // The search includes inactive children, so an indicator that starts hidden is found too. It
    // has to happen in Awake, because OnEnable already connects to it.
    _openPanelIndicator = GetComponentInChildren<OpenPanelIndicator>(true);
}

void CitizenHouseUpgradeController::Start() {
    if (auto* indicator = _openPanelIndicator.get()) indicator->ShowIndicator(false);
}

void CitizenHouseUpgradeController::OnEnable() {
    if (auto* indicator = _openPanelIndicator.get())
        indicator->PanelAboutToOpen.Add(this, &CitizenHouseUpgradeController::OnPanelAboutToOpen);
    if (auto* area = interactionArea.get()) {
        area->AddListeners(this, &CitizenHouseUpgradeController::OnUserEntered, &CitizenHouseUpgradeController::OnUserExited);
    }
}

// Mirrors OnEnable, so switching the house off and on again does not leave a handler connected
// twice.
void CitizenHouseUpgradeController::OnDisable() {
    if (auto* indicator = _openPanelIndicator.get())
        indicator->PanelAboutToOpen.Remove(this, &CitizenHouseUpgradeController::OnPanelAboutToOpen);
    if (auto* area = interactionArea.get()) {
        area->RemoveListeners(this, &CitizenHouseUpgradeController::OnUserEntered, &CitizenHouseUpgradeController::OnUserExited);
    }
}

void CitizenHouseUpgradeController::OnUserEntered(engine::GameObject*) {
    if (auto* indicator = _openPanelIndicator.get()) indicator->ShowIndicator(true);
}

void CitizenHouseUpgradeController::OnUserExited(engine::GameObject*) {
    if (auto* indicator = _openPanelIndicator.get()) indicator->ShowIndicator(false);
}

void CitizenHouseUpgradeController::OnPanelAboutToOpen() {
    using Brindle::UIManager::PanelType;
    using Brindle::UIManager::UIManager;
    // The panel is told which house it serves before it is shown, otherwise it could open on the
    // house used last.
    if (auto* panel = UIManager::Get<IHouseUpgradePanel>(PanelType::HouseUpgrade))
        panel->SetCitizenHouseUpgradeController(this);
    UIManager::Show(PanelType::HouseUpgrade, false);
}

void CitizenHouseUpgradeController::HouseCapacityUpgraded() {
    // The level is raised before the signal, since the house reads CurrentLevel() while handling
    // it. Payment and the maximum level are not looked at here, so the caller has to settle both
    // first.
    ++_currentLevel;
    HouseUpgraded.Raise();
}

bool CitizenHouseUpgradeController::IsMaxLevelReached() const {
    auto* data = PopulationDataManager::Instance();
    // Without the table a house counts as fully upgraded. With it, the level equal to the maximum
    // is already the last.
    return !data || _currentLevel >= data->MaxHouseLevel();
}

int CitizenHouseUpgradeController::GetUpgradeCost() const {
    auto* data = PopulationDataManager::Instance();
    // The price of an upgrade is kept in the entry of the level being left: going from 2 to 3
    // costs what entry 2 says.
    return data ? data->GetHouseUpgradeDataEntryWithLevel(_currentLevel).upgradeCost : 0;
}

int CitizenHouseUpgradeController::GetCurrentCapacity() const {
    auto* data = PopulationDataManager::Instance();
    return data ? data->GetHouseUpgradeDataEntryWithLevel(_currentLevel).roomCapacity : kFallbackCapacity;
}

int CitizenHouseUpgradeController::GetNextCapacity() const {
    auto* data = PopulationDataManager::Instance();
    // At the last level the lookup is cut back to that level, so this returns the current capacity
    // and the lookup logs its warning.
    return data ? data->GetHouseUpgradeDataEntryWithLevel(_currentLevel + 1).roomCapacity : kFallbackCapacity;
}

// ---- CitizenHouseDoorController ----

void CitizenHouseDoorController::Awake() {
    // Remembers where the closed left door stands. It must be read before the first tween moves
    // the door, because CloseDoor returns to it.
    if (auto* left = leftDoor.get()) _localInitialPosX = left->localPosition().x;
}

void CitizenHouseDoorController::Play(float leftX, float rightX, float leafScaleX) {
    // Stops a movement still under way, so opening and closing do not pull at the same doors. The
    // new one starts from wherever they are now.
    _doorSequence.Kill();
    engine::Transform* left = leftDoor.get();
    engine::Transform* right = rightDoor.get();
    if (!left || !right) return;
    _doorSequence = engine::Sequence::Create();
    // Joined tweens run side by side, so both doors slide and change width over the same duration.
    _doorSequence.Join(engine::Tween::LocalMoveX(left, leftX, duration).SetEase(engine::Ease::Linear))
        .Join(engine::Tween::LocalMoveX(right, rightX, duration).SetEase(engine::Ease::Linear))
        .Join(engine::Tween::ScaleX(left, leafScaleX, duration).SetEase(engine::Ease::Linear))
        .Join(engine::Tween::ScaleX(right, leafScaleX, duration).SetEase(engine::Ease::Linear));
}

void CitizenHouseDoorController::OpenDoor() { Play(-movePosX, movePosX, scaleX); }
// The right door goes to the negated x of the left one, which relies on the doors being mirrored
// about x = 0: with the left at -0.5, the right closes at 0.5.
void CitizenHouseDoorController::CloseDoor() { Play(_localInitialPosX, -_localInitialPosX, 1.0f); }

// ---- CitizenHouse ----

void CitizenHouse::Describe(engine::Settings<CitizenHouse>& s) {
    s.Field("houseId", &CitizenHouse::houseId);
    s.Field("houseModels", &CitizenHouse::houseModels);
    s.Field("resourceIndicator", &CitizenHouse::resourceIndicator);
    s.Field("houseEntrancePoint", &CitizenHouse::houseEntrancePoint);
    s.Field("houseInsidePoint", &CitizenHouse::houseInsidePoint);
    s.Field("houseRadius", &CitizenHouse::houseRadius);
}

void CitizenHouse::Awake() {
    _houseUpgradeController = GetComponent<CitizenHouseUpgradeController>();
    _houseDoorController = GetComponent<CitizenHouseDoorController>();
    _navMeshObstacle = GetComponent<engine::NavMeshObstacle>();
    _savableObject = GetComponent<SavableObject>();
    _planetVillage = GetComponentInParent<PlanetVillage>(true);
    // Connected in Awake because Start begins the loading; a later connection could miss the saved
    // level.
    if (auto* savable = _savableObject.get()) savable->Loading.Add(this, &CitizenHouse::OnLoading);
}

void CitizenHouse::OnEnable() {
    // Upgrades are not heard while the house is disabled, so model and capacity are brought up to
    // date each time it comes back.
    ShowLevel();
    SetCapacity();
    if (auto* upgrades = _houseUpgradeController.get()) upgrades->HouseUpgraded.Add(this, &CitizenHouse::OnHouseUpgraded);
}

void CitizenHouse::OnDisable() {
    if (auto* upgrades = _houseUpgradeController.get())
        upgrades->HouseUpgraded.Remove(this, &CitizenHouse::OnHouseUpgraded);
}

void CitizenHouse::Start() {
    if (_savableObject) StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

// Returns the index of the first active model, or -1 if none is active or the list is empty.
int CitizenHouse::ShownModel() const {
    for (size_t i = 0; i < houseModels.size(); ++i)
        if (houseModels[i] && houseModels[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

void CitizenHouse::ShowLevel() {
    if (houseModels.empty()) return;
    // Everything is hidden first, so that one model at most is visible whatever was shown before.
    for (const engine::Ref<engine::GameObject>& model : houseModels)
        if (model) model->SetActive(false);
    const int level = _houseUpgradeController ? _houseUpgradeController->CurrentLevel() : 1;
    // A saved level beyond the models shows the last one; the level itself is kept.
    const int index = std::clamp(level, 1, static_cast<int>(houseModels.size())) - 1;
    // They differ only when the level was out of range: level 5 with three models gives index 2
    // against 4.
    if (index != level - 1)
        engine::Log::Warning("House {} has no model for level {}: model {} is shown", houseId, level, index);
    if (auto& model = houseModels[static_cast<size_t>(index)]) model->SetActive(true);
}

void CitizenHouse::SetCapacity() {
    _roomCapacity = _houseUpgradeController ? _houseUpgradeController->GetCurrentCapacity()
                                            : CitizenHouseUpgradeController::kFallbackCapacity;
    RefreshIndicator();
}

void CitizenHouse::RefreshIndicator() {
    if (auto* indicator = resourceIndicator.get()) indicator->UpdateIndicator(CitizenAmount(), _roomCapacity);
}

// Missing data, a missing key or an empty record all lead to level 1. The house is refreshed
// directly, because OnHouseUpgraded would also announce an upgrade and save again.
void CitizenHouse::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    int level = 1;
    if (data) {
        if (auto saved = data->GetValueByKey<std::shared_ptr<CitizenHouseSaveData>>(kSaveKey); saved && *saved) {
            // The loaded record is kept and shared, so later saves update this same object.
            _saveData = *saved;
            level = _saveData->upgradeLevel;
        }
    }
    if (auto* upgrades = _houseUpgradeController.get()) upgrades->SetCurrentLevel(level);
    ShowLevel();
    SetCapacity();
}

void CitizenHouse::Save() {
    SavableObject* savable = _savableObject.get();
    auto* holder = SavableObjectsControllersHolder::Instance();
    // Without a savable object or the holder there is nowhere to write, and the call does nothing.
    if (!savable || !holder) return;
    // A house that has loaded no record gets one at its first save.
    if (!_saveData) _saveData = std::make_shared<CitizenHouseSaveData>();
    _saveData->upgradeLevel = _houseUpgradeController ? _houseUpgradeController->CurrentLevel() : 1;
    _saveData->citizenAmount = CitizenAmount();
    // The record goes into the object's save data before the holder is told of the change, so the
    // holder finds the new values there.
    savable->GetObjectSaveData()->SetGenericValue(kSaveKey, _saveData);
    holder->ChangeSaveData(savable);
}

void CitizenHouse::OnHouseUpgraded() {
    ShowLevel();
    SetCapacity();
    // Sent after model and capacity are updated, so listeners that look at the house see its new
    // level.
    Brindle::EventManager::Get<CitizenHouseUpgraded>().Execute(engine::Ref<CitizenHouse>(this));
    Save();
}

void CitizenHouse::ToggleCarving() {
    // Cutting again makes the mesh take the house's current size and place.
    if (auto* obstacle = _navMeshObstacle.get()) {
        obstacle->carving = false;
        obstacle->carving = true;
    }
}

// Without the animation only the hole in the nav mesh is renewed: no village count, bus event or
// analytics. With it, the house grows from nothing to full size in half a second and all of those
// follow.
void CitizenHouse::Unlock(bool withAnim) {
    if (!withAnim) {
        ToggleCarving();
        return;
    }
    transform()->SetLocalScale(engine::Vector3::zero());
    // A growth still running would otherwise work on the same scale as the new one.
    _unlockTween.Kill();
    // Cutting waits for the end of the growth, because a hole cut earlier would take the size of a
    // house not yet fully grown.
    _unlockTween = engine::Tween::Scale(transform(), engine::Vector3::one(), 0.5f)
                       .SetEase(engine::Ease::OutBounce)
                       .OnComplete(this, &CitizenHouse::ToggleCarving);
    ShowLevel();
    SetCapacity();
    // Looked up again in case the house was not yet under its village when it woke.
    if (!_planetVillage) _planetVillage = GetComponentInParent<PlanetVillage>(true);
    if (auto* village = _planetVillage.get()) village->VillageHouseUnlocked();
    Brindle::EventManager::Get<CitizenHouseUnlocked>().Execute();
    GameEventManager::Instance()->SendHouseUnlockedEvent(game_state::CurrentLevelId(), houseId,
                                                         game_state::TotalPlaytime());
}

void CitizenHouse::AddCitizen(Citizen* citizen) {
    if (!citizen) return;
    // A full house turns the citizen away: it is not listed, its parent stays as it was, and
    // nothing is saved. The caller gets no result, only a log line.
    if (!IsThereAnyEmptyRoom()) {
        engine::Log::Info("Cannot Add Citizen Because Capacity Is Full!");
        return;
    }
    // Added before the indicator and the save, as both read CitizenAmount().
    _citizens.emplace_back(citizen);
    citizen->transform()->SetParent(transform(), true);
    RefreshIndicator();
    Save();
}

void CitizenHouse::OpenCloseDoors(bool open) {
    // A house without a door controller ignores the call.
    if (auto* doors = _houseDoorController.get()) open ? doors->OpenDoor() : doors->CloseDoor();
}
