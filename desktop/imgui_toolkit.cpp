/*
 * Maps the toolkit's widgets onto Dear ImGui calls, which draw at the window's cursor and report a
 * change in the same call. Ordinary widgets flow down the window, while canvas calls share an
 * origin fixed by the first of them and place things relative to it. That origin is not reset, so
 * an object serves one pass of a page.
 */
#include "desktop/imgui_toolkit.h"

#include <imgui.h>

#include <algorithm>
#include <string>

namespace desktop {

namespace {
// ImGui wants terminated strings.
std::string Z(std::string_view s) { return std::string(s); }
}  // namespace

ImGuiToolkit::ImGuiToolkit() = default;

void ImGuiToolkit::Heading(std::string_view text) {
    ImGui::Spacing();
    // The text goes through "%s" so that a percent sign in it is printed and not read as a format.
    ImGui::TextColored(ImVec4(0.55f, 0.8f, 1.0f, 1.0f), "%s", Z(text).c_str());
    ImGui::Separator();
}

void ImGuiToolkit::Label(std::string_view text) { ImGui::TextWrapped("%s", Z(text).c_str()); }

bool ImGuiToolkit::Button(std::string_view label) { return ImGui::Button(Z(label).c_str()); }

bool ImGuiToolkit::Toggle(std::string_view label, bool& value) { return ImGui::Checkbox(Z(label).c_str(), &value); }

bool ImGuiToolkit::Slider(std::string_view label, float& value, float min, float max) {
    // The clamp flag also holds values typed into the slider to the range, which ImGui otherwise
    // leaves as entered.
    return ImGui::SliderFloat(Z(label).c_str(), &value, min, max, "%.2f", ImGuiSliderFlags_AlwaysClamp);
}

bool ImGuiToolkit::IntField(std::string_view label, int& value) { return ImGui::InputInt(Z(label).c_str(), &value); }

bool ImGuiToolkit::FloatField(std::string_view label, float& value) {
    // The buttons step by 0.01, or by 0.1 with Ctrl held.
    return ImGui::InputFloat(Z(label).c_str(), &value, 0.01f, 0.1f, "%.3f");
}

// An index outside the options shows "?" and marks no entry, and it stays as it is until the user
// picks one. Clicking the entry already chosen also returns true.
bool ImGuiToolkit::Choice(std::string_view label, int& index, const std::vector<std::string>& options) {
    const bool inRange = index >= 0 && index < static_cast<int>(options.size());
    const std::string preview = inRange ? options[static_cast<size_t>(index)] : std::string("?");
    bool changed = false;
    if (ImGui::BeginCombo(Z(label).c_str(), preview.c_str())) {
        for (size_t i = 0; i < options.size(); ++i) {
            const bool chosen = static_cast<int>(i) == index;
            if (ImGui::Selectable(options[i].c_str(), chosen)) {
                index = static_cast<int>(i);
                changed = true;
            }
            if (chosen) ImGui::SetItemDefaultFocus();
        }
        // ImGui requires this call only when BeginCombo returned true, hence its place inside the
        // branch.
        ImGui::EndCombo();
    }
    return changed;
}

// Later calls keep the first origin, so the canvas does not shift if the cursor moves between
// them.
void ImGuiToolkit::OpenCanvas() {
    if (_canvasOpen) return;
    _canvasOpen = true;
    const ImVec2 at = ImGui::GetCursorPos();
    _canvasX = at.x;
    _canvasY = at.y;
}

float ImGuiToolkit::canvasWidth() const {
    // At least 1, so a page can divide by the size even when no room is left.
    return std::max(1.0f, ImGui::GetContentRegionAvail().x);
}

float ImGuiToolkit::canvasHeight() const {
    return std::max(1.0f, ImGui::GetContentRegionAvail().y);
}

void ImGuiToolkit::CanvasBackground(engine::Color c) {
    OpenCanvas();
    // Draw lists work in screen coordinates, unlike the window-local cursor position used for the
    // buttons. The fill leaves the cursor alone and lies under whatever is drawn after it, so it
    // belongs before the buttons.
    const ImVec2 from = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::GetContentRegionAvail();
    ImGui::GetWindowDrawList()->AddRectFilled(from, ImVec2(from.x + size.x, from.y + size.y),
                                              ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)));
}

void ImGuiToolkit::CanvasFontSize(int pixels) {
    OpenCanvas();
    // Canvas buttons put the window's scale back after themselves, so the size read here is the plain one.
    _fontScale = pixels > 0 ? static_cast<float>(pixels) / ImGui::GetFontSize() : 1.0f;
}

bool ImGuiToolkit::CanvasButton(const Rect& r, std::string_view label) {
    OpenCanvas();
    // The cursor is put back afterwards, so a button placed anywhere on the canvas does not move
    // the widgets that follow.
    const ImVec2 keep = ImGui::GetCursorPos();
    ImGui::SetCursorPos(ImVec2(_canvasX + r.x, _canvasY + r.y));
    // The scale applies to the whole window, so it is set just for this button; a font of 16
    // pixels and a request for 20 give 1.25.
    ImGui::SetWindowFontScale(_fontScale);
    const bool pressed = ImGui::Button(Z(label).c_str(), ImVec2(r.width, r.height));
    ImGui::SetWindowFontScale(1.0f);
    ImGui::SetCursorPos(keep);
    return pressed;
}

}  // namespace desktop
