/*
 * Listens for grants and expiries on the event bus, keeps the list of running power-ups and copies
 * that list into a saved record. A grant either changes the timer of the running power-up with
 * that id or creates a new one, which joins the list after its activation event. The record is
 * null until the delayed load fills it; before that, saves do nothing and activated ids are
 * refused. Saves follow a listed power-up's expiry, a newly recorded id, loss of focus and a 30 s
 * timer.
 */
#include "progression/powerups/power_ups_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/save/save_manager.h"
#include "progression/powerups/power_ups_data_manager.h"

ENGINE_REGISTER_COMPONENT(PowerUpsController);

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// files set up their statics.
engine::Ref<PowerUpsController>& InstanceRef() {
    static engine::Ref<PowerUpsController> instance;
    return instance;
}

// A reference whose object is gone counts as not running. The list can hold such an entry until
// Update drops it, so the queries and the save test each one.
bool IsRunning(const engine::Ref<PowerUp>& p) { return p && !p->IsExpired(); }

}  // namespace

PowerUpsController* PowerUpsController::Instance() { return InstanceRef().get(); }

void PowerUpsController::Awake() {
    if (PowerUpsController* active = Instance(); active && active != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
}

void PowerUpsController::OnDestroy() {
    // A duplicate turned away in Awake must not clear the reference to the live controller.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void PowerUpsController::OnEnable() {
    // Paired with OnDisable, so a disabled controller hears nothing and enabling it again does not
    // register it twice.
    Brindle::EventManager::Get<PowerUpCollected>().AddListener(this, &PowerUpsController::OnPowerUpCollected);
    Brindle::EventManager::Get<PowerUpExpired>().AddListener(this, &PowerUpsController::OnPowerUpExpired);
}

void PowerUpsController::OnDisable() {
    Brindle::EventManager::Get<PowerUpCollected>().RemoveListener(this, &PowerUpsController::OnPowerUpCollected);
    Brindle::EventManager::Get<PowerUpExpired>().RemoveListener(this, &PowerUpsController::OnPowerUpExpired);
}

void PowerUpsController::Start() { StartRoutine(LoadAfterDelay(engine::Ref<PowerUpsController>(this))); }

engine::Routine PowerUpsController::LoadAfterDelay(engine::Ref<PowerUpsController> self) {
    co_await engine::Seconds(kLoadDelay);
    // The controller may be destroyed during the wait, so the reference is tested after resuming.
    if (self) self->LoadActivePowerUps();
}

void PowerUpsController::Update() {
    DropDeadPowerUps();
    if (_activePowerUps.empty()) {
        // Held at zero while nothing runs, so the first periodic save comes about 30 s after a
        // power-up starts.
        _saveTimer = 0.0f;
        return;
    }
    _saveTimer += engine::Time::deltaTime();
    if (_saveTimer >= kSaveInterval) {
        _saveTimer = 0.0f;
        SaveActivePowerUps();
    }
}

void PowerUpsController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveActivePowerUps();
}

void PowerUpsController::DropDeadPowerUps() {
    // Also removes entries whose object was destroyed without an expiry event. Nothing is saved
    // here.
    std::erase_if(_activePowerUps, [](const engine::Ref<PowerUp>& p) { return !IsRunning(p); });
}

bool PowerUpsController::IsAnyPowerUpActive() const {
    return std::any_of(_activePowerUps.begin(), _activePowerUps.end(), IsRunning);
}

PowerUp* PowerUpsController::GetActivePowerUp(PowerUpID id) const {
    for (const engine::Ref<PowerUp>& p : _activePowerUps)
        if (IsRunning(p) && p->GetPowerUpID() == id) return p.get();
    return nullptr;
}

bool PowerUpsController::IsPowerUpActive(PowerUpID id) const { return GetActivePowerUp(id) != nullptr; }

std::vector<engine::Ref<PowerUp>> PowerUpsController::ActivePowerUps() const {
    std::vector<engine::Ref<PowerUp>> out;
    for (const engine::Ref<PowerUp>& p : _activePowerUps)
        if (IsRunning(p)) out.push_back(p);
    return out;
}

