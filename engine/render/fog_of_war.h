#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/vector.h"

namespace engine {

class Camera;

// The fog over a planet: a grid of cells over a rectangle of the ground, each holding the fog's
// alpha (255 fogged, 0 clear). The grid here is what counts; the window's alpha texture is only a
// picture of it, uploaded again whenever `revision()` moves.
//
// `area` is in world X and Z: area.x and area.width along X, area.y and area.height along Z. Cell
// (0, 0) is the one at the smallest X and Z; `cells()` runs along X first.
class FogOfWarVolume : public Component {
public:
    static constexpr uint8_t kFogged = 255;
    static constexpr int kMaxResolution = 4096;

    Rect area{-50.0f, -50.0f, 100.0f, 100.0f};
    Vector2Int resolution{128, 128};

    static void Describe(Settings<FogOfWarVolume>& s) {
        s.Field("area", &FogOfWarVolume::area);
        s.Field("resolution", &FogOfWarVolume::resolution);
    }

    // Covers the whole area again (after a change of area or resolution too).
    void ResetFog();
    // Clears (alpha 0) every cell whose centre lies within `radius` of the position across the
    // ground; the height is ignored. Parts of the circle outside the area clear nothing. Returns how
    // many cells were fogged before. A radius or position that is not a finite number clears nothing.
    int ClearCircle(Vector3 position, float radius);

    int width() const;
    int height() const;
    // The cell under a world position, none outside the area.
    std::optional<Vector2Int> CellAt(Vector3 position) const;
    Vector3 CellCenter(int x, int z) const;
    // Alpha of a cell, fogged outside the grid.
    uint8_t CellAlpha(int x, int z) const;
    // Alpha over a world position, fogged outside the area.
    uint8_t AlphaAt(Vector3 position) const;
    const std::vector<uint8_t>& cells() const;
    uint64_t revision() const { return _revision; }

    // The camera the fog is drawn for.
    const Ref<Camera>& camera() const { return _camera; }
    void SetCamera(Ref<Camera> camera) { _camera = std::move(camera); }

    void Awake() override;

private:
    // Sizes the grid to the settings (fogged), when they changed. False when the area is unusable.
    bool Ensure() const;

    mutable std::vector<uint8_t> _cells;
    mutable int _w = 0;
    mutable int _h = 0;
    mutable Rect _builtFor;
    mutable bool _badAreaReported = false;
    uint64_t _revision = 0;
    Ref<Camera> _camera;
};

}  // namespace engine
