#include "engine/navigation/nav_mesh_agent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshAgent);

namespace {

// How far a destination may lie from the mesh and still count (the player may stand in the margin
// the mesh keeps around a building).
constexpr Vector3 kDestinationReach{4.0f, 4.0f, 4.0f};
// How far an agent steps to get back onto the mesh when the ground under it is carved away.
constexpr Vector3 kRecoverReach{8.0f, 4.0f, 8.0f};
constexpr int kMaxStraightPath = 256;

Vector3 V(const float* v) { return {v[0], v[1], v[2]}; }
void F(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() { Engine::Current().System<NavigationSystem>().AddAgent(this); }

void NavMeshAgent::OnDisable() {
    if (Engine* e = Engine::TryCurrent()) e->System<NavigationSystem>().RemoveAgent(this);
    Detach();
    _stopped = false;
}

bool NavMeshAgent::isOnNavMesh() const { return _mesh && _index >= 0 && isActiveAndEnabled(); }

float NavMeshAgent::ArrivalDistance() const { return std::max(stoppingDistance, kArrivalTolerance); }

void NavMeshAgent::Attach(NavMesh& mesh) {
    _mesh = &mesh;
    _meshLife = mesh.lifeToken();
    _move = Move::None;
    Place(transform()->position());
}

void NavMeshAgent::Detach() {
    if (_mesh && _index >= 0 && !_meshLife.expired()) _mesh->crowd().removeAgent(_index);
    _index = -1;
    _mesh = nullptr;
    _meshLife.reset();
    _move = Move::None;
    _approach = false;
}

namespace {
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float maxSpeed, float maxAcceleration) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(maxAcceleration, 0.0f);
    p.maxSpeed = std::max(maxSpeed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.obstacleAvoidanceType != ObstacleAvoidanceType::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType =
            static_cast<unsigned char>(std::clamp(static_cast<int>(a.obstacleAvoidanceType) - 1, 0, 3));
    }
    return p;
}
}  // namespace

bool NavMeshAgent::Place(Vector3 position) {
    if (!_mesh || !Finite(position)) return false;
    const float reachXZ = std::max(2.0f * radius, 1.0f);
    const float reachY = std::max(height, 1.0f);
    const auto at = _mesh->FindNearest(position, {reachXZ, reachY, reachXZ});
    if (!at) return false;
    float p[3];
    F(p, at->position);
    const dtCrowdAgentParams params = ParamsOf(*this, speed, acceleration);
    const int index = _mesh->crowd().addAgent(p, &params);
    if (index < 0) {
        Log::Error("NavMeshAgent on {}: the crowd is full ({} agents)", name(), NavMesh::kMaxAgents);
        return false;
    }
    _index = index;
    transform()->SetPosition(V(_mesh->crowd().getAgent(_index)->npos));
    _written = transform()->position();
    _approach = false;
    return true;
}

void NavMeshAgent::ZeroVelocity() {
    if (!_mesh || _index < 0) return;
    dtCrowdAgent* ag = _mesh->crowd().getEditableAgent(_index);
    dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
    dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
    ag->desiredSpeed = 0.0f;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isOnNavMesh()) {
        Log::Error("NavMeshAgent on {}: SetDestination needs an enabled agent placed on the nav mesh", name());
        return false;
    }
    if (!Finite(target)) return false;
    return Request(target);
}

bool NavMeshAgent::Request(Vector3 target) {
    const auto at = _mesh->FindNearest(target, kDestinationReach);
    if (!at) return false;
    const bool going = _move == Move::Planning || _move == Move::Following || _move == Move::Arrived;
    if (going && (at->position - _destination).sqrMagnitude() < 1e-8f) return true;  // asked again every frame

    dtCrowd& crowd = _mesh->crowd();
    const dtCrowdAgent* ag = crowd.getAgent(_index);
    const Vector3 here = V(ag->npos);
    _destination = at->position;

    // Already there, with nothing in the way: stop now rather than a frame late.
    if (Vector3::Distance(here, _destination) <= ArrivalDistance()) {
        float t = 0.0f, normal[3];
        float start[3], end[3];
        F(start, here);
        F(end, _destination);
        dtPolyRef path[16];
        int n = 0;
        const dtStatus st = _mesh->query().raycast(ag->corridor.getFirstPoly(), start, end, &_mesh->filter(), &t,
                                                   normal, path, &n, 16);
        if (dtStatusSucceed(st) && t == FLT_MAX) {
            _pathEnd = _destination;
            Arrive();
            return true;
        }
    }

    float p[3];
    F(p, _destination);
    if (!crowd.requestMoveTarget(_index, at->poly, p)) return false;
    _move = Move::Planning;
    _approach = false;
    return true;
}

void NavMeshAgent::Arrive() {
    _mesh->crowd().resetMoveTarget(_index);
    ZeroVelocity();
    _move = Move::Arrived;
    _approach = false;
}

