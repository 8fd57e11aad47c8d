#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace engine::testing {

// Appends one line per physics callback it receives: "<label>.OnTriggerEnter(<other object>)".
// Every instance writes to the same journal; clear it at the start of a test.
class ContactRecorder : public Component {
public:
    static std::vector<std::string>& Journal();
    std::string label = "c";

    void OnTriggerEnter(Collider* other) override { Write("OnTriggerEnter", other); }
    void OnTriggerStay(Collider* other) override { Write("OnTriggerStay", other); }
    void OnTriggerExit(Collider* other) override { Write("OnTriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Write("OnCollisionEnter", c.collider); }
    void OnCollisionStay(const Collision& c) override { Write("OnCollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Write("OnCollisionExit", c.collider); }

private:
    void Write(const char* hook, const Collider* other);
};

// How a test collider is set up.
struct ShapeOptions {
    enum class Body { None, Kinematic, Dynamic };
    Body body = Body::None;
    bool trigger = false;
    bool gravity = false;  // for dynamic bodies
    int layer = 0;
    bool record = true;    // adds a ContactRecorder labelled with the object's name
    Transform* parent = nullptr;
};

// An object carrying one collider (and a rigidbody when asked), made inactive, set up, then
// activated so that it enters the world complete.
GameObject* MakeSphere(const std::string& name, Vector3 position, float radius, ShapeOptions options = {});
GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size, ShapeOptions options = {});
GameObject* MakeCapsule(const std::string& name, Vector3 position, float radius, float height, int direction,
                        ShapeOptions options = {});

}  // namespace engine::testing
