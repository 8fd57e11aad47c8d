#pragma once

#include <string>
#include <vector>

#include "interface/panels/panel.h"

// A panel that writes "<type>.Enable" / "<type>.Disable" into a shared journal, and can run a call
// from inside its own enable handler.
class RecordingPanel : public Brindle::UIManager::Panel {
public:
    static std::vector<std::string>& Journal();
    std::function<void()> onEnable;

    void OnEnable() override;
    void OnDisable() override;
};
