#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine::testing {

// Plays the pointer the way a finger (or the desktop mouse) would: presses, moves and releases go to
// the engine's input, and frames run so the event system and the game see them. Aim by screen point
// or by object (the centre of its rectangle).
class PointerScript {
public:
    explicit PointerScript(float dt = 1.0f / 60.0f) : _dt(dt) {}

    PointerScript& MoveTo(Vector2 screen);
    PointerScript& Press(int button = 0);
    PointerScript& Release(int button = 0);
    // Runs frames of the engine.
    PointerScript& Frames(int count = 1);

    // Press at the point, a frame, release, a frame.
    void Click(Vector2 screen);
    // Clicks the centre of the object's rectangle; false (and nothing pressed) when it has no rectangle
    // on a canvas or its canvas cannot be seen.
    bool Click(const GameObject* target);
    // Press at `from`, move to `to` over `steps` frames, release there.
    void Drag(Vector2 from, Vector2 to, int steps = 5);

    // The screen point at the centre of the object's rectangle; false when there is none.
    static bool ScreenPointOf(const GameObject* target, Vector2& screen);

private:
    float _dt;
};

// Small interface trees for tests.
struct UiBuilder {
    // An overlay canvas with the game's scaler and a raycaster.
    static Canvas* MakeOverlayCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    // A world-space canvas of `size` canvas units, scaled by `scale` world units per canvas unit.
    static Canvas* MakeWorldCanvas(const std::string& name, Vector3 position, Vector2 size, float scale);
    // A rectangle anchored at its parent's centre.
    static RectTransform* MakeRect(Transform* parent, const std::string& name, Vector2 position, Vector2 size);
    static engine::Image* MakeImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size);
    // An image with a button on it.
    static engine::Button* MakeButton(Transform* parent, const std::string& name, Vector2 position, Vector2 size);
};

}  // namespace engine::testing
