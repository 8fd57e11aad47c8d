#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_build.h"

namespace engine {

// The nav mesh of a planet: built when it is enabled (the planet opens) from every active, enabled
// INavMeshSource on this object and below it, and the mesh agents walk while it is the last enabled
// surface. Disabling it drops the mesh; its agents are then off the mesh. The mesh is built in world
// space and does not follow the object if it moves afterwards.
class NavMeshSurface : public Component {
public:
    // Wakes before the agents of the same planet, so they find their mesh when they are enabled.
    static constexpr int kExecutionOrder = -100;

    NavMeshBuildSettings settings;

    static void Describe(Settings<NavMeshSurface>& s) { s.Field("settings", &NavMeshSurface::settings); }

    ~NavMeshSurface() override;

    // Builds again from the sources now under the object. False, with the reason logged and any old
    // mesh kept, when nothing could be built.
    bool BuildNavMesh();
    NavMesh* navMesh() const { return _mesh.get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<NavMesh> _mesh;
    bool _registered = false;
};

}  // namespace engine