void NavMeshAgent::ResetPath() {
    if (isOnNavMesh()) {
        _mesh->crowd().resetMoveTarget(_index);
        ZeroVelocity();
    }
    _move = Move::None;
    _approach = false;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    _stopped = stopped;
    if (stopped) ZeroVelocity();
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled() || !_mesh || !Finite(position)) return false;
    const float reachXZ = std::max(2.0f * radius, 1.0f);
    const float reachY = std::max(height, 1.0f);
    if (!_mesh->FindNearest(position, {reachXZ, reachY, reachXZ})) return false;
    if (_index >= 0) _mesh->crowd().removeAgent(_index);
    _index = -1;
    _move = Move::None;
    return Place(position);
}

Vector3 NavMeshAgent::velocity() const {
    if (!isOnNavMesh()) return {};
    return V(_mesh->crowd().getAgent(_index)->vel);
}

bool NavMeshAgent::hasPath() const {
    return isOnNavMesh() && (_move == Move::Following || _move == Move::Arrived);
}

bool NavMeshAgent::pathPending() const {
    if (!isOnNavMesh()) return false;
    if (_move == Move::Planning) return true;
    if (_move != Move::Following) return false;
    const unsigned char s = _mesh->crowd().getAgent(_index)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
    if (!isOnNavMesh()) return 0.0f;
    switch (_move) {
        case Move::None: return 0.0f;
        case Move::Planning:
        case Move::Failed: return Mathf::Infinity;
        case Move::Arrived: return Vector3::Distance(V(_mesh->crowd().getAgent(_index)->npos), _pathEnd);
        case Move::Following: return PathLength(Mathf::Infinity);
    }
    return 0.0f;
}

// Length of the straight path from the agent along its corridor to the corridor's end. Detour keeps
// only the next few corners, so the whole path is walked here. With `stopBelow` finite, the corners
// the crowd already found answer when they show the length is above it.
float NavMeshAgent::PathLength(float stopBelow) const {
    const dtCrowdAgent* ag = _mesh->crowd().getAgent(_index);
    const Vector3 pos = V(ag->npos);
    if (_approach) return Vector3::Distance(pos, _pathEnd);  // the crowd holds no path on the last stretch
    if (std::isfinite(stopBelow) && ag->ncorners > 0) {
        float sum = Vector3::Distance(pos, V(ag->cornerVerts));
        for (int i = 1; i < ag->ncorners; ++i)
            sum += Vector3::Distance(V(&ag->cornerVerts[3 * (i - 1)]), V(&ag->cornerVerts[3 * i]));
        const bool toEnd = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        if (toEnd || sum > stopBelow) return sum;
    }
    const dtPathCorridor& c = ag->corridor;
    const Vector3 target = V(c.getTarget());
    if (c.getPathCount() <= 0) return Vector3::Distance(pos, target);
    float verts[kMaxStraightPath * 3];
    unsigned char flags[kMaxStraightPath];
    dtPolyRef polys[kMaxStraightPath];
    int n = 0;
    const dtStatus st = _mesh->query().findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(),
                                                        verts, flags, polys, &n, kMaxStraightPath, 0);
    if (dtStatusFailed(st) || n == 0) return Vector3::Distance(pos, target);
    float sum = Vector3::Distance(pos, V(verts));
    for (int i = 1; i < n; ++i) sum += Vector3::Distance(V(&verts[3 * (i - 1)]), V(&verts[3 * i]));
    // A path cut short (too many corners, or a polygon that changed) goes on straight to the end.
    sum += Vector3::Distance(V(&verts[3 * (n - 1)]), target);
    return sum;
}

void NavMeshAgent::BeforeCrowdUpdate() {
    if (!_mesh || _index < 0) return;
    dtCrowd& crowd = _mesh->crowd();

    // Something else moved the object (a teleport, a tween): the agent follows it. A path being
    // walked is planned again from there; a finished one is dropped rather than walked back to.
    const Vector3 now = transform()->position();
    if ((now - _written).sqrMagnitude() > 1e-6f) {
        const Move was = _move;
        const Vector3 going = _destination;
        crowd.removeAgent(_index);
        _index = -1;
        _move = Move::None;
        if (!Place(now)) return;
        if (was == Move::Planning || was == Move::Following) Request(going);
    }

    float maxSpeed = std::max(speed, 0.0f);
    float maxAcceleration = std::max(acceleration, 0.0f);
    if (_stopped) {
        maxSpeed = 0.0f;
        if (_approach) {
            const float zero[3] = {0.0f, 0.0f, 0.0f};
            crowd.requestMoveVelocity(_index, zero);
        }
    } else if (_move == Move::Following) {
        maxAcceleration = Approach(maxAcceleration);
    }
    const dtCrowdAgentParams params = ParamsOf(*this, maxSpeed, maxAcceleration);
    crowd.updateAgentParameters(_index, &params);
}

