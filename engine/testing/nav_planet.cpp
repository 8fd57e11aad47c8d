/*
 * Makes the objects that navigation tests walk on and around. The planet, agents and carving
 * obstacles are created inactive, filled in, and activated as the last step, so their components
 * come alive with their final settings. Boxes and cylinders are raised by half their height, which
 * puts their bottoms at y = 0.
 */
#include "engine/testing/nav_planet.h"

#include "engine/navigation/nav_mesh_ground.h"
#include "engine/navigation/nav_mesh_static_obstacle.h"

namespace engine::testing {

NavMeshSurface* MakeNavPlanet(float radius, const std::vector<NavBox>& boxes, const NavMeshBuildSettings& settings) {
    GameObject* planet = GameObject::Create("planet", nullptr, false);
    auto* surface = planet->AddComponent<NavMeshSurface>();
    surface->settings = settings;
    auto* ground = planet->AddComponent<NavMeshGround>();
    ground->shape = NavMeshGroundShape::Disc;
    ground->radius = radius;
    ground->segments = 64;
    int i = 0;
    for (const NavBox& b : boxes) {
        // Named by their order in `boxes`: rock0, rock1 and so on. The parent is still inactive at
        // this point.
        GameObject* go = GameObject::Create("rock" + std::to_string(i++), planet->transform());
        // The centre's y is ignored: a box 2 high gets y = 1 and spans 0 to 2.
        go->transform()->SetPosition({b.center.x, b.size.y * 0.5f, b.center.z});
        go->transform()->SetEulerAngles({0.0f, b.yawDegrees, 0.0f});
        auto* o = go->AddComponent<NavMeshStaticObstacle>();
        o->size = b.size;
    }
    // Comes after the loop so that the boxes are in place when the surface is built.
    planet->SetActive(true);
    return surface;
}

NavMeshAgent* MakeNavAgent(Vector3 position, float speed, float acceleration, float stoppingDistance) {
    GameObject* go = GameObject::Create("agent", nullptr, false);
    // Used as given, without the half-height lift the obstacles get.
    go->transform()->SetPosition(position);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    agent->acceleration = acceleration;
    agent->stoppingDistance = stoppingDistance;
    go->SetActive(true);
    return agent;
}

NavMeshObstacle* MakeCarvingBox(Vector3 center, Vector3 size) {
    GameObject* go = GameObject::Create("house", nullptr, false);
    go->transform()->SetPosition({center.x, size.y * 0.5f, center.z});
    auto* o = go->AddComponent<NavMeshObstacle>();
    o->shape = NavMeshObstacleShape::Box;
    o->size = size;
    o->carving = true;
    go->SetActive(true);
    return o;
}

NavMeshObstacle* MakeCarvingCylinder(Vector3 center, float radius, float height) {
    GameObject* go = GameObject::Create("post", nullptr, false);
    // As with the box, only x and z of `center` count.
    go->transform()->SetPosition({center.x, height * 0.5f, center.z});
    auto* o = go->AddComponent<NavMeshObstacle>();
    o->shape = NavMeshObstacleShape::Cylinder;
    o->radius = radius;
    o->height = height;
    o->carving = true;
    go->SetActive(true);
    return o;
}

}  // namespace engine::testing
