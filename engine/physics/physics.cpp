/*
 * Forwards the static physics calls to the PhysicsWorld of the running engine and gives hit and
 * collision records their object lookups. Reads of the settings go through settings(), which also
 * works with no engine running; queries and setters go to PhysicsWorld::Current() directly.
 * Arguments pass on unchanged, so the checks on direction, distance and radius are made in the
 * world.
 */
#include "engine/physics/physics.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    // A collider on a child object reports its body's transform, so a hit on a limb leads to the
    // object that moves.
    if (Rigidbody* rb = collider->attachedRigidbody()) return rb->transform();
    return collider->transform();
}

GameObject* Collision::gameObject() const {
    // Same preference as RaycastHit::transform(): the body's object first, then the collider's
    // own.
    if (rigidbody) return rigidbody->gameObject();
    return collider ? collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                           Triggers triggers, const GameObject* caster) {
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers, caster);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, Triggers triggers,
                                           const GameObject* caster) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers, caster);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            Triggers triggers, const GameObject* caster) {
    std::vector<RaycastHit> out;
    PhysicsWorld::Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers, caster, out);
    return out;
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                              int layerMask, Triggers triggers, const GameObject* caster) {
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, caster);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, Triggers triggers, const GameObject* caster) {
    std::vector<RaycastHit> out;
    PhysicsWorld::Current().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, caster, out);
    return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, int layerMask,
                                   Triggers triggers) {
    return PhysicsWorld::Current().OverlapSphere(position, radius, results, layerMask, triggers);
}

const PhysicsSettings& Physics::settings() {
    // The reference is to the world's live settings, so a later ApplySettings shows through it.
    if (Engine* e = Engine::TryCurrent()) return e->System<PhysicsWorld>().settings();
    // Without an engine, names and layer pairs are answered from one default-built object, shared
    // by such calls and never changed.
    static const PhysicsSettings defaults;
    return defaults;
}

void Physics::ApplySettings(const PhysicsSettings& settings) { PhysicsWorld::Current().ApplySettings(settings); }

Vector3 Physics::gravity() { return settings().gravity; }

void Physics::SetGravity(Vector3 g) { PhysicsWorld::Current().SetGravity(g); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The new pair rule reaches the contact filter at the next fixed step, while
    // GetIgnoreLayerCollision shows it at once.
    PhysicsWorld::Current().SetLayersCollide(layer1, layer2, !ignore);
}

// A layer outside 0 to 31 collides with nothing, so it is reported as ignored.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !settings().LayersCollide(layer1, layer2); }

void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace engine
