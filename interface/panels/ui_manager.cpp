/*
 * Keeps the open panels on one stack, newest at the back, with markers for the main panel, the
 * last popup and the last one shown. Showing a main panel first closes the whole stack; a popup is
 * laid on top of it. Closing the main panel takes everything with it, while closing another type
 * removes just that type. Enable and disable handlers may call back into the manager, so the stack
 * is changed before a panel is switched on or off.
 */
#include "interface/panels/ui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

namespace Brindle::UIManager {

ENGINE_REGISTER_COMPONENT(UIManager);
ENGINE_REGISTER_COMPONENT(Panel);

engine::Ref<UIManager> UIManager::_instance;

void UIManager::Awake() {
    // A second manager removes itself and returns before it touches any panel, so the first one
    // keeps its state.
    if (_instance && _instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    _instance = this;
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
    _previousPanels.clear();
    FillPanelTypePanelDictionary();
}

void UIManager::Start() {
    // Skipped when another script has already opened a main panel before this Start ran.
    if (panelShownOnStart != PanelType::None && !_currentMainPanel) ShowPanel(panelShownOnStart, false);
}

void UIManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the manager that stays.
    if (_instance.get() == this) _instance.reset();
}

void UIManager::FillPanelTypePanelDictionary() {
    // Filled once. As long as it is empty, each lookup tries again.
    if (!_panelTypePanelDictionary.empty()) return;
    for (const engine::Ref<Panel>& ref : _allPanels) {
        Panel* panel = ref.get();
        if (!panel) continue;
        // The first panel of a type wins; a later one stays as the scene left it.
        if (_panelTypePanelDictionary.contains(panel->panelType)) continue;
        panel->gameObject()->SetActive(false);
        panel->isOpen = false;
        panel->isCurrentlyPopup = false;
        _panelTypePanelDictionary[panel->panelType] = panel;
    }
}

Panel* UIManager::FindPanel(PanelType panelType) {
    FillPanelTypePanelDictionary();
    auto it = _panelTypePanelDictionary.find(panelType);
    return it == _panelTypePanelDictionary.end() ? nullptr : it->second.get();
}

void UIManager::ShowPanel(PanelType panelType, bool showAsPopUp) {
    Panel* panel = FindPanel(panelType);
    if (!panel) return;
    // Closing the other panels runs their disable handlers, which may destroy this one. The
    // reference then turns null, where the plain pointer would dangle.
    engine::Ref<Panel> keep = panel;
    if (!panel->isAlwaysPopup && !showAsPopUp) RemovePreviousPanels();
    if (!keep) return;

    // A popup needs a main panel beneath it. With nothing open, even an always-popup panel becomes
    // the main one.
    panel->isCurrentlyPopup = (panel->isAlwaysPopup || showAsPopUp) && static_cast<bool>(_currentMainPanel);
    // The flags and the stack are set before the panel wakes up: its enable handler may close it again,
    // and the manager must then hold no trace of it.
    _previousPanels.push_back(keep);
    panel->isOpen = true;
    panel->gameObject()->SetActive(true);

    // The enable handler may have closed or destroyed the panel, and then no marker may point to
    // it.
    if (!keep || !keep->isOpen || !keep->gameObject()->activeSelf()) return;
    if (panel->isCurrentlyPopup) {
        _lastShownPopUpPanel = keep;
    } else {
        _currentMainPanel = keep;
    }
    _lastShownPanel = keep;
}

void UIManager::ClosePanelObject(Panel* panel) {
    if (!panel) return;
    // The flags change before the deactivation, so a disable handler already sees the panel as
    // closed.
    panel->isCurrentlyPopup = false;
    panel->isOpen = false;
    panel->gameObject()->SetActive(false);
}

void UIManager::RemovePreviousPanels() {
    while (!_previousPanels.empty()) {
        // Taken off before it is closed, so a handler that calls back does not find it on the
        // stack.
        engine::Ref<Panel> top = _previousPanels.back();
        _previousPanels.pop_back();
        ClosePanelObject(top.get());
    }
    _currentMainPanel.reset();
    _lastShownPanel.reset();
    _lastShownPopUpPanel.reset();
}

void UIManager::CloseAllPanels() { RemovePreviousPanels(); }

void UIManager::ClosePanel(PanelType panelType) {
    if (Panel* main = _currentMainPanel.get(); main && main->panelType == panelType) {
        RemovePreviousPanels();
        return;
    }
    RemoveFromPreviousPanels(panelType);
}

void UIManager::RemoveFromPreviousPanels(PanelType panelTypeToRemove) {
    // Popping reverses the order and putting back restores it: removing B from A, B, C leaves C, A
    // here and then A, C on the stack.
    _tempStack.clear();
    std::vector<Panel*> toClose;
    while (!_previousPanels.empty()) {
        engine::Ref<Panel> top = _previousPanels.back();
        _previousPanels.pop_back();
        // Panels destroyed while open drop out of the stack here.
        if (!top) continue;
        if (top->panelType == panelTypeToRemove) {
            toClose.push_back(top.get());
        } else {
            _tempStack.push_back(top);
        }
    }
    // The survivors go back before anything is deactivated, so a disable handler that asks the
    // manager finds it settled.
    while (!_tempStack.empty()) {
        _previousPanels.push_back(_tempStack.back());
        _tempStack.pop_back();
    }
    RebuildMarkers();
    for (Panel* p : toClose) ClosePanelObject(p);
}

void UIManager::RebuildMarkers() {
    _lastShownPopUpPanel.reset();
    _currentMainPanel.reset();
    _lastShownPanel.reset();
    // Goes from oldest to newest, so the last match wins and each marker ends on its newest panel.
    for (const engine::Ref<Panel>& p : _previousPanels) {
        if (!p) continue;
        if (p->isCurrentlyPopup) {
            _lastShownPopUpPanel = p;
        } else {
            _currentMainPanel = p;
        }
        _lastShownPanel = p;
    }
}

void UIManager::ReturnToPreviousPanel() {
    if (_previousPanels.empty()) {
        _lastShownPanel.reset();
        _currentMainPanel.reset();
        _lastShownPopUpPanel.reset();
        return;
    }
    // The last panel has nothing beneath it to return to, so it closes and all markers are
    // cleared.
    if (_previousPanels.size() == 1) {
        RemovePreviousPanels();
        return;
    }
    engine::Ref<Panel> top = _previousPanels.back();
    _previousPanels.pop_back();
    ClosePanelObject(top.get());
    engine::Ref<Panel> newTop = _previousPanels.back();
    if (_previousPanels.size() == 1) {
        Panel* main = _currentMainPanel.get();
        _lastShownPopUpPanel = (main && main->isCurrentlyPopup) ? _currentMainPanel : engine::Ref<Panel>();
    }
    if (newTop && (newTop->isCurrentlyPopup || newTop->isAlwaysPopup)) _lastShownPopUpPanel = newTop;
    _lastShownPanel = newTop;
}

// Newest first, the reverse of how the stack is stored, with destroyed panels left out.
std::vector<PanelType> UIManager::GetPreviousPanelTypes() const {
    std::vector<PanelType> types;
    for (auto it = _previousPanels.rbegin(); it != _previousPanels.rend(); ++it)
        if (*it) types.push_back((*it)->panelType);
    return types;
}

// Without a manager the call does nothing, so callers need no check of their own.
void UIManager::Show(PanelType panelType, bool showAsPopUp) {
    if (UIManager* m = Instance()) m->ShowPanel(panelType, showAsPopUp);
}

void UIManager::Close(PanelType panelType) {
    if (UIManager* m = Instance()) m->ClosePanel(panelType);
}

void UIManager::CloseAll() {
    if (UIManager* m = Instance()) m->CloseAllPanels();
}

}  // namespace Brindle::UIManager
