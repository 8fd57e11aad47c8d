#pragma once

#include "economy/resources/resource_type.h"

namespace engine {
class Component;
}

// The HUD's row of currency slots as the resource store drives it.
class IResourceCurrencyRow {
public:
    virtual ~IResourceCurrencyRow() = default;
    virtual void HideAllResources() = 0;
    virtual void ShowDiscoveredResource(ResourceType type, bool firstTime) = 0;
    virtual void SetCurrencyAmountText(ResourceType type, int amount) = 0;
    virtual void SortCurrencyAmountHolders() = 0;
    virtual void SortCurrencyAmountHoldersIfOrderChanged(ResourceType type) = 0;
};

// The interface manager as the economy sees it. While none exists the store shows nothing and leaves
// the discovered flags as they are.
class IResourceInterfaceManager {
public:
    virtual ~IResourceInterfaceManager() = default;
    // The HUD panel's currency row, or null while the panel is missing.
    virtual IResourceCurrencyRow* GetCurrencyRow() = 0;
};

namespace ResourceInterface {
// Puts another interface manager (a component implementing IResourceInterfaceManager) in front of
// the game's own; it counts as absent once destroyed.
void Register(engine::Component* manager);
void Unregister(engine::Component* manager);
// The registered manager, else the game's UIManager with its HUD panel, else null.
IResourceInterfaceManager* Current();
}  // namespace ResourceInterface
