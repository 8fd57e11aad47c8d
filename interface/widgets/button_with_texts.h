#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Brindle::UIManager::Utilities {

// A button with several texts (a label and a price, a multiplier and an amount).
class ButtonWithTexts : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> buttonTexts;
    engine::Ref<engine::Button> button;

    static void Describe(engine::Settings<ButtonWithTexts>& s) {
        s.Field("buttonTexts", &ButtonWithTexts::buttonTexts);
        s.Field("button", &ButtonWithTexts::button);
    }

    engine::Button* Button() const { return button.get(); }
    // An index past the list does nothing.
    void SetButtonText(int index, const std::string& text);
};

}  // namespace Brindle::UIManager::Utilities
