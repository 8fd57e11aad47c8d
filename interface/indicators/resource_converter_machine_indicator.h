/*
 * Splits a converter's display into a fixed recipe and a live progress readout. Both signs are
 * handed their machine from outside, and the first one that is not null is final.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The signs hold or pass the machine only by pointer or reference, so its full header is needed
// just in the source file.
class ResourceConverterMachine;

// The converter's recipe sign: "{min} of this" gives "1 of that". Bound once, to the first machine.
class ResourceConverterMachineIndicator : public engine::Component {
public:
    // Each of these may stay unset; InitializeIndicator skips the missing ones.
    engine::Ref<engine::Image> fromResourceImage;
    engine::Ref<engine::Text> fromResourceAmount;
    engine::Ref<engine::Image> toResourceImage;
    engine::Ref<engine::Text> toResourceAmount;

    static void Describe(engine::Settings<ResourceConverterMachineIndicator>& s) {
        s.Field("fromResourceImage", &ResourceConverterMachineIndicator::fromResourceImage);
        s.Field("fromResourceAmount", &ResourceConverterMachineIndicator::fromResourceAmount);
        s.Field("toResourceImage", &ResourceConverterMachineIndicator::toResourceImage);
        s.Field("toResourceAmount", &ResourceConverterMachineIndicator::toResourceAmount);
    }

    void InitializeIndicator(ResourceConverterMachine* machine);

private:
    // Never cleared, so a sign reused for another converter would keep the first recipe.
    bool _isInitialized = false;
};

// The converter's progress sign: the fill of the running conversion and how many products are queued.
class ResourceConverterMachineTimerIndicator : public engine::Component {
public:
    engine::Ref<engine::Image> timerFillImage;
    engine::Ref<engine::Text> currentResourceAmountText;
    // Set once in Initialize, while the fill and the text above are rewritten in Update.
    engine::Ref<engine::Image> toResourceTypeImage;

    static void Describe(engine::Settings<ResourceConverterMachineTimerIndicator>& s) {
        s.Field("timerFillImage", &ResourceConverterMachineTimerIndicator::timerFillImage);
        s.Field("currentResourceAmountText", &ResourceConverterMachineTimerIndicator::currentResourceAmountText);
        s.Field("toResourceTypeImage", &ResourceConverterMachineTimerIndicator::toResourceTypeImage);
    }

    void Initialize(ResourceConverterMachine* machine);
    void Update() override;

private:
    engine::Ref<ResourceConverterMachine> _machine;
    bool _isInitialized = false;
};
