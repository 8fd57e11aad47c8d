#pragma once

#include <DetourTileCache.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class NavMeshSurface;
class NavMeshAgent;
class NavMeshObstacle;

// Runs navigation once per frame after LateUpdate: applies obstacle carving to the active mesh, then
// moves every agent with the crowd. The active mesh is the one of the last enabled NavMeshSurface
// that built one.
class NavigationSystem final : public EngineSystem {
public:
    NavigationSystem() = default;
    ~NavigationSystem() override;

    void AfterLateUpdate() override;

    NavMesh* activeMesh() const { return _active; }
    // Carve requests (add, move or remove) waiting for room in Detour's queues.
    int pendingCarves() const;

    // Called by the components as they are enabled and disabled.
    void AddSurface(NavMeshSurface* surface);
    void RemoveSurface(NavMeshSurface* surface);
    // The surface built a new mesh; the old one still exists until this returns.
    void SurfaceRebuilt(NavMeshSurface* surface);
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    void AddObstacle(NavMeshObstacle* obstacle);
    void RemoveObstacle(NavMeshObstacle* obstacle);

private:
    struct ObstacleSlot {
        Ref<NavMeshObstacle> owner;  // empty once the obstacle is disabled or gone
        dtObstacleRef carved = 0;    // what the active mesh holds for it
        NavMeshCarve shape;          // the shape carved
        bool warnedTooLarge = false;
        bool warnedFull = false;
    };

    void SetActive(NavMesh* mesh);
    NavMesh* Latest() const;
    // Submits what changed since the last frame, as far as Detour's queues allow, and rebuilds the
    // tiles. True when any tile changed.
    bool UpdateCarving(NavMesh& mesh);
    bool Wants(const ObstacleSlot& slot, NavMeshCarve& desired) const;

    std::vector<Ref<NavMeshSurface>> _surfaces;  // enable order; the last one is active
    NavMesh* _active = nullptr;
    std::vector<Ref<NavMeshAgent>> _agents;
    std::vector<ObstacleSlot> _obstacles;
    size_t _cursor = 0;  // where the next carving pass starts, so no obstacle waits for ever
    int _pending = 0;
};

}  // namespace engine
