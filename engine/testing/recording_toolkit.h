#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/devtools/dev_toolkit.h"

namespace engine::testing {

// A developer toolkit with no window: it writes one line per widget drawn and plays what a developer
// would do, told beforehand. Each scripted act is used by the first widget with that label in the
// next pass, then forgotten.
//
// Lines: "Heading Utilities", "Label text", "Button AddResource", "Toggle Name=true",
// "Slider Name=0.5 [0.1..1]", "IntField Name=3", "FloatField Name=0.08", "Choice Name=Money",
// "Canvas background 0,0,1,1", "Canvas font 37", "CanvasButton Label 108,288 864x153".
class RecordingToolkit : public DevToolkit {
public:
    float width = 1080, height = 1920;

    // Presses the button (or canvas button) with that label in the next pass.
    void Press(std::string label) { _presses.push_back(std::move(label)); }
    // Types a value into the field, slider or toggle (0 or 1) with that label in the next pass.
    void Enter(std::string label, double value) { _entries[std::move(label)] = value; }
    // Picks the option with that text in the next pass.
    void Pick(std::string label, std::string option) { _picks[std::move(label)] = std::move(option); }

    const std::vector<std::string>& lines() const { return _lines; }
    void ClearLines() { _lines.clear(); }
    bool Drew(std::string_view line) const;
    // True while a scripted act is still waiting for its widget.
    bool Pending() const { return !_presses.empty() || !_entries.empty() || !_picks.empty(); }

    void Heading(std::string_view text) override;
    void Label(std::string_view text) override;
    bool Button(std::string_view label) override;
    bool Toggle(std::string_view label, bool& value) override;
    bool Slider(std::string_view label, float& value, float min, float max) override;
    bool IntField(std::string_view label, int& value) override;
    bool FloatField(std::string_view label, float& value) override;
    bool Choice(std::string_view label, int& index, const std::vector<std::string>& options) override;
    float canvasWidth() const override { return width; }
    float canvasHeight() const override { return height; }
    void CanvasBackground(Color colour) override;
    void CanvasFontSize(int pixels) override;
    bool CanvasButton(const Rect& rect, std::string_view label) override;

private:
    bool TakePress(std::string_view label);
    bool TakeEntry(std::string_view label, double& value);

    std::vector<std::string> _lines;
    std::vector<std::string> _presses;
    std::map<std::string, double, std::less<>> _entries;
    std::map<std::string, std::string, std::less<>> _picks;
};

}  // namespace engine::testing
