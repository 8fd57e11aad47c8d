#pragma once

#include "engine/devtools/dev_toolkit.h"

namespace desktop {

// The developer toolkit over Dear ImGui, for one pass of a page inside the overlay's window. Its
// canvas is the space left below the widgets drawn so far.
class ImGuiToolkit : public engine::DevToolkit {
public:
    ImGuiToolkit();

    void Heading(std::string_view text) override;
    void Label(std::string_view text) override;
    bool Button(std::string_view label) override;
    bool Toggle(std::string_view label, bool& value) override;
    bool Slider(std::string_view label, float& value, float min, float max) override;
    bool IntField(std::string_view label, int& value) override;
    bool FloatField(std::string_view label, float& value) override;
    bool Choice(std::string_view label, int& index, const std::vector<std::string>& options) override;
    float canvasWidth() const override;
    float canvasHeight() const override;
    void CanvasBackground(engine::Color colour) override;
    void CanvasFontSize(int pixels) override;
    bool CanvasButton(const Rect& rect, std::string_view label) override;

private:
    void OpenCanvas();

    bool _canvasOpen = false;
    float _canvasX = 0, _canvasY = 0;
    float _fontScale = 1.0f;
};

}  // namespace desktop
