#pragma once

#include "engine/devtools/dev_toolkit.h"
#include "services/demo/tessera_demo_script.h"

// Lets the SDK demo screen draw inside a developer overlay page: its screen is the page's canvas.
class DevToolkitDemoGui : public ITesseraDemoGui {
public:
    explicit DevToolkitDemoGui(engine::DevToolkit& kit) : _kit(kit) {}

    float screenWidth() const override { return _kit.canvasWidth(); }
    float screenHeight() const override { return _kit.canvasHeight(); }
    void SetBackground(engine::Color colour) override { _kit.CanvasBackground(colour); }
    void SetFontSize(int size) override { _kit.CanvasFontSize(size); }
    bool Button(const Rect& rect, const std::string& label) override {
        return _kit.CanvasButton({rect.x, rect.y, rect.width, rect.height}, label);
    }

private:
    engine::DevToolkit& _kit;
};
