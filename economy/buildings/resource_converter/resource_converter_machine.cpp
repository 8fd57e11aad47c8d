/*
 * Keeps a converter's counts of waiting input and finished product, and turns one into the other
 * over time. Input arrives through IncreaseResourceAmountToBeConverting, LateUpdate uses it up
 * batch by batch and raises ResourceConverted, and DecreaseConvertedResource takes product off
 * again. Save copies the live counts into the save record, while the flags and the power-up
 * duration live in the record itself. With a SavableObject attached, conversion and saving wait
 * until OnLoading has run; without one, the machine works from zero at once and Save does nothing.
 */
#include "economy/buildings/resource_converter/resource_converter_machine.h"

#include <algorithm>

#include <fmt/format.h>

#include "economy/buildings/resource_converter/converted_resource_controller.h"
#include "engine/core/enum_names.h"
#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/savable/object_save_data.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "interface/indicators/resource_converter_machine_indicator.h"
#include "services/analytics/game_event_manager.h"
#include "world/flow/level_manager.h"

ENGINE_REGISTER_COMPONENT(ResourceConverterMachine);
ENGINE_REGISTER_RECORD(ResourceConverterSaveData, "ResourceConverterSaveData");

void ResourceConverterSaveData::Describe(engine::Settings<ResourceConverterSaveData>& s) {
    s.Field("resourceAmountToBeConverting", &ResourceConverterSaveData::resourceAmountToBeConverting);
    s.Field("resourceAmountConverted", &ResourceConverterSaveData::resourceAmountConverted);
    s.Field("remainingDurationForSpeedPowerUp", &ResourceConverterSaveData::remainingDurationForSpeedPowerUp);
    s.Field("isFirstTimeConverterProduce", &ResourceConverterSaveData::isFirstTimeConverterProduce);
    s.Field("isFirstTimeCollected", &ResourceConverterSaveData::isFirstTimeCollected);
}

void ResourceConverterMachine::Describe(engine::Settings<ResourceConverterMachine>& s) {
    s.Field("buildingId", &ResourceConverterMachine::buildingId);
    s.Field("converterId", &ResourceConverterMachine::converterId);
    s.Field("fromResourceType", &ResourceConverterMachine::fromResourceType);
    s.Field("toResourceType", &ResourceConverterMachine::toResourceType);
    s.Field("minAmountNeededForConversion", &ResourceConverterMachine::minAmountNeededForConversion);
    s.Field("conversionFrequency", &ResourceConverterMachine::conversionFrequency);
    s.Field("timerIndicator", &ResourceConverterMachine::timerIndicator);
}

std::string ResourceConverterMachine::AnalyticsId() const {
    return fmt::format("{}_{}", engine::EnumName(toResourceType), converterId);
}

void ResourceConverterMachine::Awake() {
    _convertedResourceController = GetComponent<ConvertedResourceController>();
    _savableObject = GetComponent<SavableObject>();
    // The working period is a copy, so SetConversionFrequency can change the pace while
    // conversionFrequency keeps the configured value.
    _currentConversionFrequency = conversionFrequency;
    _saveData = std::make_shared<ResourceConverterSaveData>();
    // Listening starts here because Start launches the load. Without a SavableObject no load will
    // come, so the pile is set up empty right away.
    if (auto* s = _savableObject.get()) {
        s->Loading.Add(this, &ResourceConverterMachine::OnLoading);
    } else if (auto* pile = _convertedResourceController.get()) {
        pile->Initialize(0);
    }
    ShowTimerIndicator(false);
}

void ResourceConverterMachine::OnDestroy() {
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &ResourceConverterMachine::OnLoading);
}

