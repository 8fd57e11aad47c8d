/*
 * Shows a converter on two signs that use their machine differently. The recipe sign copies
 * sprites and numbers once and then forgets the machine; the progress sign keeps a reference and
 * reads it again in each Update.
 */
#include "interface/indicators/resource_converter_machine_indicator.h"

#include <fmt/format.h>

#include "economy/buildings/resource_converter/resource_converter_machine.h"
#include "engine/core/type_info.h"
#include "interface/currency/resource_sprites.h"

ENGINE_REGISTER_COMPONENT(ResourceConverterMachineIndicator);
ENGINE_REGISTER_COMPONENT(ResourceConverterMachineTimerIndicator);

void ResourceConverterMachineIndicator::InitializeIndicator(ResourceConverterMachine* machine) {
    // A null machine returns before the flag is set, so a later call can still bind.
    if (_isInitialized || !machine) return;
    _isInitialized = true;
    if (fromResourceImage) fromResourceImage->SetSprite(ResourceSprites::Find(machine->fromResourceType));
    if (fromResourceAmount) fromResourceAmount->SetText(fmt::format("{}", machine->minAmountNeededForConversion));
    if (toResourceImage) toResourceImage->SetSprite(ResourceSprites::Find(machine->toResourceType));
    if (toResourceAmount) toResourceAmount->SetText("1");
}

void ResourceConverterMachineTimerIndicator::Initialize(ResourceConverterMachine* machine) {
    if (_isInitialized || !machine) return;
    _isInitialized = true;
    _machine = machine;
    if (toResourceTypeImage) toResourceTypeImage->SetSprite(ResourceSprites::Find(machine->toResourceType));
}

void ResourceConverterMachineTimerIndicator::Update() {
    ResourceConverterMachine* m = _machine.get();
    // Without a machine the fill and text stay as they were.
    if (!m) return;
    // A period of 0 (not set yet) reads as a full bar rather than a division by zero.
    const float period = m->CurrentConversionFrequency();
    if (timerFillImage) timerFillImage->SetFillAmount(period > 0.0f ? m->ConversionTimer() / period : 1.0f);
    // Integer division counts whole products only: 10 queued with a minimum of 4 gives 2, and the
    // 2 units left over are not shown.
    const int min = m->minAmountNeededForConversion;
    if (currentResourceAmountText)
        currentResourceAmountText->SetText(fmt::format("{}", min > 0 ? m->ResourceAmountToBeConverting() / min : 0));
}
