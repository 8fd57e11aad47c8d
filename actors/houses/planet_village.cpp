/*
 * Ties a group of houses to one money pile and one saved record. Start asks for the record,
 * OnLoading keeps it or makes a default one, and a delayed routine rebuilds the pile, the centre
 * and the reach before marking the village initialized. Unlocking a house, adding money and taking
 * money off the pile each write the live pile count and base state back through Save. Centre,
 * reach and population are worked out from the houses active at the moment of the call, so a house
 * has to be activated before it is reported as unlocked.
 */
#include "actors/houses/planet_village.h"

#include <algorithm>

#include "actors/houses/citizen_house.h"
#include "actors/houses/village_money_stack_controller.h"
#include "economy/stacks/collectable_stack.h"
#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/routines/routine.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "services/analytics/game_event_manager.h"
#include "services/game_state.h"

ENGINE_REGISTER_COMPONENT(PlanetVillage);
ENGINE_REGISTER_RECORD(PlanetVillageSaveData, "PlanetVillageSaveData");

void PlanetVillage::Awake() {
    // A locked house is an inactive one, so the search includes inactive children; without them
    // the village would count as complete from the start.
    _citizenHouses.clear();
    for (CitizenHouse* house : GetComponentsInChildren<CitizenHouse>(true)) _citizenHouses.emplace_back(house);
    _moneyStackController = GetComponentInChildren<VillageMoneyStackController>();
    // The base stays hidden until a house is unlocked or a restored record says it was shown.
    SetVillageMoneyStackBgActive(false);
    _savableObject = GetComponent<SavableObject>();
}

void PlanetVillage::OnEnable() {
    // Both subscriptions use the references found in Awake, and OnDisable removes the same pair,
    // so a disabled village reacts to neither event.
    if (auto* savable = _savableObject.get()) savable->Loading.Add(this, &PlanetVillage::OnLoading);
    if (auto* money = _moneyStackController.get(); money && money->moneyStack)
        money->moneyStack->ItemRemoved.Add(this, &PlanetVillage::OnStackItemRemoved);
}

void PlanetVillage::OnDisable() {
    if (auto* savable = _savableObject.get()) savable->Loading.Remove(this, &PlanetVillage::OnLoading);
    if (auto* money = _moneyStackController.get(); money && money->moneyStack)
        money->moneyStack->ItemRemoved.Remove(this, &PlanetVillage::OnStackItemRemoved);
}

// The player takes money off the pile: the record follows, so a restart does not bring it back.
void PlanetVillage::OnStackItemRemoved() {
    // Before the restore has finished the pile does not yet hold the saved amount, so a removal
    // must not overwrite the record with that smaller count.
    if (_isInitialized) Save();
}

void PlanetVillage::AddMoneyToVillageStack(int amount) {
    if (auto* money = _moneyStackController.get()) money->AddMoneyToStack(amount);
    Save();
}

void PlanetVillage::SetVillageMoneyStackBgActive(bool value) {
    if (auto* money = _moneyStackController.get()) money->ActivateMoneyStackBackground(value);
}

void PlanetVillage::Start() {
    if (_savableObject) StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

void PlanetVillage::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    // A record delivered twice rebuilds the village once.
    if (_isInitialized) return;
    // A newer record that comes during the delay cancels the waiting routine, so the pile is built
    // once, from the later record.
    StopRoutine(_restore);
    _saveData = nullptr;
    // No record, or none under this key, leaves the defaults: no money and a hidden base.
    if (data)
        if (auto saved = data->GetValueByKey<std::shared_ptr<PlanetVillageSaveData>>(kSaveKey); saved && *saved)
            _saveData = *saved;
    if (!_saveData) _saveData = std::make_shared<PlanetVillageSaveData>();
    _restore = StartRoutine(InitializeAfterDelay());
}

engine::Routine PlanetVillage::InitializeAfterDelay() {
    co_await engine::Seconds(kRestoreDelay);
    if (auto* money = _moneyStackController.get(); money && _saveData) money->CreateSavedStack(_saveData->stackAmount);
    // Passing false keeps a village that was already complete from being reported as built again
    // on each load.
    CalculateVillageCenterAndPerimeter(false);
    if (_saveData && _saveData->isMoneyStackActivated) SetVillageMoneyStackBgActive(true);
    // Set last: until here OnLoading still accepts another record and removals from the pile go
    // unsaved.
    _isInitialized = true;
}

