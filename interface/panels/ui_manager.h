#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "interface/panels/panel.h"
#include "interface/panels/panel_type.h"

namespace Brindle::UIManager {

// Opens and closes the scene's panels by type. At most one main panel is open at a time (normally the
// HUD); popups open above it without closing it; the navigation stack holds the panels in the order
// they were shown, the same panel possibly more than once.
//
// Callers never keep panels: they ask for the panel of a type and show and close by type. Every call
// is safe while no manager exists, through the static helpers below or by testing Instance() first.
class UIManager : public engine::Component {
public:
    // Wakes before the managers that fill panels while they wake (the resource store builds the HUD row).
    static constexpr int kExecutionOrder = -900;

    // Settings.
    bool dontDestroyOnLoad = false;
    std::vector<engine::Ref<Panel>> _allPanels;
    // Shown as the main panel when the manager starts (None: nothing), for scenes that no level
    // manager opens.
    PanelType panelShownOnStart = PanelType::None;

    static void Describe(engine::Settings<UIManager>& s) {
        s.Field("dontDestroyOnLoad", &UIManager::dontDestroyOnLoad);
        s.Field("allPanels", &UIManager::_allPanels);
        s.Field("panelShownOnStart", &UIManager::panelShownOnStart);
    }

    // The one manager, null before it wakes and after it is destroyed.
    static UIManager* Instance() { return _instance.get(); }

    void ShowPanel(PanelType panelType, bool showAsPopUp);
    void ClosePanel(PanelType panelType);
    void CloseAllPanels();
    void ReturnToPreviousPanel();

    // The panel registered under a type as T, or null (also when it is of another class).
    template <class T>
    T* GetPanelByType(PanelType panelType) {
        return dynamic_cast<T*>(FindPanel(panelType));
    }
    // The types on the navigation stack, top first.
    std::vector<PanelType> GetPreviousPanelTypes() const;

    Panel* LastShownPanel() const { return _lastShownPanel.get(); }
    Panel* CurrentMainPanel() const { return _currentMainPanel.get(); }
    Panel* LastShownPopUpPanel() const { return _lastShownPopUpPanel.get(); }

    void FillPanelTypePanelDictionary();
    void RemovePreviousPanels();
    void RemoveFromPreviousPanels(PanelType panelTypeToRemove);

    // The same calls through the current manager; nothing happens while there is none.
    static void Show(PanelType panelType, bool showAsPopUp = false);
    static void Close(PanelType panelType);
    static void CloseAll();
    template <class T>
    static T* Get(PanelType panelType) {
        UIManager* m = Instance();
        return m ? m->GetPanelByType<T>(panelType) : nullptr;
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Panel* FindPanel(PanelType panelType);
    void ClosePanelObject(Panel* panel);
    // Points the three markers at the surviving stack, bottom first.
    void RebuildMarkers();

    static engine::Ref<UIManager> _instance;

    std::vector<engine::Ref<Panel>> _previousPanels;  // bottom first; back() is the top
    std::vector<engine::Ref<Panel>> _tempStack;
    engine::Ref<Panel> _currentMainPanel;
    engine::Ref<Panel> _lastShownPopUpPanel;
    engine::Ref<Panel> _lastShownPanel;
    std::map<PanelType, engine::Ref<Panel>> _panelTypePanelDictionary;
};

}  // namespace Brindle::UIManager
