#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"

namespace engine {

// One graphic as the renderer draws it.
struct UIDrawItem {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the root canvas
    int sortingOrder = 0;
    Color color;         // colour x tint x canvas-group alpha
    bool clipped = false;
    // The rect masks above it, intersected: screen pixels for overlay canvases, the root canvas's
    // local units for world-space canvases.
    Rect clipRect;
};

// The canvases of one engine: fitting them to the screen, running layouts, and the order in which
// their graphics draw and take the pointer.
class UISystem : public EngineSystem {
public:
    int order() const override { return 1000; }
    // The end-of-frame pass, so what the window draws is settled.
    void AfterLateUpdate() override { Prepare(); }

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // Fits overlay canvases to the screen and runs pending layouts.
    void Prepare();

    // Enabled root canvases of the mode, in sort order.
    std::vector<Canvas*> RootCanvases(RenderMode mode) const;
    // Graphics of the mode's canvases, back to front. World-space canvases come canvas by canvas in sort
    // order; the renderer sorts them by depth in the 3D pass.
    std::vector<UIDrawItem> DrawList(RenderMode mode);

    // A graphic found by the walk, for raycasting within one call.
    struct Element {
        Graphic* graphic = nullptr;
        Canvas* root = nullptr;
        int sortingOrder = 0;
        bool blocksRaycasts = true;
        float alpha = 1.0f;
        std::vector<RectMask*> masks;
    };
    // Back to front, as DrawList.
    void CollectElements(RenderMode mode, std::vector<Element>& out);

private:
    std::vector<Ref<Canvas>> _canvases;
};

}  // namespace engine
