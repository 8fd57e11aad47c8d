#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "interface/panels/panel_type.h"

namespace Brindle::UIManager {

// One screen of the game. It is open exactly while its object is active, and it opens and closes only
// through the UIManager; a panel reacts to opening and closing in its own enable and disable handlers.
class Panel : public engine::Component {
public:
    // Settings.
    PanelType panelType = PanelType::None;
    // Always opens above the main panel, whatever the caller asks.
    bool isAlwaysPopup = false;

    // Run-time state, kept by the manager.
    bool isCurrentlyPopup = false;
    bool isOpen = false;

    static void Describe(engine::Settings<Panel>& s) {
        s.Field("panelType", &Panel::panelType);
        s.Field("isAlwaysPopup", &Panel::isAlwaysPopup);
    }
};

}  // namespace Brindle::UIManager