// Filters on the active state at each call instead of keeping a list. The order is that of the
// child search, which decides which house GetFirstAvailableHouse tries first.
std::vector<CitizenHouse*> PlanetVillage::UnlockedHouses() const {
    std::vector<CitizenHouse*> unlocked;
    for (const engine::Ref<CitizenHouse>& house : _citizenHouses)
        if (house && house->gameObject()->activeInHierarchy()) unlocked.push_back(house.get());
    return unlocked;
}

// The base is shown before Save so that the record stores it as active. The built report goes out
// inside the calculation, ahead of AllHousesUnlocked and the unlocked report.
void PlanetVillage::VillageHouseUnlocked() {
    SetVillageMoneyStackBgActive(true);
    CalculateVillageCenterAndPerimeter(true);
    Save();
    if (AreAllHousesUnlocked()) {
        AllHousesUnlocked.Raise();
        GameEventManager::Instance()->SendVillageUnlockedEvent(game_state::CurrentLevelId(), villageId,
                                                               game_state::TotalPlaytime());
    }
}

CitizenHouse* PlanetVillage::GetFirstAvailableHouse() const {
    for (CitizenHouse* house : UnlockedHouses())
        if (house->IsThereAnyEmptyRoom()) return house;
    return nullptr;
}

// The totals are a snapshot: the getters return what the last call found, and 0 before the first
// one.
void PlanetVillage::CalculateHousePopulationAndCapacity() {
    _totalCitizenAmount = 0;
    _totalCitizenCapacity = 0;
    for (CitizenHouse* house : UnlockedHouses()) {
        _totalCitizenAmount += house->CitizenAmount();
        _totalCitizenCapacity += house->RoomCapacity();
    }
}

bool PlanetVillage::AreAllHousesUnlocked() const { return UnlockedHouses().size() == _citizenHouses.size(); }

void PlanetVillage::CalculateVillageCenterAndPerimeter(bool sendEvent) {
    const std::vector<CitizenHouse*> unlocked = UnlockedHouses();
    // With nothing unlocked the reach drops to 0 while the centre keeps its last value.
    if (unlocked.empty()) {
        _villagePerimeter = 0.0f;
    } else if (unlocked.size() == 1) {
        _villageCenter = unlocked[0]->transform()->position();
        _villagePerimeter = unlocked[0]->HouseRadius();
    } else {
        engine::Vector3 sum;
        for (CitizenHouse* house : unlocked) sum = sum + house->transform()->position();
        _villageCenter = sum / static_cast<float>(unlocked.size());
        _villagePerimeter = 0.0f;
        // The reach extends to the outer edge of the farthest house. Houses at x = 0 and x = 10
        // with radius 3 give centre 5, edges at -3 and 13, and a reach of 8.
        for (CitizenHouse* house : unlocked) {
            const engine::Vector3 offset = house->transform()->position() - _villageCenter;
            // A house on the centre itself has no direction, and normalizing a near-zero offset
            // would be meaningless.
            const engine::Vector3 dir = offset.magnitude() <= 1e-5f ? engine::Vector3::zero() : offset.normalized();
            const engine::Vector3 far = house->transform()->position() + dir * house->HouseRadius();
            _villagePerimeter = std::max(_villagePerimeter, engine::Vector3::Distance(_villageCenter, far));
        }
    }
    if (sendEvent && unlocked.size() >= _citizenHouses.size())
        GameEventManager::Instance()->PlanetVillageBuild(game_state::CurrentLevelId());
}

// Reads the pile afresh instead of keeping a running total, so the record follows what the pile
// really accepted. The holder is told last, once the new values are in the object's data.
void PlanetVillage::Save() {
    SavableObject* savable = _savableObject.get();
    auto* holder = SavableObjectsControllersHolder::Instance();
    if (!savable || !holder) return;
    if (!_saveData) _saveData = std::make_shared<PlanetVillageSaveData>();
    auto* money = _moneyStackController.get();
    _saveData->stackAmount = money ? money->GetMoneyAmountInStack() : 0;
    _saveData->isMoneyStackActivated = money && money->IsMoneyBgActive();
    savable->GetObjectSaveData()->SetGenericValue(kSaveKey, _saveData);
    holder->ChangeSaveData(savable);
}
