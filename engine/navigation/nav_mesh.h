#pragma once

#include <DetourNavMesh.h>
#include <DetourTileCache.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/geometry.h"
#include "engine/core/vector.h"
#include "engine/navigation/nav_mesh_build.h"

class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

// A volume cut out of the mesh at run time, before it grows by the agent radius.
using NavMeshCarve = NavMeshBuildObstacle;

// A built nav mesh: Detour tiles kept in a tile cache so obstacles can carve them at run time, the
// queries on it and the crowd of agents walking it. Made by a NavMeshSurface when its planet opens.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds from world-space input. Null with `error` set when the settings are bad, there is nothing
    // walkable, or Detour refuses.
    static std::unique_ptr<NavMesh> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                          std::string& error);

    // The nearest point of the active mesh within `maxDistance` of `point`, or nothing when no mesh is
    // active or no walkable point is that close.
    static std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance);
    // The mesh agents walk now (the last enabled NavMeshSurface), or null.
    static NavMesh* Active();

    std::optional<Vector3> Sample(Vector3 point, float maxDistance) const;

    struct Location {
        dtPolyRef poly = 0;
        Vector3 position;
    };
    // The nearest walkable point inside the box `point` ± `halfExtents`.
    std::optional<Location> FindNearest(Vector3 point, Vector3 halfExtents) const;
    bool IsValid(dtPolyRef poly) const;

    const NavMeshBuildSettings& settings() const { return _settings; }
    // Walkable area bounds (what was rasterised).
    const Bounds& bounds() const { return _bounds; }
    int tileCount() const { return _tileCount; }

    // Carving. Requests queue inside Detour (at most kMaxRequests at once) and take effect when
    // RebuildTiles runs; a request Detour refuses fails with DT_BUFFER_TOO_SMALL and can be retried.
    static constexpr int kMaxRequests = 64;       // Detour's obstacle request queue
    static constexpr int kMaxTileRebuilds = 64;   // Detour's tile rebuild queue
    static constexpr int kMaxTilesPerCarve = 8;   // tiles Detour rebuilds for one obstacle
    dtStatus AddCarve(const NavMeshCarve& carve, dtObstacleRef* ref);
    dtStatus RemoveCarve(dtObstacleRef ref);
    // The compressed tiles a carve touches, as Detour will see them; returns how many (may exceed max).
    int TouchedTiles(const NavMeshCarve& carve, dtCompressedTileRef* out, int max) const;
    // Applies every queued request and rebuilds the tiles they touch. False when Detour failed a tile.
    bool RebuildTiles();
    // True when no request is queued and no tile waits for a rebuild.
    bool upToDate() const { return _upToDate; }

    // Agents.
    static constexpr int kMaxAgents = 256;
    dtCrowd& crowd() { return *_crowd; }
    dtNavMeshQuery& query() { return *_query; }
    const dtNavMeshQuery& query() const { return *_query; }
    const dtQueryFilter& filter() const;
    // Expires when the mesh goes: an agent whose object is already on its way out is not told, and
    // must not touch the crowd after that.
    std::weak_ptr<const int> lifeToken() const { return _lifeToken; }

private:
    NavMesh();
    void GrownBounds(const NavMeshCarve& carve, float* bmin, float* bmax) const;

    struct Detour;
    std::unique_ptr<Detour> _detour;
    dtNavMesh* _navMesh = nullptr;
    dtTileCache* _tileCache = nullptr;
    dtNavMeshQuery* _query = nullptr;
    dtCrowd* _crowd = nullptr;
    NavMeshBuildSettings _settings;
    Bounds _bounds;
    int _tileCount = 0;
    bool _upToDate = true;
    std::shared_ptr<const int> _lifeToken = std::make_shared<const int>(0);
};

}  // namespace engine