// The last straight stretch is driven here rather than by the crowd's own slow-down, which creeps
// toward the end for ever: the agent brakes at its acceleration (harder only when it came onto the
// stretch too fast) so that it stops just inside the arrival distance, never beyond the end.
// Returns the acceleration the crowd may use this frame.
float NavMeshAgent::Approach(float maxAcceleration) {
    dtCrowd& crowd = _mesh->crowd();
    const dtCrowdAgent* ag = crowd.getAgent(_index);
    const bool lastLeg = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners == 1 &&
                         (ag->cornerFlags[0] & DT_STRAIGHTPATH_END) != 0;
    if (!_approach && !lastLeg) return maxAcceleration;
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return maxAcceleration;
    const Vector3 pos = V(ag->npos);
    Vector3 to = _pathEnd - pos;
    to.y = 0.0f;
    const float d = to.magnitude();
    const float now = V(ag->vel).magnitude();
    const float a = std::max(acceleration, 1e-3f);
    const float arrive = ArrivalDistance();
    if (!_approach && d > 2.0f * radius + now * now / (2.0f * a) + arrive + now * dt) return maxAcceleration;
    _approach = true;
    const float room = std::max(d - (arrive - kArrivalTolerance * 0.5f), 0.0f);  // aim just inside the arrival circle
    const float brake = room > 1e-4f ? std::max(a, now * now / (2.0f * room)) : a;
    float v = std::min({std::max(speed, 0.0f), now + a * dt, std::sqrt(2.0f * brake * room)});
    v = std::min(v, room / dt);
    float vel[3] = {0.0f, 0.0f, 0.0f};
    if (d > 1e-5f) F(vel, to * (v / d));
    crowd.requestMoveVelocity(_index, vel);
    return brake * 1.05f + 1e-3f;
}

void NavMeshAgent::AfterTilesRebuilt() {
    if (!_mesh || _index < 0) return;
    if (_move != Move::Planning && _move != Move::Following) return;
    // The tiles under the path were rebuilt and its polygons renamed: plan the same destination again
    // so the agent keeps walking (around whatever was carved) instead of losing its way.
    const dtCrowdAgent* ag = _mesh->crowd().getAgent(_index);
    bool valid = _approach || _mesh->IsValid(ag->targetRef);
    const dtPolyRef* path = ag->corridor.getPath();
    for (int i = 0; valid && i < ag->corridor.getPathCount(); ++i) valid = _mesh->IsValid(path[i]);
    if (valid) return;
    const Move was = _move;
    _move = Move::None;
    if (!Request(_destination)) {
        _move = Move::Failed;
        _approach = false;
        _mesh->crowd().resetMoveTarget(_index);
        ZeroVelocity();
        return;
    }
    if (was == Move::Following && _move == Move::Planning) _move = Move::Following;
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    if (!_mesh || _index < 0) return;
    dtCrowd& crowd = _mesh->crowd();
    dtCrowdAgent* ag = crowd.getEditableAgent(_index);

    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // The ground under the agent was carved away: step out to the nearest walkable point.
        const Vector3 pos = V(ag->npos);
        const Move was = _move;
        const Vector3 going = _destination;
        crowd.removeAgent(_index);
        _index = -1;
        _move = Move::None;
        const auto at = _mesh->FindNearest(pos, kRecoverReach);
        if (!at || !Place(at->position)) return;
        if (was == Move::Planning || was == Move::Following) Request(going);
        return;
    }

    if (_move == Move::Planning || _move == Move::Following) {
        switch (ag->targetState) {
            case DT_CROWDAGENT_TARGET_FAILED:
                _move = Move::Failed;
                _approach = false;
                crowd.resetMoveTarget(_index);
                ZeroVelocity();
                break;
            case DT_CROWDAGENT_TARGET_NONE: {
                // The crowd dropped the target (its end was carved away and it could not find it
                // again): look for the destination ourselves, further out.
                const Vector3 going = _destination;
                _move = Move::None;
                if (!Request(going)) {
                    _move = Move::Failed;
                    ZeroVelocity();
                }
                break;
            }
            case DT_CROWDAGENT_TARGET_VALID:
                _move = Move::Following;
                break;
            default:
                break;
        }
    }
    if (_stopped) ZeroVelocity();

    // Arrival is judged on a whole path only: while a new one is planned the crowd walks a first
    // stretch of it, whose end is not the destination.
    const bool wholePath = _approach || ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    if (_move == Move::Following && !_stopped && wholePath) {
        const float arrive = ArrivalDistance();
        if (!_approach) _pathEnd = V(ag->corridor.getTarget());
        if (PathLength(arrive) <= arrive) Arrive();
    }

    WritePose(dt, _move == Move::Following || _move == Move::Planning);
}

void NavMeshAgent::WritePose(float dt, bool turn) {
    const dtCrowdAgent* ag = _mesh->crowd().getAgent(_index);
    const Vector3 pos = V(ag->npos);
    Transform* t = transform();
    if ((pos - _written).sqrMagnitude() > 0.0f) {
        t->SetPosition(pos);
        _written = t->position();
    }
    const Vector3 flat{ag->vel[0], 0.0f, ag->vel[2]};
    if (turn && flat.sqrMagnitude() > 1e-4f && angularSpeed > 0.0f && dt > 0.0f) {
        const Quaternion facing = Quaternion::LookRotation(flat);
        t->SetRotation(Quaternion::RotateTowards(t->rotation(), facing, angularSpeed * dt));
    }
}

}  // namespace engine
