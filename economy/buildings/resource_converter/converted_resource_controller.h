#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

class ResourceConverterMachine;

// The converter's output pile: the product units made and not yet collected.
class ConvertedResourceController : public engine::Component {
public:
    static void Describe(engine::Settings<ConvertedResourceController>&) {}

    // Called once the machine knows how many units wait on the pile.
    virtual void Initialize(int convertedAmount);
    bool IsInitialized() const { return _isInitialized; }
    int ConvertedAmount() const { return _convertedAmount; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnResourceConverted(int amount);

    engine::Ref<ResourceConverterMachine> _machine;
    bool _isInitialized = false;
    int _convertedAmount = 0;
};
