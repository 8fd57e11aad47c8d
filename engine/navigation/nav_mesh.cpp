/*
 * Builds a walkable mesh from triangles and static obstacles, and lets obstacles be carved in and
 * out of it later. Build voxelises the input tile by tile with Recast, on a few threads, stores
 * the results as layers in a Detour tile cache, and makes the mesh, query and crowd from that.
 * Lookups go through the query. A carve is a queued request to the tile cache: AddCarve or
 * RemoveCarve changes nothing in the mesh until RebuildTiles has run.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

namespace {

constexpr unsigned short kWalkableFlag = 0x01;
constexpr unsigned char kGroundArea = 0;
// Size of the query's node pool, which bounds how far one path search can spread.
constexpr int kQueryNodes = 2048;

// Tiles are kept uncompressed: a planet's tiles are small and rebuilding them must be quick.
struct PassThroughCompressor final : dtTileCacheCompressor {
    // Output is exactly as large as input, so no slack is needed. The compressor keeps no state,
    // which is what lets the build's worker threads share one.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every walkable polygon gets the walk flag, so the default query filter accepts it.
struct WalkableMeshProcess final : dtTileCacheMeshProcess {
    // The tile cache calls this whenever it builds a tile, so tiles rebuilt after a carve get
    // their flags the same way as those of the first build.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) {
                polyAreas[i] = kGroundArea;
                polyFlags[i] = kWalkableFlag;
            } else {
                // With no flag set the default filter rejects the polygon, so queries pass it by.
                polyFlags[i] = 0;
            }
        }
    }
};

// Keeps Recast's errors; tiles are voxelised on worker threads, so they reach the log afterwards.
class RecastLog final : public rcContext {
public:
    RecastLog() : rcContext(true) { enableTimer(false); }
    std::vector<std::string> errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Copied, since the message buffer belongs to Recast and does not outlive the call.
        if (category == RC_LOG_ERROR) errors.emplace_back(msg, static_cast<size_t>(len));
    }
};

template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using LayerSetPtr =
    std::unique_ptr<rcHeightfieldLayerSet, RecastDeleter<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet>>;

struct LayerBlob {
    unsigned char* data = nullptr;
    int size = 0;
};

// Layer data built but not yet handed to the tile cache, freed if the build stops half way.
struct LayerList {
    std::vector<LayerBlob> blobs;
    // Blobs before this index belong to the tile cache; the destructor frees those from here on.
    size_t handedOver = 0;
    LayerList() = default;
    LayerList(const LayerList&) = delete;
    LayerList& operator=(const LayerList&) = delete;
    // The source is left empty so that the same data is not freed twice.
    LayerList(LayerList&& o) noexcept : blobs(std::move(o.blobs)), handedOver(o.handedOver) { o.blobs.clear(); }
    ~LayerList() {
        for (size_t i = handedOver; i < blobs.size(); ++i) dtFree(blobs[i].data);
    }
};

void Copy(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

// The voxel grid of a build and the agent size in voxels.
struct Grid {
    float bmin[3];
    float bmax[3];
    float cs, ch;
    int tileSize;
    // Extra voxels on each side of a tile, on top of tileSize. Erosion at a tile's edge needs to
    // see the ground past it, or gaps would open between neighbouring tiles.
    int border;
    int tilesX, tilesZ;
    int walkableHeight, walkableClimb, walkableRadius;
    float tileWorld() const { return tileSize * cs; }
};

// Right and forward of a yaw in degrees, with the engine's rotation sense.
void YawAxes(float yawDegrees, Vector3& right, Vector3& forward) {
    // Yaw 0 gives right +x and forward +z; yaw 90 gives right -z and forward +x.
    const float r = yawDegrees * Mathf::Deg2Rad;
    right = {std::cos(r), 0.0f, -std::sin(r)};
    forward = {std::sin(r), 0.0f, std::cos(r)};
}

// The ground-plane bounds of an obstacle grown by `grow`.
void ObstacleFootprintBounds(const NavMeshBuildObstacle& o, float grow, float& minX, float& maxX, float& minZ,
                             float& maxZ) {
    if (o.shape == NavMeshObstacleShape::Cylinder) {
        // The axes are not needed here, as a cylinder's footprint is the same at any yaw.
        const float reach = o.radius + grow;
        minX = o.center.x - reach;
        maxX = o.center.x + reach;
        minZ = o.center.z - reach;
        maxZ = o.center.z + reach;
        return;
    }
    Vector3 right, forward;
    YawAxes(o.yawDegrees, right, forward);
    // The box grows along its own sides before it is turned. Half sides of 2 by 1 with no growth
    // at yaw 90 give ex = 1 and ez = 2: the sides trade places.
    const float hx = o.halfExtents.x + grow, hz = o.halfExtents.z + grow;
    const float ex = std::fabs(right.x) * hx + std::fabs(forward.x) * hz;
    const float ez = std::fabs(right.z) * hx + std::fabs(forward.z) * hz;
    minX = o.center.x - ex;
    maxX = o.center.x + ex;
    minZ = o.center.z - ez;
    maxZ = o.center.z + ez;
}

// Cuts a static obstacle, grown by the agent radius, out of the walkable voxels. Cutting the grown
// shape after erosion, rather than eroding around the bare one, keeps its corners square: the outline
// is a few straight edges, as a carved obstacle's is, and cheap to turn into polygons. A voxel is
// blocked when an agent standing on it would overlap the obstacle, hence the agent height below.
void MarkObstacle(rcContext* ctx, const NavMeshBuildObstacle& o, float agentRadius, float agentHeight,
                  rcCompactHeightfield& chf) {
    if (o.shape == NavMeshObstacleShape::Cylinder) {
        // A cylinder's centre is the middle of its base. Lowering the base and adding the same
        // amount to the height leaves the top where it was.
        const float pos[3] = {o.center.x, o.center.y - agentHeight, o.center.z};
        rcMarkCylinderArea(ctx, pos, o.radius + agentRadius, o.height + agentHeight, RC_NULL_AREA, chf);
        return;
    }
    Vector3 right, forward;
    YawAxes(o.yawDegrees, right, forward);
    const Vector3 rx = right * (o.halfExtents.x + agentRadius);
    const Vector3 fz = forward * (o.halfExtents.z + agentRadius);
    // The corners go round the outline in order, as the polygon test needs; a crossed order would
    // mark a bow-tie shape.
    const Vector3 corners[4] = {o.center - rx - fz, o.center + rx - fz, o.center + rx + fz, o.center - rx + fz};
    float verts[12];
    for (int i = 0; i < 4; ++i) Copy(verts + 3 * i, corners[i]);
    // A box's centre is its middle. With centre height 1, half height 1 and an agent 2 tall,
    // voxels from -2 to 2 are blocked.
    rcMarkConvexPolyArea(ctx, verts, 4, o.center.y - o.halfExtents.y - agentHeight, o.center.y + o.halfExtents.y,
                         RC_NULL_AREA, chf);
}

// Voxelises one tile (with its border) into tile-cache layers.
bool RasterizeTile(rcContext* ctx, const Grid& g, const NavMeshBuildInput& input, const std::vector<int>& tris,
                   const std::vector<unsigned char>& areas, const std::vector<int>& obstacles, float agentRadius,
                   float agentHeight, dtTileCacheCompressor& comp, int tx, int tz, std::vector<LayerBlob>& out) {
    // A tile no triangle reaches yields no layers, which is not a failure.
    if (tris.empty()) return true;
    const float tw = g.tileWorld();
    const float bcs = g.border * g.cs;
    // The voxelised area is the tile plus its border on the x and z sides, while the height range
    // is shared by all tiles.
    float bmin[3] = {g.bmin[0] + tx * tw - bcs, g.bmin[1], g.bmin[2] + tz * tw - bcs};
    float bmax[3] = {g.bmin[0] + (tx + 1) * tw + bcs, g.bmax[1], g.bmin[2] + (tz + 1) * tw + bcs};
    const int side = g.tileSize + 2 * g.border;

    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(ctx, *hf, side, side, bmin, bmax, g.cs, g.ch)) return false;

    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    tileTris.reserve(tris.size() * 3);
    for (int t : tris) {
        // Recast takes a plain index list, so the triangles picked for this tile are gathered into
        // one, with their area values kept in step.
        tileTris.insert(tileTris.end(), {input.indices()[3 * t], input.indices()[3 * t + 1], input.indices()[3 * t + 2]});
        tileAreas.push_back(areas[t]);
    }
    const int nv = static_cast<int>(input.vertices().size() / 3);
    if (!rcRasterizeTriangles(ctx, input.vertices().data(), nv, tileTris.data(), tileAreas.data(),
                              static_cast<int>(tileAreas.size()), *hf, g.walkableClimb))
        return false;

    // No ledge filter: erosion already keeps the agent radius from any drop it cannot step down, as a
    // voxel next to one has no walkable connection that way.
    rcFilterLowHangingWalkableObstacles(ctx, g.walkableClimb, *hf);
    // Runs second on purpose: the filter above can make low ledges walkable, and this one then
    // takes away any surface without headroom for the agent.
    rcFilterWalkableLowHeightSpans(ctx, g.walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(ctx, g.walkableHeight, g.walkableClimb, *hf, *chf)) return false;
    // The compact form holds what the later steps need, so the larger one is freed early; several
    // tiles may be in work at once.
    hf.reset();

    if (!rcErodeWalkableArea(ctx, g.walkableRadius, *chf)) return false;
    for (int i : obstacles) {
        const NavMeshBuildObstacle& o = input.obstacles()[i];
        float minX, maxX, minZ, maxZ;
        ObstacleFootprintBounds(o, agentRadius, minX, maxX, minZ, maxZ);
        // The tile lists are sorted generously, so an obstacle listed here may still lie outside
        // the tile and its border.
        if (maxX < bmin[0] || minX > bmax[0] || maxZ < bmin[2] || minZ > bmax[2]) continue;
        MarkObstacle(ctx, o, agentRadius, agentHeight, *chf);
    }

    LayerSetPtr lset(rcAllocHeightfieldLayerSet());
    if (!lset || !rcBuildHeightfieldLayers(ctx, *chf, g.border, g.walkableHeight, *lset)) return false;

    // Surfaces above one another, such as a bridge and the ground below it, end up in separate
    // layers of the same tile.
    for (int i = 0; i < lset->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // The tile cache calls its second ground axis y; here that is the world's z.
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The header keeps sizes and extents in one byte each, so a tile side in voxels has to fit
        // in 255.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        LayerBlob blob;
        const dtStatus st = dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &blob.data,
                                                  &blob.size);
        // Layers already in `out` stay there, and the list that owns them frees them when the
        // build gives up.
        if (dtStatusFailed(st)) return false;
        out.push_back(blob);
    }
    return true;
}

// Worker threads for voxelising: a few, and none for a mesh of a handful of tiles.
int BuildThreads(int tiles) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // Counts the calling thread too. Up to 7 tiles give 1, 8 give 2 and 16 or more give 4 when the
    // cores allow. A core count of 0, meaning unknown, ends up as 1.
    return std::clamp(std::min(cores, tiles / 4), 1, 4);
}

// Rounds up to a power of two: 5 gives 8, and 8 stays 8.
unsigned int NextPow2(unsigned int v) {
    unsigned int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds down: 8 gives 3. For a power of two this is the number of bits needed to number that many
// things.
unsigned int Log2(unsigned int v) {
    unsigned int r = 0;
    while ((1u << (r + 1)) <= v) ++r;
    return r;
}

void SetAvoidanceLevels(dtCrowd& crowd) {
    // Four sampling qualities, from cheap to smooth; agents pick one by index.
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    const unsigned char divs[4] = {5, 5, 7, 7};
    const unsigned char rings[4] = {2, 2, 2, 3};
    const unsigned char depth[4] = {1, 2, 3, 3};
    // The copy `p` keeps the crowd's default values for the fields not set here, so the levels
    // differ only in their sampling pattern.
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

}  // namespace

// Objects the tile cache keeps pointers to, so they have to live as long as it does, and the
// filter shared by the queries.
struct NavMesh::Detour {
    PassThroughCompressor compressor;
    WalkableMeshProcess process;
    dtTileCacheAlloc alloc;
    dtQueryFilter filter;
};

NavMesh::NavMesh() : _detour(std::make_unique<Detour>()) {}

NavMesh::~NavMesh() {
    // Users go before what they use: the crowd and the query point at the mesh. This body runs
    // before the members are destroyed, so the helpers in `_detour` outlast the tile cache.
    dtFreeCrowd(_crowd);
    dtFreeNavMeshQuery(_query);
    dtFreeTileCache(_tileCache);
    dtFreeNavMesh(_navMesh);
}

const dtQueryFilter& NavMesh::filter() const { return _detour->filter; }

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                        std::string& error) {
    // An empty string means the settings are fine. It stays empty through a successful build, and
    // each failing return below fills it in.
    error = settings.Validate();
    if (!error.empty()) return nullptr;
    if (input.empty()) {
        error = "nothing walkable to build from";
        return nullptr;
    }

    // Bounds of the walkable input.
    const std::vector<float>& verts = input.vertices();
    float gmin[3], gmax[3];
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), gmin, gmax);

    Grid g{};
    g.cs = settings.cellSize;
    g.ch = settings.cellHeight;
    g.tileSize = settings.tileSize;
    // Each rounding goes against the agent, so the mesh never promises more than fits. With 0.3
    // high voxels, a height of 2 becomes 7 voxels and a climb of 0.5 becomes 1; with 0.2 wide
    // voxels, a radius of 0.5 becomes 3.
    g.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / g.ch));
    g.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / g.ch));
    g.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / g.cs));
    g.border = g.walkableRadius + 3;
    // The grid floor sits just under one voxel below the lowest surface, so a flat ground's voxel top
    // (and with it the mesh) lands on the ground itself rather than up to a voxel above it.
    g.bmin[0] = gmin[0];
    // For ground at 0 and voxels 0.2 high the floor is at -0.198. The ground lies 0.99 voxels up,
    // falls in the first voxel, and that voxel's top is at 0.002.
    g.bmin[1] = gmin[1] - g.ch + g.ch * 0.01f;
    g.bmin[2] = gmin[2];
    g.bmax[0] = gmax[0];
    g.bmax[1] = gmax[1] + settings.agentHeight + g.ch;
    g.bmax[2] = gmax[2];
    int gw = 0, gh = 0;
    rcCalcGridSize(g.bmin, g.bmax, g.cs, &gw, &gh);
    // Rounds up so a partly filled tile still counts: 130 voxels in tiles of 64 make 3. Input
    // thinner than a voxel still gets one tile.
    g.tilesX = std::max(1, (gw + g.tileSize - 1) / g.tileSize);
    g.tilesZ = std::max(1, (gh + g.tileSize - 1) / g.tileSize);
    if (static_cast<long>(g.tilesX) * g.tilesZ > (1 << 14)) {
        error = fmt::format("{} x {} tiles is too many; raise tileSize or cellSize", g.tilesX, g.tilesZ);
        return nullptr;
    }

    // Sort triangles and obstacles into the tiles they reach (a tile reads its border too).
    const float tw = g.tileWorld();
    const float bcs = g.border * g.cs;
    const int ntiles = g.tilesX * g.tilesZ;
    std::vector<std::vector<int>> tileTris(static_cast<size_t>(ntiles));
    std::vector<std::vector<int>> tileObstacles(static_cast<size_t>(ntiles));
    auto forTiles = [&](float minX, float maxX, float minZ, float maxZ, auto&& f) {
        // Finds tiles whose bordered area may touch the range. With tiles 10 wide, a border of 1
        // and a triangle from 10.5 to 12 past the grid's start, this gives tile 0, as its border
        // reaches 11, and the next line gives tile 1. One tile too many does no harm; one missed
        // would leave a hole at the seam.
        const int x0 = std::max(0, static_cast<int>(std::floor((minX - g.bmin[0] - bcs) / tw - 1.0f)));
        const int x1 = std::min(g.tilesX - 1, static_cast<int>(std::floor((maxX - g.bmin[0] + bcs) / tw)));
        const int z0 = std::max(0, static_cast<int>(std::floor((minZ - g.bmin[2] - bcs) / tw - 1.0f)));
        const int z1 = std::min(g.tilesZ - 1, static_cast<int>(std::floor((maxZ - g.bmin[2] + bcs) / tw)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) f(z * g.tilesX + x);
    };
    const std::vector<int>& idx = input.indices();
    const int ntris = input.triangleCount();
    for (int t = 0; t < ntris; ++t) {
        float minX = Mathf::Infinity, maxX = Mathf::NegativeInfinity, minZ = Mathf::Infinity,
              maxZ = Mathf::NegativeInfinity;
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[3 * static_cast<size_t>(idx[3 * t + k])];
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        forTiles(minX, maxX, minZ, maxZ, [&](int tile) { tileTris[tile].push_back(t); });
    }
    for (int i = 0; i < static_cast<int>(input.obstacles().size()); ++i) {
        float minX, maxX, minZ, maxZ;
        // Grown by the agent radius, because that is the shape cut out later; a bare obstacle just
        // outside a tile can still take away ground inside it.
        ObstacleFootprintBounds(input.obstacles()[i], settings.agentRadius, minX, maxX, minZ, maxZ);
        forTiles(minX, maxX, minZ, maxZ, [&](int tile) { tileObstacles[tile].push_back(i); });
    }

    // Triangles that are too steep keep 0, the null area. They are still voxelised, so a wall
    // blocks the way even though nobody can stand on it.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcContext quiet(false);
    rcMarkWalkableTriangles(&quiet, settings.agentSlope, verts.data(), static_cast<int>(verts.size() / 3), idx.data(),
                            ntris, areas.data());

    // Owned from here on, so every early return below also destroys the half-built mesh.
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    Detour& d = *mesh->_detour;

    // Tiles are independent: voxelise them on a few threads, each into its own list, then gather the
    // lists in tile order so the mesh is the same whatever the threads did.
    std::vector<LayerList> perTile(static_cast<size_t>(ntiles));
    // One log for each thread, the calling one included, so collecting errors needs no lock.
    std::vector<RecastLog> logs(static_cast<size_t>(BuildThreads(ntiles)));
    std::atomic<int> nextTile{0};
    // The value `ntiles` stands for "no failure", as no tile has that number.
    std::atomic<int> failedTile{ntiles};
    auto work = [&](RecastLog& log) {
        // Threads take the next free tile until none are left. After a failure no further tile is
        // started, but those in work are finished.
        for (int tile = nextTile++; tile < ntiles && failedTile.load() == ntiles; tile = nextTile++) {
            if (!RasterizeTile(&log, g, input, tileTris[tile], areas, tileObstacles[tile], settings.agentRadius,
                               settings.agentHeight, d.compressor, tile % g.tilesX, tile / g.tilesX,
                               perTile[tile].blobs)) {
                int none = ntiles;
                // Stores the tile only if no other failure got in first, so one failing tile is
                // kept for the error text.
                failedTile.compare_exchange_strong(none, tile);
            }
        }
    };
    {
        std::vector<std::thread> threads;
        for (size_t i = 1; i < logs.size(); ++i) threads.emplace_back(work, std::ref(logs[i]));
        // The calling thread works too, so a small mesh is built without starting any thread.
        work(logs[0]);
        // All workers must be done before their logs, their layer lists and the failed tile are
        // read.
        for (std::thread& t : threads) t.join();
    }
    for (const RecastLog& log : logs)
        for (const std::string& e : log.errors) Log::Error("Nav mesh build: {}", e);
    if (failedTile.load() != ntiles) {
        // Undoes the numbering z * tilesX + x: with 5 tiles in a row, tile 13 is (3, 2).
        error = fmt::format("voxelising tile ({}, {}) failed", failedTile.load() % g.tilesX, failedTile.load() / g.tilesX);
        return nullptr;
    }
    LayerList layers;
    for (LayerList& t : perTile) {
        layers.blobs.insert(layers.blobs.end(), t.blobs.begin(), t.blobs.end());
        // The blobs now belong to `layers`; leaving them here as well would free them twice.
        t.blobs.clear();
    }
    if (layers.blobs.empty()) {
        error = "no walkable surface (too steep, too low or too small for the agent)";
        return nullptr;
    }

    // Counted in layers rather than grid tiles, since each layer takes a tile slot of its own in
    // Detour.
    const int maxTiles = static_cast<int>(NextPow2(static_cast<unsigned int>(layers.blobs.size())));
    const unsigned int tileBits = Log2(static_cast<unsigned int>(maxTiles));
    // Tile and polygon numbers share 22 bits below. With 14 for the tile, 8 remain, which is 256
    // polygons in a tile.
    if (tileBits > 14) {
        error = fmt::format("{} tile layers is too many; raise tileSize or cellSize", layers.blobs.size());
        return nullptr;
    }

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, g.bmin);
    // Cell sizes and the agent's measures are in world units here, while width and height are in
    // voxels. The tile cache converts the agent's measures itself, so the rounded values from the
    // grid must not be passed.
    tcp.cs = g.cs;
    tcp.ch = g.ch;
    tcp.width = g.tileSize;
    tcp.height = g.tileSize;
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = maxTiles;
    tcp.maxObstacles = settings.maxObstacles;
    mesh->_tileCache = dtAllocTileCache();
    if (!mesh->_tileCache || dtStatusFailed(mesh->_tileCache->init(&tcp, &d.alloc, &d.compressor, &d.process))) {
        error = "the tile cache could not be made";
        return nullptr;
    }

    dtNavMeshParams np{};
    dtVcopy(np.orig, g.bmin);
    // In world units, unlike the tile cache's width. Both start at the same origin with the same
    // tile size, so tile (x, z) means the same place in each.
    np.tileWidth = tw;
    np.tileHeight = tw;
    np.maxTiles = maxTiles;
    // 5 layers round up to 8 slots and 3 bits, leaving 19 bits or 524288 polygons per tile. The
    // other 10 bits of a 32-bit reference are the counter that exposes stale references; Detour
    // refuses to start with fewer.
    np.maxPolys = 1 << (22 - tileBits);
    mesh->_navMesh = dtAllocNavMesh();
    if (!mesh->_navMesh || dtStatusFailed(mesh->_navMesh->init(&np))) {
        error = "the Detour mesh could not be made";
        return nullptr;
    }

    for (const LayerBlob& blob : layers.blobs) {
        // If a tile is refused its data has not changed hands, so the count stays put and `layers`
        // frees it.
        if (dtStatusFailed(mesh->_tileCache->addTile(blob.data, blob.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            error = "the tile cache refused a tile";
            return nullptr;
        }
        ++layers.handedOver;  // the tile cache frees it from now on
    }
    for (int z = 0; z < g.tilesZ; ++z) {
        for (int x = 0; x < g.tilesX; ++x) {
            // Builds every layer at this position. A position without layers succeeds and adds
            // nothing.
            if (dtStatusFailed(mesh->_tileCache->buildNavMeshTilesAt(x, z, mesh->_navMesh))) {
                error = fmt::format("building the Detour tile ({}, {}) failed", x, z);
                return nullptr;
            }
        }
    }

    mesh->_query = dtAllocNavMeshQuery();
    if (!mesh->_query || dtStatusFailed(mesh->_query->init(mesh->_navMesh, kQueryNodes))) {
        error = "the mesh query could not be made";
        return nullptr;
    }
    mesh->_crowd = dtAllocCrowd();
    // The crowd's own snapping reach when a tile under an agent changes: generous enough to step out
    // of a freshly carved obstacle edge.
    const float crowdRadius = std::max(1.0f, settings.agentRadius * 2.0f);
    // A radius of 0.3 gives a reach of 1, and 0.8 gives 1.6.
    if (!mesh->_crowd || !mesh->_crowd->init(kMaxAgents, crowdRadius, mesh->_navMesh)) {
        error = "the crowd could not be made";
        return nullptr;
    }
    // Has to follow init, which fills the avoidance settings with defaults and would overwrite
    // these.
    SetAvoidanceLevels(*mesh->_crowd);

    // The carving methods read the agent's size from this copy, so later carves grow by the same
    // amount as the static obstacles did.
    mesh->_settings = settings;
    // The bounds of the input itself, without the headroom and the lowered floor of the grid.
    mesh->_bounds.SetMinMax(ToVector(gmin), ToVector(gmax));
    mesh->_tileCount = static_cast<int>(layers.blobs.size());
    return mesh;
}

NavMesh* NavMesh::Active() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    NavigationSystem* s = e->FindSystem<NavigationSystem>();
    return s ? s->activeMesh() : nullptr;
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float maxDistance) {
    NavMesh* mesh = Active();
    if (!mesh) return std::nullopt;
    return mesh->Sample(point, maxDistance);
}

std::optional<NavMesh::Location> NavMesh::FindNearest(Vector3 point, Vector3 halfExtents) const {
    // One NaN or infinity among the six values makes the sum non-finite, so a single test covers
    // them all.
    if (!std::isfinite(point.x + point.y + point.z + halfExtents.x + halfExtents.y + halfExtents.z)) return std::nullopt;
    float center[3], ext[3], nearest[3];
    Copy(center, point);
    Copy(ext, halfExtents);
    dtPolyRef ref = 0;
    // Detour reports success even when the box holds no polygon; a zero reference is what tells
    // that case apart.
    if (dtStatusFailed(_query->findNearestPoly(center, ext, &_detour->filter, &ref, nearest)) || ref == 0)
        return std::nullopt;
    return Location{ref, ToVector(nearest)};
}

std::optional<Vector3> NavMesh::Sample(Vector3 point, float maxDistance) const {
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    // A distance of 0 would make an empty search box, so it gets a minimal size; the test below
    // still holds the caller's limit.
    const float reach = std::max(maxDistance, 1e-3f);
    const std::optional<Location> hit = FindNearest(point, {reach, reach, reach});
    // The search covers a box, but the promise is a distance. With a limit of 1, a point in the
    // box's corner is about 1.73 away and is turned down. The small extra absorbs rounding.
    if (!hit || Vector3::Distance(hit->position, point) > maxDistance + 1e-4f) return std::nullopt;
    return hit->position;
}

// Rebuilding a tile changes the counter inside its references, so a polygon remembered from before
// a carve fails here and has to be looked up again.
bool NavMesh::IsValid(dtPolyRef poly) const { return _query->isValidPolyRef(poly, &_detour->filter); }

void NavMesh::GrownBounds(const NavMeshCarve& c, float* bmin, float* bmax) const {
    const float r = _settings.agentRadius;
    const float h = _settings.agentHeight;
    if (c.shape == NavMeshObstacleShape::Cylinder) {
        const float rr = c.radius + r;
        bmin[0] = c.center.x - rr;
        bmin[1] = c.center.y - h;
        bmin[2] = c.center.z - rr;
        bmax[0] = c.center.x + rr;
        bmax[1] = c.center.y + c.height;
        bmax[2] = c.center.z + rr;
        return;
    }
    // Detour bounds a turned box by its widest half side times 1.41; do the same so the tiles we
    // count are the tiles it rebuilds.
    const float hx = c.halfExtents.x + r, hz = c.halfExtents.z + r;
    const bool turned = std::fabs(c.yawDegrees) > 1e-3f;
    // Half sides of 1 and 3 with a radius of 0.5 become 1.5 and 3.5; turned, both extents are 1.41
    // * 3.5 = 4.935, whatever the angle.
    const float ex = turned ? 1.41f * std::max(hx, hz) : hx;
    const float ez = turned ? 1.41f * std::max(hx, hz) : hz;
    bmin[0] = c.center.x - ex;
    // The lower side reaches an agent height further down, while the top stays as it is.
    bmin[1] = c.center.y - c.halfExtents.y - h;
    bmin[2] = c.center.z - ez;
    bmax[0] = c.center.x + ex;
    bmax[1] = c.center.y + c.halfExtents.y;
    bmax[2] = c.center.z + ez;
}

dtStatus NavMesh::AddCarve(const NavMeshCarve& c, dtObstacleRef* ref) {
    // Carves grow by the agent radius (the tile cache cuts exactly the shape it is given) and reach an
    // agent height below, as the static obstacles do.
    const float r = _settings.agentRadius;
    const float h = _settings.agentHeight;
    if (c.shape == NavMeshObstacleShape::Cylinder) {
        const float pos[3] = {c.center.x, c.center.y - h, c.center.z};
        return _tileCache->addObstacle(pos, c.radius + r, c.height + h, ref);
    }
    float bmin[3], bmax[3];
    // The same threshold as in GrownBounds, so here the bounds are the exact box and can be passed
    // as the shape to cut.
    if (std::fabs(c.yawDegrees) <= 1e-3f) {
        GrownBounds(c, bmin, bmax);
        return _tileCache->addBoxObstacle(bmin, bmax, ref);
    }
    // Half the agent height moves the centre down and half is added to the half height, so the top
    // stays. Centre 1, half height 1 and agent height 2 become centre 0 and half height 2, the
    // range -2 to 2.
    const float center[3] = {c.center.x, c.center.y - h * 0.5f, c.center.z};
    const float half[3] = {c.halfExtents.x + r, c.halfExtents.y + h * 0.5f, c.halfExtents.z + r};
    return _tileCache->addBoxObstacle(center, half, c.yawDegrees * Mathf::Deg2Rad, ref);
}

// Queued like an added carve; the ground comes back when RebuildTiles has run.
dtStatus NavMesh::RemoveCarve(dtObstacleRef ref) { return _tileCache->removeObstacle(ref); }

int NavMesh::TouchedTiles(const NavMeshCarve& c, dtCompressedTileRef* out, int max) const {
    float bmin[3], bmax[3];
    GrownBounds(c, bmin, bmax);
    // Ask for more than the caller keeps, to tell how many there really are.
    dtCompressedTileRef all[64];
    int n = 0;
    _tileCache->queryTiles(bmin, bmax, all, &n, 64);
    // `out` gets at most `max` tiles, while the result may be larger, so callers compare the two
    // before using the list. The count itself stops at 64.
    for (int i = 0; i < std::min(n, max); ++i) out[i] = all[i];
    return n;
}

bool NavMesh::RebuildTiles() {
    bool ok = true;
    bool done = false;
    // One call applies the queued requests and rebuilds one tile; each further call one more tile.
    for (int i = 0; i <= kMaxTileRebuilds + 1 && !done; ++i) {
        // A failed tile is noted but does not end the loop, so the remaining tiles still get their
        // rebuild.
        if (dtStatusFailed(_tileCache->update(0.0f, _navMesh, &done))) ok = false;
    }
    // False when the loop ran out of calls with work left; the tile cache keeps that work, and
    // another call carries on from there. The return value tells only whether a step failed.
    _upToDate = done;
    return ok;
}

}  // namespace engine
