#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

// A cube that notes where a collider stands inside its trigger volume.
class DesctructableCube : public engine::Component {
public:
    static void Describe(engine::Settings<DesctructableCube>&) {}

    const std::optional<engine::Vector3>& effector() const { return _effector; }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    std::optional<engine::Vector3> _effector;
};

// A part of a cube that dents where something keeps pressing on it and falls away once dented
// enough. Its shape starts as the box's corners and faces.
class DestructableCubePart : public engine::Component {
public:
    static constexpr float kDentReach = 0.5f;
    static constexpr float kFallAwayAt = 0.4f;

    float displacementAmount = 0.01f;

    static void Describe(engine::Settings<DestructableCubePart>& s) {
        s.Field("displacementAmount", &DestructableCubePart::displacementAmount);
    }

    // Moves every vertex within reach of the contact (x and z only) by `push`.
    static void Dent(std::vector<engine::Vector3>& vertices, engine::Vector3 localContact, engine::Vector3 push);
    // The mean distance between matching vertices; 0 for no vertices or lists of different sizes.
    static float MeanDisplacement(const std::vector<engine::Vector3>& original,
                                  const std::vector<engine::Vector3>& deformed);

    const std::vector<engine::Vector3>& originalVertices() const { return _originalVertices; }
    const std::vector<engine::Vector3>& deformedVertices() const { return _deformedVertices; }
    // Presses at a world point in the presser's forward direction, as one step of contact does.
    void PressAt(engine::Vector3 worldPoint, engine::Vector3 forward);

    void Start() override;
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    std::vector<engine::Vector3> _originalVertices;
    std::vector<engine::Vector3> _deformedVertices;
};
