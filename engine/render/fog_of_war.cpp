/*
 * Keeps a grid of fog alphas over a rectangle of ground, clears circles out of it and answers
 * lookups by cell or position. Area and resolution are public and may change at any time, so the
 * methods that use the grid call Ensure first. Ensure rebuilds the grid fully fogged when the
 * settings differ from those it was built for, which discards earlier clearing. The revision moves
 * on each ResetFog and whenever a circle clears at least one cell.
 */
#include "engine/render/fog_of_war.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(FogOfWarVolume);

namespace {
int ClampResolution(int v) { return std::clamp(v, 1, FogOfWarVolume::kMaxResolution); }

// Index of the cell a coordinate falls in, clamped into [-1, n] before the cast so that any float
// (however far outside) gives a safe integer.
int CellIndex(float coord, float min, float cellSize, int n) {
    // A plain cast rounds toward zero and would put -0.5 in cell 0; floor gives -1, which callers
    // read as outside.
    const float f = std::floor((coord - min) / cellSize);
    return static_cast<int>(std::clamp(f, -1.0f, static_cast<float>(n)));
}
}  // namespace

void FogOfWarVolume::Awake() { Ensure(); }

bool FogOfWarVolume::Ensure() const {
    // Written as !(x > 0) so that a NaN size is refused along with zero and negative ones.
    if (!(area.width > 0.0f) || !(area.height > 0.0f) || !std::isfinite(area.x) || !std::isfinite(area.y) ||
        !std::isfinite(area.width) || !std::isfinite(area.height)) {
        // Queries come through here too, so the flag keeps a bad area from logging on every call.
        if (!_badAreaReported) {
            Log::Error("Fog of war on '{}': area {} x {} has no size; nothing can be cleared.", name(), area.width,
                       area.height);
            _badAreaReported = true;
        }
        // A clamped resolution is at least 1 and never equals these zeros, so the next usable area
        // is sure to rebuild the grid.
        _cells.clear();
        _w = _h = 0;
        return false;
    }
    const int w = ClampResolution(resolution.x), h = ClampResolution(resolution.y);
    if (w != _w || h != _h || !(area == _builtFor)) {
        if (w != resolution.x || h != resolution.y)
            Log::Warning("Fog of war on '{}': resolution {} x {} held to {} x {}.", name(), resolution.x,
                         resolution.y, w, h);
        _w = w;
        _h = h;
        _builtFor = area;
        _cells.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kFogged);
    }
    return true;
}

void FogOfWarVolume::ResetFog() {
    if (Ensure()) std::fill(_cells.begin(), _cells.end(), kFogged);
    ++_revision;
}

int FogOfWarVolume::ClearCircle(Vector3 position, float radius) {
    if (!Ensure() || !(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(position.x) ||
        !std::isfinite(position.z))
        return 0;
    const float cw = area.width / static_cast<float>(_w), ch = area.height / static_cast<float>(_h);
    // CellIndex marks the outside as -1 or n, and max and min trim that to the grid. A circle
    // wholly to the left gives x0 = 0 and x1 = -1, so the loop does not run.
    const int x0 = std::max(CellIndex(position.x - radius, area.x, cw, _w), 0);
    const int x1 = std::min(CellIndex(position.x + radius, area.x, cw, _w), _w - 1);
    const int z0 = std::max(CellIndex(position.z - radius, area.y, ch, _h), 0);
    const int z1 = std::min(CellIndex(position.z + radius, area.y, ch, _h), _h - 1);
    // Squares are taken in double because a large radius overflows float: 1e31 squared is 1e62.
    const double r2 = static_cast<double>(radius) * radius;
    int cleared = 0;
    for (int z = z0; z <= z1; ++z) {
        const double dz = area.y + (z + 0.5) * ch - position.z;
        for (int x = x0; x <= x1; ++x) {
            const double dx = area.x + (x + 0.5) * cw - position.x;
            if (dx * dx + dz * dz > r2) continue;
            uint8_t& cell = _cells[static_cast<size_t>(z) * static_cast<size_t>(_w) + static_cast<size_t>(x)];
            // Cells that are already clear are not counted, so overlapping circles do not count a
            // cell twice.
            if (cell != 0) {
                cell = 0;
                ++cleared;
            }
        }
    }
    if (cleared > 0) ++_revision;
    return cleared;
}

int FogOfWarVolume::width() const { return Ensure() ? _w : 0; }
int FogOfWarVolume::height() const { return Ensure() ? _h : 0; }

std::optional<Vector2Int> FogOfWarVolume::CellAt(Vector3 position) const {
    if (!Ensure() || !std::isfinite(position.x) || !std::isfinite(position.z)) return std::nullopt;
    const int x = CellIndex(position.x, area.x, area.width / static_cast<float>(_w), _w);
    const int z = CellIndex(position.z, area.y, area.height / static_cast<float>(_h), _h);
    // The far edges are outside: a coordinate at area.x + area.width falls in cell _w, one past
    // the last.
    if (x < 0 || x >= _w || z < 0 || z >= _h) return std::nullopt;
    return Vector2Int{x, z};
}

Vector3 FogOfWarVolume::CellCenter(int x, int z) const {
    if (!Ensure()) return {};
    return {area.x + (static_cast<float>(x) + 0.5f) * area.width / static_cast<float>(_w), 0.0f,
            area.y + (static_cast<float>(z) + 0.5f) * area.height / static_cast<float>(_h)};
}

uint8_t FogOfWarVolume::CellAlpha(int x, int z) const {
    if (!Ensure() || x < 0 || x >= _w || z < 0 || z >= _h) return kFogged;
    return _cells[static_cast<size_t>(z) * static_cast<size_t>(_w) + static_cast<size_t>(x)];
}

uint8_t FogOfWarVolume::AlphaAt(Vector3 position) const {
    const auto cell = CellAt(position);
    // The y of the cell is its index along Z.
    return cell ? CellAlpha(cell->x, cell->y) : kFogged;
}

const std::vector<uint8_t>& FogOfWarVolume::cells() const {
    Ensure();
    return _cells;
}

}  // namespace engine
