#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

namespace engine {

class NavMesh;
class NavigationSystem;

// How carefully an agent steers around other agents (more samples cost more).
enum class ObstacleAvoidanceType { None = 0, Low = 1, Medium = 2, Good = 3, High = 4 };

// Walks its object over the active nav mesh: it plans a path to the destination, steers along it
// avoiding other agents, and writes the object's position and heading every frame after LateUpdate.
// An enabled agent is placed on the mesh at once when one is near its position; while it is off the
// mesh it does nothing. Moving the object's transform from outside moves the agent with it.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // metres per second
    float angularSpeed = 120.0f;  // degrees per second the heading turns toward the motion
    float acceleration = 8.0f;    // metres per second squared, speeding up and braking
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::Good;

    static void Describe(Settings<NavMeshAgent>& s) {
        s.Field("speed", &NavMeshAgent::speed);
        s.Field("angularSpeed", &NavMeshAgent::angularSpeed);
        s.Field("acceleration", &NavMeshAgent::acceleration);
        s.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
        s.Field("radius", &NavMeshAgent::radius);
        s.Field("height", &NavMeshAgent::height);
        s.Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType);
    }

    // Arrival counts within max(stoppingDistance, this) of the path's end.
    static constexpr float kArrivalTolerance = 0.05f;

    ~NavMeshAgent() override;

    // Enabled, active and standing on the active mesh.
    bool isOnNavMesh() const;
    // Plans a path to the nearest mesh point to `target`. False (and the old path kept) when the agent
    // is not on the mesh or nothing walkable is near the target.
    bool SetDestination(Vector3 target);
    // Where the agent is going: the mesh point found for the last destination set.
    Vector3 destination() const { return _destination; }
    // Distance left along the path: infinity while the path is being planned or when none was found,
    // 0 without a destination.
    float remainingDistance() const;
    // A path is followed (or was followed to its end and not reset).
    bool hasPath() const;
    // The path for the last destination is still being planned.
    bool pathPending() const;
    // A stopped agent keeps its path but does not move along it; stopping zeroes its velocity.
    bool isStopped() const { return _stopped; }
    void SetIsStopped(bool stopped);
    // Forgets the path and stands still.
    void ResetPath();
    // Moves the agent to the mesh point nearest `position` and forgets its path; false when no mesh
    // point is near it (the agent then stays where it was).
    bool Warp(Vector3 position);
    Vector3 velocity() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    enum class Move { None, Planning, Following, Arrived, Failed };

    // Used by the navigation system.
    void Attach(NavMesh& mesh);
    void Detach();
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float dt);
    void AfterTilesRebuilt();

    bool Place(Vector3 position);
    bool Request(Vector3 target);
    void Arrive();
    float Approach(float maxAcceleration);
    void ZeroVelocity();
    float ArrivalDistance() const;
    float PathLength(float stopBelow) const;
    void WritePose(float dt, bool turn);

    NavMesh* _mesh = nullptr;
    std::weak_ptr<const int> _meshLife;
    int _index = -1;  // crowd slot, -1 when off the mesh
    Move _move = Move::None;
    bool _stopped = false;
    Vector3 _destination;
    Vector3 _pathEnd;           // where the followed path ends (the destination or the nearest reachable point)
    Vector3 _written;           // the position last written to the transform
    bool _approach = false;     // driving the last straight stretch ourselves
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ObstacleAvoidanceType, {engine::ObstacleAvoidanceType::None, "None"},
                  {engine::ObstacleAvoidanceType::Low, "Low"}, {engine::ObstacleAvoidanceType::Medium, "Medium"},
                  {engine::ObstacleAvoidanceType::Good, "Good"}, {engine::ObstacleAvoidanceType::High, "High"});
