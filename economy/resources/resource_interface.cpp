/*
 * Picks where the store's currency display goes: a registered manager if one is alive, otherwise
 * an adapter over the game's UIManager. A call then travels from Current through GetCurrencyRow to
 * the GamePanel. Both steps can yield null, so a caller has to check the manager and then the row.
 */
#include "economy/resources/resource_interface.h"

#include <optional>

#include "engine/core/component.h"
#include "interface/hud/game_panel.h"
#include "interface/panels/ui_manager.h"

namespace ResourceInterface {
namespace {
engine::Ref<engine::Component>& Slot() {
    static engine::Ref<engine::Component> slot;
    return slot;
}

// The HUD's currency row, numbered like the resource kinds.
class GamePanelCurrencyRow final : public IResourceCurrencyRow {
public:
    explicit GamePanelCurrencyRow(GamePanel* panel) : _panel(panel) {}
    void HideAllResources() override { _panel->HideAllResources(); }
    void ShowDiscoveredResource(ResourceType type, bool firstTime) override {
        _panel->ShowDiscoveredResource(type, firstTime);
    }
    void SetCurrencyAmountText(ResourceType type, int amount) override { _panel->SetCurrencyAmountText(Slot(type), amount); }
    void SortCurrencyAmountHolders() override { _panel->SortCurrencyAmountHolders(); }
    void SortCurrencyAmountHoldersIfOrderChanged(ResourceType type) override {
        _panel->SortCurrencyAmountHoldersIfOrderChanged(Slot(type));
    }

private:
    static CurrencyAmountHolderID Slot(ResourceType type) {
        // The cast relies on both enums sharing their numbers: Iron, 2, becomes holder 2.
        // Renumbering either one sends amounts to the wrong slot.
        return static_cast<CurrencyAmountHolderID>(static_cast<int>(type));
    }
    GamePanel* _panel;
};

// The game's interface manager as the store sees it.
class UIManagerHost final : public IResourceInterfaceManager {
public:
    IResourceCurrencyRow* GetCurrencyRow() override {
        auto* ui = Brindle::UIManager::UIManager::Instance();
        GamePanel* panel = ui ? ui->GetPanelByType<GamePanel>(Brindle::UIManager::PanelType::Game) : nullptr;
        if (!panel) return nullptr;
        // Rebuilt on each call so that it wraps the panel found just now. The host keeps
        // ownership, so callers must not delete the row.
        _row.emplace(panel);
        return &*_row;
    }

private:
    std::optional<GamePanelCurrencyRow> _row;
};
}  // namespace

void Register(engine::Component* manager) {
    // Null or a component without the interface leaves the slot as it was; a valid one replaces
    // the previous manager.
    if (dynamic_cast<IResourceInterfaceManager*>(manager)) Slot() = manager;
}

void Unregister(engine::Component* manager) {
    // A manager that has already been replaced cannot clear its successor here.
    if (Slot().get() == manager) Slot() = nullptr;
}

IResourceInterfaceManager* Current() {
    if (auto* registered = dynamic_cast<IResourceInterfaceManager*>(Slot().get())) return registered;
    if (!Brindle::UIManager::UIManager::Instance()) return nullptr;
    static UIManagerHost host;
    return &host;
}
}  // namespace ResourceInterface