void ResourceConverterMachine::Start() {
    if (_savableObject) StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

void ResourceConverterMachine::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    // Input fed before the first record arrived was paid for: it goes on top of the saved count.
    const int fedBeforeLoading = _isLoadingCompleted ? 0 : _resourceAmountFedBeforeLoading;
    // Kept for the merge below: taking over a saved false would let the first-production event go
    // out a second time.
    const bool producedBeforeLoading = !_isLoadingCompleted && _saveData->isFirstTimeConverterProduce;
    _resourceAmountFedBeforeLoading = 0;
    if (data && data->IsKeyExists(kSaveKey)) {
        auto value = data->GetValueByKey<std::shared_ptr<ResourceConverterSaveData>>(kSaveKey);
        if (value && *value) {
            // A private copy, so later changes to the record reach the object's save data through
            // Save.
            _saveData = std::make_shared<ResourceConverterSaveData>(**value);
            _saveData->isFirstTimeConverterProduce |= producedBeforeLoading;
            // The saved count replaces the live one, which already includes the early input, so
            // that part is added back: 20 saved and 10 fed early give 30. A negative saved count
            // is read as zero.
            _resourceAmountToBeConverting = std::max(0, _saveData->resourceAmountToBeConverting) + fedBeforeLoading;
            _resourceAmountConverted = std::max(0, _saveData->resourceAmountConverted);
        } else {
            engine::Log::Warning("Converter {}: its saved record is of another kind; it keeps its current counts",
                                 gameObject()->name());
        }
    }
    // Runs even when no usable record was found, since the pile waits for this call to learn its
    // count.
    if (auto* pile = _convertedResourceController.get()) pile->Initialize(_resourceAmountConverted);
    if (_resourceAmountToBeConverting > 0) ShowTimerIndicator(true);
    // The flag must be set before Save, which otherwise returns early. Saving before the event
    // also puts the early input into the record that listeners receive.
    _isLoadingCompleted = true;
    if (fedBeforeLoading > 0) Save();
    SaveDataLoadingCompleted.Raise(*_saveData);
}

// Showing sets the indicator up anew, which happens on each feeding. Hiding is repeated on each
// frame in which LateUpdate finds too little input.
void ResourceConverterMachine::ShowTimerIndicator(bool show) {
    ResourceConverterMachineTimerIndicator* indicator = timerIndicator.get();
    if (!indicator) return;
    indicator->gameObject()->SetActive(show);
    if (show) indicator->Initialize(this);
}

void ResourceConverterMachine::IncreaseResourceAmountToBeConverting(int amount) {
    _resourceAmountToBeConverting += amount;
    if (_savableObject && !_isLoadingCompleted) _resourceAmountFedBeforeLoading += amount;
    ShowTimerIndicator(true);
    // The flag is stored with the record, so a later session that loads it does not send this
    // event again.
    if (!_saveData->isFirstTimeConverterProduce) {
        _saveData->isFirstTimeConverterProduce = true;
        GameEventManager::Instance()->ConverterStartsProductionFirstTime(LevelManager::RevealedLevelId(), AnalyticsId());
    }
    Save();
}

// With save false, the new duration stays in the in-memory record and goes out with the next Save,
// whatever causes it.
void ResourceConverterMachine::SetRemainingDurationForSpeedPowerUp(float duration, bool save) {
    if (!_saveData) _saveData = std::make_shared<ResourceConverterSaveData>();
    _saveData->remainingDurationForSpeedPowerUp = duration;
    if (save) Save();
}

void ResourceConverterMachine::SetIsFirstTimeCollected() {
    _saveData->isFirstTimeCollected = true;
    Save();
}

// Subtracts without a check, so the caller must pass no more than the machine holds as converted.
void ResourceConverterMachine::DecreaseConvertedResource(int amount) {
    _resourceAmountConverted -= amount;
    Save();
}

void ResourceConverterMachine::LateUpdate() {
    // Converting earlier would be undone, because OnLoading replaces the counts with the saved
    // ones.
    if (_savableObject && !_isLoadingCompleted) return;
    if (_resourceAmountToBeConverting < minAmountNeededForConversion) {
        ShowTimerIndicator(false);
        return;
    }
    // The period is in seconds. With a period of 2, a minimum of 5 and 12 units waiting, products
    // come after about 2 and 4 seconds, and the last 2 units stay inside until more input arrives.
    // A period of 0 converts once per frame.
    _conversionTimer += engine::Time::deltaTime();
    if (_conversionTimer < _currentConversionFrequency) return;
    _conversionTimer = 0.0f;
    _resourceAmountToBeConverting -= minAmountNeededForConversion;
    ++_resourceAmountConverted;
    Save();
    // Raised last, so that listeners read the lowered input count; the sifting controller empties
    // its tank when that count is zero.
    ResourceConverted.Raise(1);
}

void ResourceConverterMachine::Save() {
    SavableObject* s = _savableObject.get();
    // Before its record arrives a write would replace the stored one with this machine's blank start.
    if (!s || !_isLoadingCompleted) return;
    if (!_saveData) _saveData = std::make_shared<ResourceConverterSaveData>();
    _saveData->resourceAmountToBeConverting = _resourceAmountToBeConverting;
    _saveData->resourceAmountConverted = _resourceAmountConverted;
    // The record goes into the object's own data first, so the holder is handed an object that
    // already has the new values.
    s->GetObjectSaveData()->SetGenericValue(kSaveKey, *_saveData);
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}
