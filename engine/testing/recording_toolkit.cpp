/*
 * Stands in for a drawn developer interface by turning widget calls into text lines and answering
 * them from acts queued beforehand. An act waits in _presses, _entries or _picks until a widget
 * with its label is drawn; that widget applies it, reports true and removes it. Value widgets
 * write their line after applying the act, so the line shows the new value. Lines pile up over
 * passes until ClearLines is called.
 */
#include "engine/testing/recording_toolkit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine::testing {

// Compares whole lines, so "Toggle Name" does not match a recorded "Toggle Name=true".
bool RecordingToolkit::Drew(std::string_view line) const {
    return std::find(_lines.begin(), _lines.end(), line) != _lines.end();
}

bool RecordingToolkit::TakePress(std::string_view label) {
    auto it = std::find(_presses.begin(), _presses.end(), label);
    if (it == _presses.end()) return false;
    // Removes just the first match, so a label queued twice answers two draws.
    _presses.erase(it);
    return true;
}

// Leaves `value` untouched when nothing is queued for the label. Entries are keyed by label, so
// entering twice before a draw keeps the later value.
bool RecordingToolkit::TakeEntry(std::string_view label, double& value) {
    auto it = _entries.find(label);
    if (it == _entries.end()) return false;
    value = it->second;
    _entries.erase(it);
    return true;
}

void RecordingToolkit::Heading(std::string_view text) { _lines.push_back(fmt::format("Heading {}", text)); }

void RecordingToolkit::Label(std::string_view text) { _lines.push_back(fmt::format("Label {}", text)); }

bool RecordingToolkit::Button(std::string_view label) {
    _lines.push_back(fmt::format("Button {}", label));
    return TakePress(label);
}

bool RecordingToolkit::Toggle(std::string_view label, bool& value) {
    double v = 0;
    const bool changed = TakeEntry(label, v);
    // Any non-zero entry means true. The result says that an entry was used, not that the value
    // differs: entering 1 on a toggle that is already on still returns true.
    if (changed) value = v != 0;
    _lines.push_back(fmt::format("Toggle {}={}", label, value));
    return changed;
}

bool RecordingToolkit::Slider(std::string_view label, float& value, float min, float max) {
    double v = 0;
    const bool changed = TakeEntry(label, v);
    // A slider cannot be dragged past its ends.
    if (changed) value = std::clamp(static_cast<float>(v), min, max);
    _lines.push_back(fmt::format("Slider {}={} [{}..{}]", label, value, min, max));
    return changed;
}

bool RecordingToolkit::IntField(std::string_view label, int& value) {
    double v = 0;
    const bool changed = TakeEntry(label, v);
    // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (changed) value = static_cast<int>(std::llround(v));
    _lines.push_back(fmt::format("IntField {}={}", label, value));
    return changed;
}

bool RecordingToolkit::FloatField(std::string_view label, float& value) {
    double v = 0;
    const bool changed = TakeEntry(label, v);
    if (changed) value = static_cast<float>(v);
    _lines.push_back(fmt::format("FloatField {}={}", label, value));
    return changed;
}

bool RecordingToolkit::Choice(std::string_view label, int& index, const std::vector<std::string>& options) {
    bool changed = false;
    if (auto it = _picks.find(label); it != _picks.end()) {
        auto found = std::find(options.begin(), options.end(), it->second);
        if (found != options.end()) {
            index = static_cast<int>(found - options.begin());
            changed = true;
        }
        // The pick is used up even when no option has its text; the index then stays as it was and
        // the call returns false.
        _picks.erase(it);
    }
    // An index outside the options, such as -1 or one into an empty list, is written as "?"
    // instead of being used to read the vector.
    const bool inRange = index >= 0 && index < static_cast<int>(options.size());
    _lines.push_back(fmt::format("Choice {}={}", label, inRange ? options[static_cast<size_t>(index)] : "?"));
    return changed;
}

void RecordingToolkit::CanvasBackground(Color c) {
    _lines.push_back(fmt::format("Canvas background {},{},{},{}", c.r, c.g, c.b, c.a));
}

void RecordingToolkit::CanvasFontSize(int pixels) { _lines.push_back(fmt::format("Canvas font {}", pixels)); }

bool RecordingToolkit::CanvasButton(const Rect& r, std::string_view label) {
    // The casts drop the fraction, so an x of 108.9 is written as 108.
    _lines.push_back(fmt::format("CanvasButton {} {},{} {}x{}", label, static_cast<int>(r.x), static_cast<int>(r.y),
                                 static_cast<int>(r.width), static_cast<int>(r.height)));
    return TakePress(label);
}

}  // namespace engine::testing
