#pragma once

#include <memory>
#include <string>

#include "economy/buildings/building.h"
#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/routines/routine.h"

class ConvertedResourceController;
class ObjectSaveData;
class ResourceConverterMachineTimerIndicator;
class SavableObject;

// What of a converter survives a restart, stored whole under "resourceConverterSaveData". Field order
// is the stored order.
struct ResourceConverterSaveData {
    int resourceAmountToBeConverting = 0;
    int resourceAmountConverted = 0;
    float remainingDurationForSpeedPowerUp = 0.0f;
    bool isFirstTimeConverterProduce = false;
    bool isFirstTimeCollected = false;

    static void Describe(engine::Settings<ResourceConverterSaveData>& s);
    friend bool operator==(const ResourceConverterSaveData&, const ResourceConverterSaveData&) = default;
};

// A building that turns `minAmountNeededForConversion` units of one resource into one unit of another
// every conversion period. Input waits inside; each product unit goes to the output pile.
class ResourceConverterMachine : public Building {
public:
    static constexpr const char* kSaveKey = "resourceConverterSaveData";

    int converterId = 0;
    ResourceType fromResourceType = ResourceType::Money;
    ResourceType toResourceType = ResourceType::Money;
    int minAmountNeededForConversion = 1;
    float conversionFrequency = 0.0f;
    engine::Ref<ResourceConverterMachineTimerIndicator> timerIndicator;

    static void Describe(engine::Settings<ResourceConverterMachine>& s);

    ResourceConverterMachine() { buildingId = ::BuildingId::Converter; }

    // Once per conversion with 1.
    engine::Event<int> ResourceConverted;
    // At the end of loading, with the record now in force.
    engine::Event<ResourceConverterSaveData> SaveDataLoadingCompleted;

    int ConverterId() const { return converterId; }
    ResourceType FromResourceType() const { return fromResourceType; }
    ResourceType ToResourceType() const { return toResourceType; }
    int MinAmountNeededForConversion() const { return minAmountNeededForConversion; }
    float ConversionFrequency() const { return conversionFrequency; }
    float ConversionTimer() const { return _conversionTimer; }
    float CurrentConversionFrequency() const { return _currentConversionFrequency; }
    int ResourceAmountToBeConverting() const { return _resourceAmountToBeConverting; }
    int ResourceAmountConverted() const { return _resourceAmountConverted; }
    bool IsLoadingCompleted() const { return _isLoadingCompleted; }
    const ResourceConverterSaveData& Record() const { return *_saveData; }
    // The product's name and the converter's number, as analytics knows the converter.
    std::string AnalyticsId() const;

    // Adds input already paid for.
    void IncreaseResourceAmountToBeConverting(int amount);
    void SetRemainingDurationForSpeedPowerUp(float duration, bool save);
    bool IsFirstTimeCollected() const { return _saveData && _saveData->isFirstTimeCollected; }
    void SetIsFirstTimeCollected();
    void DecreaseConvertedResource(int amount);
    void SetConversionFrequency(float frequency) { _currentConversionFrequency = frequency; }
    void SetId(int id) { converterId = id; }
    void Save();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Conversion runs after the frame's other updates, so the signs read the state the frame began with.
    void LateUpdate() override;

protected:
    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void ShowTimerIndicator(bool show);

    float _conversionTimer = 0.0f;
    int _resourceAmountToBeConverting = 0;
    int _resourceAmountConverted = 0;
    int _resourceAmountFedBeforeLoading = 0;
    bool _isLoadingCompleted = false;
    float _currentConversionFrequency = 0.0f;
    engine::Ref<SavableObject> _savableObject;
    engine::Ref<ConvertedResourceController> _convertedResourceController;
    std::shared_ptr<ResourceConverterSaveData> _saveData = std::make_shared<ResourceConverterSaveData>();
};
