#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

// The root of an interface tree.
//
// A screen-space overlay canvas covers the screen and draws over the 3D scene. Its rectangle is sized
// to the screen divided by the scale factor (see CanvasScaler) and its world space is screen pixels:
// a child's world position is where it appears on screen, x to the right and y up.
//
// A world-space canvas is an object in the 3D scene (signs over buildings); its rectangle is whatever
// its RectTransform says, and the pointer reaches it through its world camera (the main camera when
// none is set).
//
// Canvases draw, and take the pointer, in rising sort order; overlays always cover world canvases. A
// canvas inside another draws with its parent unless it overrides the sorting.
class Canvas : public Component {
public:
    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode m);
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool v) { _overrideSorting = v; }
    Ref<Camera> worldCamera;

    static void Describe(Settings<Canvas>& s) {
        s.Field("renderMode", &Canvas::_renderMode);
        s.Field("sortingOrder", &Canvas::_sortingOrder);
        s.Field("overrideSorting", &Canvas::_overrideSorting);
        s.Field("worldCamera", &Canvas::worldCamera);
    }

    RectTransform* rectTransform() const;
    // True when no enabled canvas lies above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Canvas units to screen pixels (overlay roots; 1 otherwise).
    float scaleFactor() const;
    // Pixels per world unit of sprites (from the root's scaler; 100 by default).
    float referencePixelsPerUnit() const;
    // The camera the pointer sees a world canvas through; null for overlays or when there is none.
    Camera* eventCamera() const;

    // Sizes an overlay root to the screen now (also done every frame and when it is enabled).
    void FitToScreen();
    // Fits every canvas and runs every pending layout now, so rectangles can be read at once.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// How an overlay canvas scales with the screen. The game's canvases are laid out for a 1080 x 1920
// portrait screen and keep that look on other screens by matching width and height half and half.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // for ConstantPixelSize
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
    float referencePixelsPerUnit = 100.0f;

    static void Describe(Settings<CanvasScaler>& s) {
        s.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        s.Field("scaleFactor", &CanvasScaler::scaleFactor);
        s.Field("referenceResolution", &CanvasScaler::referenceResolution);
        s.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        s.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    }

    // The factor for a screen of this size (1 for settings that make no sense, with an error).
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
};

// Lets the pointer reach the graphics of its canvas. A canvas without one shows but cannot be touched.
class GraphicRaycaster : public Component {
public:
    // Graphics seen from behind are not hit (world-space canvases).
    bool ignoreReversedGraphics = true;

    static void Describe(Settings<GraphicRaycaster>& s) {
        s.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
    }
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RenderMode, {engine::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                  {engine::RenderMode::WorldSpace, "WorldSpace"});
ENGINE_ENUM_NAMES(engine::ScaleMode, {engine::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                  {engine::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});