bool PowerUpsController::IsPowerUpActivated(PowerUpID id) const {
    if (!_powerUpsSaveData) return false;
    const std::vector<PowerUpID>& ids = _powerUpsSaveData->ActivatedPowerUpIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void PowerUpsController::AddActivatedPowerUpId(PowerUpID id) {
    if (!_powerUpsSaveData) {
        engine::Log::Error("PowerUpsController => {} granted before the power-up record loaded; not recorded",
                           engine::EnumName(id));
        return;
    }
    std::vector<PowerUpID>& ids = _powerUpsSaveData->ActivatedPowerUpIds;
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    ids.push_back(id);
    // Saved at once, because the periodic save does not run while the list is empty, as it is
    // after a lone one-shot.
    SaveActivePowerUps();
}

// Logs the reason for each null: no catalogue, no record, no template, or a template without a
// PowerUp. The result is not yet initialized, listed or announced; the caller does that.
PowerUp* PowerUpsController::CreatePowerUp(PowerUpID id) {
    const PowerUpsDataManager* catalogue = PowerUpsDataManager::Instance();
    if (!catalogue) {
        engine::Log::Error("PowerUpsController => no power-up catalogue for {}", engine::EnumName(id));
        return nullptr;
    }
    std::shared_ptr<PowerUpData> data = catalogue->GetPowerUpDataByPowerUpID(id);
    if (!data) {
        engine::Log::Error("PowerUpsController => the catalogue has no record of {}", engine::EnumName(id));
        return nullptr;
    }
    if (!data->powerUpPrefab) {
        engine::Log::Error("PowerUpsController => the record of {} has no template", engine::EnumName(id));
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(data->powerUpPrefab.get(), transform()->position(),
                                                   engine::Quaternion::identity(), transform());
    PowerUp* powerUp = made ? made->GetComponent<PowerUp>() : nullptr;
    if (!powerUp) {
        engine::Log::Error("PowerUpsController => the template of {} carries no PowerUp", engine::EnumName(id));
        // The copy is already a child of this object and would stay there unused.
        if (made) engine::Destroy(made);
        return nullptr;
    }
    // The id of the grant counts, whatever the template says.
    powerUp->powerUpID = id;
    return powerUp;
}

void PowerUpsController::OnPowerUpCollected(PowerUpID id, float duration) {
    // Say 60 s were granted and 20 have run. Another 60 restarts the timer with 60 left, while 30
    // raises the total to 90 and leaves 70.
    if (PowerUp* running = GetActivePowerUp(id)) {
        if (PowerUpDurationsEqual(duration, running->ExpireDuration())) {
            running->ResetTimer();
        } else {
            running->AddDuration(duration);
        }
        return;
    }
    const PowerUpsDataManager* catalogue = PowerUpsDataManager::Instance();
    std::shared_ptr<PowerUpData> data = catalogue ? catalogue->GetPowerUpDataByPowerUpID(id) : nullptr;
    // A new grant of 0 for an id listed with 45 runs 45 s. If the catalogue also has 0, the
    // duration stays 0 and the power-up becomes a one-shot.
    if (data && duration <= 0.0f) duration = data->duration;
    PowerUp* powerUp = CreatePowerUp(id);
    if (!powerUp) return;
    powerUp->Initialize(duration, nullptr);
    engine::Ref<PowerUp> ref(powerUp);
    Brindle::EventManager::Get<PowerUpActivated>().Execute(ref);
    // A listener may have destroyed the power-up; the Ref shows that, the raw pointer would not.
    if (!ref) return;
    if (duration <= 0.0f) {
        // A one-shot: its effect happened on activation.
        engine::Destroy(powerUp->gameObject());
        return;
    }
    // Listed after the event, so IsPowerUpActive does not yet report a new power-up while its
    // PowerUpActivated listeners run. Loading lists first and announces second.
    _activePowerUps.push_back(ref);
}

void PowerUpsController::OnPowerUpExpired(engine::Ref<PowerUp> powerUp) {
    auto it = std::find(_activePowerUps.begin(), _activePowerUps.end(), powerUp);
    // An expiry of something not on the list changes nothing, so no save is made.
    if (it == _activePowerUps.end()) return;
    _activePowerUps.erase(it);
    SaveActivePowerUps();
}

void PowerUpsController::ExpireAllActivePowerUps() {
    // A copy, because each Expire can reach OnPowerUpExpired, which erases from the live list and
    // would invalidate its iterators.
    const std::vector<engine::Ref<PowerUp>> active = _activePowerUps;
    for (auto it = active.rbegin(); it != active.rend(); ++it)
        if (IsRunning(*it)) (*it)->Expire();
    // A disabled controller does not hear the expiries, so the list is emptied here as well.
    _activePowerUps.clear();
    SaveActivePowerUps();
}

void PowerUpsController::SaveActivePowerUps() {
    // Saving before the load would replace the stored record with an empty one.
    if (!_powerUpsSaveData) return;
    std::vector<std::shared_ptr<PowerUpSaveData>> running;
    for (const engine::Ref<PowerUp>& p : _activePowerUps)
        if (IsRunning(p)) running.push_back(p->GetSaveData());
    // Replaces just the running list; ActivatedPowerUpIds in the same record stays as it is.
    _powerUpsSaveData->PowerUpSaveData = std::move(running);
    if (Brindle::SaveManager::SaveManager* store = Brindle::SaveManager::SaveManager::Instance())
        store->SaveData(kSaveId, _powerUpsSaveData);
}

void PowerUpsController::LoadActivePowerUps() {
    Brindle::SaveManager::SaveManager* store = Brindle::SaveManager::SaveManager::Instance();
    if (!store) {
        engine::Log::Error("PowerUpsController => no save store to load \"{}\" from; starting with none", kSaveId);
        // An empty record still counts as loaded, so ids can be recorded from here on.
        _powerUpsSaveData = std::make_shared<PowerUpsSaveData>();
        return;
    }
    _powerUpsSaveData = store->LoadSaveData<PowerUpsSaveData>(kSaveId).ValueOrNew();
    const PowerUpsDataManager* catalogue = PowerUpsDataManager::Instance();
    for (const std::shared_ptr<PowerUpSaveData>& entry : _powerUpsSaveData->PowerUpSaveData) {
        if (!entry) continue;
        // Ids the catalogue no longer lists are dropped at the next save.
        if (!catalogue || !catalogue->GetPowerUpDataByPowerUpID(entry->powerUpID)) continue;
        PowerUp* powerUp = CreatePowerUp(entry->powerUpID);
        if (!powerUp) continue;
        // The entry brings its own times, so no duration is passed: 60 with 50 already run comes
        // back with 10 left.
        powerUp->Initialize(0.0f, entry);
        engine::Ref<PowerUp> ref(powerUp);
        _activePowerUps.push_back(ref);
        // Raised for restored power-ups too, so listeners can apply their effects again.
        Brindle::EventManager::Get<PowerUpActivated>().Execute(ref);
    }
}
