/*
 * Keeps one nav mesh active and drives obstacle carving and the agent crowd on it. Changes to the
 * surface list go through Latest and SetActive, which hand the agents over to the new mesh and
 * forget the carves of the old one. AddObstacle and RemoveObstacle only edit slots; UpdateCarving
 * later compares each slot with what its obstacle wants now and submits the difference within
 * Detour's batch limits. AfterLateUpdate does that before it steps the crowd, so agents hear of
 * rebuilt tiles before they move.
 */
#include "engine/navigation/navigation_system.h"

#include <algorithm>
#include <cmath>

#include <DetourCrowd.h>

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace engine {

namespace {

// True when the carved shape no longer matches the wanted one closely enough.
bool Moved(const NavMeshCarve& carved, const NavMeshCarve& want, float threshold) {
    if (carved.shape != want.shape) return true;
    // The comparison is with the shape last carved, not with last frame's, so slow drift adds up
    // until it passes the threshold.
    if (Vector3::Distance(carved.center, want.center) > threshold) return true;
    if (want.shape == NavMeshObstacleShape::Cylinder)
        return std::fabs(carved.radius - want.radius) > threshold || std::fabs(carved.height - want.height) > threshold;
    const Vector3 d = carved.halfExtents - want.halfExtents;
    if (std::fabs(d.x) > threshold || std::fabs(d.y) > threshold || std::fabs(d.z) > threshold) return true;
    // A turn moves the box's far corner by the angle times its reach.
    const float reach = std::hypot(want.halfExtents.x, want.halfExtents.z);
    // With half extents 3 and 4 the reach is 5, so a turn of 2 degrees moves the corner about 0.17
    // and one of 1 degree about 0.09; a threshold of 0.1 lets only the first one through.
    return std::fabs(Mathf::DeltaAngle(carved.yawDegrees, want.yawDegrees)) * Mathf::Deg2Rad * reach > threshold;
}

}  // namespace

// Defined here because the header only forward-declares the component types that the Ref members
// point to.
NavigationSystem::~NavigationSystem() = default;

// Written at the end of each UpdateCarving pass. A slot counts once, even when both its removal
// and its new carve are still outstanding.
int NavigationSystem::pendingCarves() const { return _pending; }

void NavigationSystem::AddSurface(NavMeshSurface* surface) {
    // Taking the surface out before appending it avoids duplicates and makes a surface that is
    // added again the newest one. Empty refs are swept out on the way.
    std::erase_if(_surfaces, [surface](const Ref<NavMeshSurface>& s) { return !s || s.get() == surface; });
    _surfaces.emplace_back(surface);
    SetActive(Latest());
}

void NavigationSystem::RemoveSurface(NavMeshSurface* surface) {
    std::erase_if(_surfaces, [surface](const Ref<NavMeshSurface>& s) { return !s || s.get() == surface; });
    // If the removed surface supplied the active mesh, this falls back to the next newest one that
    // has a mesh, or to null.
    SetActive(Latest());
}

// The argument is not needed: the rebuilt surface may not be the newest, in which case Latest
// returns the mesh already active and nothing changes.
void NavigationSystem::SurfaceRebuilt(NavMeshSurface*) { SetActive(Latest()); }

// The mesh of the last enabled surface that has one (a surface whose build failed has none).
NavMesh* NavigationSystem::Latest() const {
    for (auto it = _surfaces.rbegin(); it != _surfaces.rend(); ++it)
        if (*it && (*it)->navMesh()) return (*it)->navMesh();
    return nullptr;
}

void NavigationSystem::SetActive(NavMesh* mesh) {
    if (mesh == _active) return;
    // Agents leave the old mesh while it still exists; carves belong to it and are made again.
    for (const Ref<NavMeshAgent>& a : _agents)
        if (a) a->Detach();
    // The refs mean nothing to another mesh, so they are cleared without RemoveCarve; the next
    // UpdateCarving sees uncarved slots and submits them again.
    for (ObstacleSlot& s : _obstacles) s.carved = 0;
    // Slots without an owner were kept only to get their carve removed, and that carve went with
    // the old mesh.
    std::erase_if(_obstacles, [](const ObstacleSlot& s) { return !s.owner; });
    _cursor = 0;
    _active = mesh;
    // Without a mesh the agents stay listed but detached, ready for the next mesh that becomes
    // active.
    if (!mesh) return;
    for (const Ref<NavMeshAgent>& a : _agents)
        if (a && a->isActiveAndEnabled()) a->Attach(*mesh);
}

void NavigationSystem::AddAgent(NavMeshAgent* agent) {
    if (std::find(_agents.begin(), _agents.end(), agent) == _agents.end()) _agents.emplace_back(agent);
    // Without an active mesh the agent just waits in the list until SetActive attaches it.
    if (_active) agent->Attach(*_active);
}

void NavigationSystem::RemoveAgent(NavMeshAgent* agent) {
    agent->Detach();
    std::erase_if(_agents, [agent](const Ref<NavMeshAgent>& a) { return !a || a.get() == agent; });
}

void NavigationSystem::AddObstacle(NavMeshObstacle* obstacle) {
    // Matches live owners only. An obstacle disabled and enabled again before the next pass gets a
    // fresh slot beside the ownerless one that still holds its old carve.
    for (const ObstacleSlot& s : _obstacles)
        if (s.owner == obstacle) return;
    ObstacleSlot slot;
    slot.owner = obstacle;
    _obstacles.push_back(slot);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle* obstacle) {
    // The slot stays until its carve is taken out of the mesh.
    for (ObstacleSlot& s : _obstacles)
        if (s.owner == obstacle) s.owner.reset();
}

// Leaves `desired` untouched when it returns false, so callers must check the result before they
// read it.
bool NavigationSystem::Wants(const ObstacleSlot& slot, NavMeshCarve& desired) const {
    NavMeshObstacle* o = slot.owner.get();
    if (!o || !o->isActiveAndEnabled() || !o->carving) return false;
    desired = o->WorldCarve();
    return true;
}

bool NavigationSystem::UpdateCarving(NavMesh& mesh) {
    // Detour takes at most 64 requests and rebuilds at most 64 tiles per batch, dropping what is beyond
    // (a carve whose tiles do not fit its rebuild queue is never cut). So a batch is filled only as far
    // as both hold; the rest waits for the next frame.
    int requests = 0;
    dtCompressedTileRef tiles[NavMesh::kMaxTileRebuilds];
    int ntiles = 0;
    // Tells whether a carve still fits this batch. Call it with commit false to ask, then with
    // commit true once Detour took the request, to record its tiles; the result of that second
    // call is not used. Tiles already in the batch cost nothing: with 62 recorded, a carve
    // touching 4 of which 1 is known adds 3, and 65 is over the limit of 64, so it has to wait.
    auto reserve = [&](const NavMeshCarve& c, bool commit) {
        dtCompressedTileRef touched[NavMesh::kMaxTilesPerCarve];
        // TouchedTiles can report more tiles than the array holds, so the count is capped before
        // the loop reads it.
        const int n = std::min(mesh.TouchedTiles(c, touched, NavMesh::kMaxTilesPerCarve), NavMesh::kMaxTilesPerCarve);
        int fresh = 0;
        for (int i = 0; i < n; ++i)
            if (std::find(tiles, tiles + ntiles, touched[i]) == tiles + ntiles) {
                if (commit) tiles[ntiles++] = touched[i];
                ++fresh;
            }
        return requests < NavMesh::kMaxRequests && ntiles + fresh <= NavMesh::kMaxTileRebuilds;
    };

    bool submitted = false;
    int deferred = 0;
    size_t firstDeferred = _obstacles.size();
    const size_t count = _obstacles.size();
    for (size_t k = 0; k < count; ++k) {
        // Goes round once from the cursor: with 5 slots and the cursor at 3, the order is 3, 4, 0,
        // 1, 2.
        const size_t i = (_cursor + k) % count;
        ObstacleSlot& s = _obstacles[i];
        NavMeshCarve want;
        const bool wants = Wants(s, want);
        // A negative threshold would make even an unmoved obstacle count as moved and carve it
        // again every frame, hence the clamp to zero.
        const float threshold = s.owner ? std::max(s.owner->carvingMoveThreshold, 0.0f) : 0.0f;
        bool waiting = false;
        // A changed carve is removed here and added again below, in the same pass if both fit.
        // `want` is only compared when Wants filled it in.
        if (s.carved && (!wants || Moved(s.shape, want, threshold))) {
            if (!reserve(s.shape, false)) {
                waiting = true;
            } else {
                const dtStatus st = mesh.RemoveCarve(s.carved);
                // The request was not taken, so the slot keeps its ref and tries again next frame.
                if (dtStatusFailed(st) && (st & DT_BUFFER_TOO_SMALL)) {
                    waiting = true;
                } else {
                    // Any other failure means Detour no longer knows the obstacle: nothing to remove.
                    reserve(s.shape, true);
                    ++requests;
                    s.carved = 0;
                    submitted = true;
                }
            }
        }
        // Skipped while a removal is waiting, so a slot never holds two carves. If the removal
        // went through but this add does not fit, the slot stays uncarved until a later pass.
        if (!waiting && !s.carved && wants) {
            if (!reserve(want, false)) {
                waiting = true;
            } else {
                dtObstacleRef ref = 0;
                const dtStatus st = mesh.AddCarve(want, &ref);
                if (dtStatusFailed(st)) {
                    waiting = true;
                    // The add is retried every frame, so the flag keeps the error to one per slot.
                    if ((st & DT_OUT_OF_MEMORY) && !s.warnedFull) {
                        s.warnedFull = true;
                        Log::Error("NavMeshObstacle on {}: the nav mesh already holds {} carving obstacles (maxObstacles)",
                                   s.owner->name(), mesh.settings().maxObstacles);
                    }
                } else {
                    reserve(want, true);
                    ++requests;
                    s.carved = ref;
                    // Kept as submitted: Moved measures later changes against it, and the removal
                    // uses it to find the tiles to rebuild.
                    s.shape = want;
                    submitted = true;
                    dtCompressedTileRef touched[NavMesh::kMaxTilesPerCarve];
                    if (mesh.TouchedTiles(want, touched, NavMesh::kMaxTilesPerCarve) > NavMesh::kMaxTilesPerCarve &&
                        !s.warnedTooLarge) {
                        s.warnedTooLarge = true;
                        Log::Warning("NavMeshObstacle on {}: it spans more than {} nav mesh tiles; only {} are carved",
                                     s.owner->name(), NavMesh::kMaxTilesPerCarve, NavMesh::kMaxTilesPerCarve);
                    }
                }
            }
        }
        if (waiting) {
            ++deferred;
            if (firstDeferred == count) firstDeferred = i;
        }
    }

    // Start the next pass at the first one left waiting; drop slots whose carve is gone for good.
    const ObstacleSlot* resume = firstDeferred < count ? &_obstacles[firstDeferred] : nullptr;
    // Copied before the erase, which shifts the slots and leaves `resume` good only as a flag. A
    // waiting slot has an owner or a carve, so it survives the erase and is found again by both.
    Ref<NavMeshObstacle> resumeOwner = resume ? resume->owner : Ref<NavMeshObstacle>();
    const dtObstacleRef resumeCarve = resume ? resume->carved : 0;
    std::erase_if(_obstacles, [](const ObstacleSlot& s) { return !s.owner && !s.carved; });
    _cursor = 0;
    if (resume) {
        for (size_t i = 0; i < _obstacles.size(); ++i)
            if (_obstacles[i].carved == resumeCarve && _obstacles[i].owner == resumeOwner) {
                _cursor = i;
                break;
            }
    }
    _pending = deferred;

    // Tiles left unfinished earlier are still worked on when nothing new was submitted.
    if (!submitted && mesh.upToDate()) return false;
    if (!mesh.RebuildTiles()) Log::Error("Nav mesh: a carved tile could not be rebuilt");
    return true;
}

void NavigationSystem::AfterLateUpdate() {
    if (!_active) return;
    NavMesh& mesh = *_active;
    const bool rebuilt = UpdateCarving(mesh);

    std::erase_if(_agents, [](const Ref<NavMeshAgent>& a) { return !a; });
    // The agents' callbacks run over a copy, so one that adds or removes an agent cannot
    // invalidate these loops.
    std::vector<NavMeshAgent*> agents;
    agents.reserve(_agents.size());
    for (const Ref<NavMeshAgent>& a : _agents) agents.push_back(a.get());

    if (rebuilt)
        for (NavMeshAgent* a : agents) a->AfterTilesRebuilt();
    for (NavMeshAgent* a : agents) a->BeforeCrowdUpdate();
    const float dt = Time::deltaTime();
    // While time stands still the crowd is not stepped, but the agents still get both calls around
    // it, the second with a dt of 0.
    if (dt > 0.0f) mesh.crowd().update(dt, nullptr);
    for (NavMeshAgent* a : agents) a->AfterCrowdUpdate(dt);
}

}  // namespace engine
