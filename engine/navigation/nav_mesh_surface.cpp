/*
 * Gathers the enabled sources under an object, builds a mesh from them and tells the navigation
 * system when the surface that owns it comes, changes or goes.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshSurface);

NavMeshSurface::~NavMeshSurface() = default;

bool NavMeshSurface::BuildNavMesh() {
    NavMeshBuildInput input;
    for (INavMeshSource* source : GetComponentsInChildren<INavMeshSource>()) {
        const auto* c = dynamic_cast<const Component*>(source);
        if (c && !c->enabled()) continue;
        source->AddToNavMeshBuild(input);
    }
    std::string error;
    std::unique_ptr<NavMesh> built = NavMesh::Build(input, settings, error);
    if (!built) {
        Log::Error("NavMeshSurface on {}: no nav mesh built: {}", name(), error);
        return false;
    }
    // Agents leave the old mesh before it goes.
    std::unique_ptr<NavMesh> old = std::move(_mesh);
    // old lives until this function returns, so the previous mesh still exists while
    // SurfaceRebuilt runs.
    _mesh = std::move(built);
    if (_registered) Engine::Current().System<NavigationSystem>().SurfaceRebuilt(this);
    return true;
}

void NavMeshSurface::OnEnable() {
    // Built before _registered is set, so SurfaceRebuilt is not called for a surface the system
    // has yet to be given. A failed build still adds the surface.
    BuildNavMesh();
    _registered = true;
    Engine::Current().System<NavigationSystem>().AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    _registered = false;
    if (Engine* e = Engine::TryCurrent()) e->System<NavigationSystem>().RemoveSurface(this);
    // Freed only after the system has been told to drop the surface.
    _mesh.reset();
}

}  // namespace engine
