/*
 * Makes collider objects for physics tests and journals the callbacks they receive. The three
 * public makers differ in the collider type and in the lambda that sizes it; Make does the rest,
 * with activation last.
 */
#include "engine/testing/physics_fixture.h"

namespace engine::testing {

// One list for the whole process, so lines from earlier tests stay until cleared; EngineTest's
// constructor clears Recorder's journal, not this one.
std::vector<std::string>& ContactRecorder::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void ContactRecorder::Write(const char* hook, const Collider* other) {
    // A callback without a collider is still written, as in "ball.OnTriggerExit(null)".
    const std::string who = other ? other->gameObject()->name() : "null";
    Journal().push_back(label + "." + hook + "(" + who + ")");
}

namespace {

// `setup` receives the collider while the object is inactive, so the sizes are set before it
// enters the world.
template <class C, class Setup>
GameObject* Make(const std::string& name, Vector3 position, const ShapeOptions& o, Setup setup) {
    GameObject* go = GameObject::Create(name, o.parent, false);
    go->transform()->SetPosition(position);
    go->SetLayer(o.layer);
    C* c = go->AddComponent<C>();
    setup(*c);
    c->SetIsTrigger(o.trigger);
    // With Body::None no Rigidbody is added and `gravity` has no effect.
    if (o.body != ShapeOptions::Body::None) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(o.body == ShapeOptions::Body::Kinematic);
        rb->SetUseGravity(o.gravity);
    }
    if (o.record) go->AddComponent<ContactRecorder>()->label = name;
    go->SetActive(true);
    return go;
}

}  // namespace

GameObject* MakeSphere(const std::string& name, Vector3 position, float radius, ShapeOptions options) {
    return Make<SphereCollider>(name, position, options, [radius](SphereCollider& c) { c.SetRadius(radius); });
}

GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size, ShapeOptions options) {
    return Make<BoxCollider>(name, position, options, [size](BoxCollider& c) { c.SetSize(size); });
}

GameObject* MakeCapsule(const std::string& name, Vector3 position, float radius, float height, int direction,
                        ShapeOptions options) {
    return Make<CapsuleCollider>(name, position, options, [=](CapsuleCollider& c) {
        c.SetRadius(radius);
        c.SetHeight(height);
        c.SetDirection(direction);
    });
}

}  // namespace engine::testing
