#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "economy/resources/resource_type.h"

// A building that turns `minAmountNeededForConversion` units of one resource into one unit of another
// every conversion period. Only what its signs read is here so far.
class ResourceConverterMachine : public engine::Component {
public:
    int converterId = 0;
    ResourceType fromResourceType = ResourceType::Money;
    ResourceType toResourceType = ResourceType::Money;
    int minAmountNeededForConversion = 1;
    float conversionFrequency = 0.0f;

    static void Describe(engine::Settings<ResourceConverterMachine>& s) {
        s.Field("converterId", &ResourceConverterMachine::converterId);
        s.Field("fromResourceType", &ResourceConverterMachine::fromResourceType);
        s.Field("toResourceType", &ResourceConverterMachine::toResourceType);
        s.Field("minAmountNeededForConversion", &ResourceConverterMachine::minAmountNeededForConversion);
        s.Field("conversionFrequency", &ResourceConverterMachine::conversionFrequency);
    }

    float ConversionTimer() const { return _conversionTimer; }
    float CurrentConversionFrequency() const { return _currentConversionFrequency; }
    int ResourceAmountToBeConverting() const { return _resourceAmountToBeConverting; }
    void SetConversionFrequency(float frequency) { _currentConversionFrequency = frequency; }
    void IncreaseResourceAmountToBeConverting(int amount) { _resourceAmountToBeConverting += amount; }

protected:
    float _conversionTimer = 0.0f;
    int _resourceAmountToBeConverting = 0;
    float _currentConversionFrequency = 0.0f;
};
