#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine {

// The immediate-mode toolkit a developer page draws with: each call draws one widget in this pass and
// answers what the developer did to it since the last pass. The window's developer overlay implements
// it; headless, tests drive a page with a scripted one.
class DevToolkit {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    virtual ~DevToolkit() = default;

    // A group title; the widgets after it belong to it.
    virtual void Heading(std::string_view text) = 0;
    virtual void Label(std::string_view text) = 0;
    // True in the pass in which it was pressed.
    virtual bool Button(std::string_view label) = 0;
    // The fields below write the new value and answer true in the pass it changed.
    virtual bool Toggle(std::string_view label, bool& value) = 0;
    virtual bool Slider(std::string_view label, float& value, float min, float max) = 0;
    virtual bool IntField(std::string_view label, int& value) = 0;
    virtual bool FloatField(std::string_view label, float& value) = 0;
    // One of `options` by index.
    virtual bool Choice(std::string_view label, int& index, const std::vector<std::string>& options) = 0;

    // A screen-like area under the widgets, for pages laid out in pixels from its top left.
    virtual float canvasWidth() const = 0;
    virtual float canvasHeight() const = 0;
    virtual void CanvasBackground(Color colour) = 0;
    // The text size in pixels for the canvas buttons that follow.
    virtual void CanvasFontSize(int pixels) = 0;
    virtual bool CanvasButton(const Rect& rect, std::string_view label) = 0;
};

}  // namespace engine
