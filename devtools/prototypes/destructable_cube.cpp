/*
 * Holds two independent components: one remembers a collider's position from trigger entry until
 * an exit, the other wears away under contact. For the second, Start fills two equal vertex lists,
 * and each contact step goes through PressAt, which dents one list and compares it with the
 * untouched one. Once the mean difference passes the limit, the object is deactivated.
 */
#include "devtools/prototypes/destructable_cube.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"

ENGINE_REGISTER_COMPONENT(DesctructableCube);
ENGINE_REGISTER_COMPONENT(DestructableCubePart);

void DesctructableCube::OnTriggerEnter(engine::Collider* other) {
    if (other) _effector = other->transform()->position();
}

void DesctructableCube::OnTriggerExit(engine::Collider* /*other*/) { _effector.reset(); }

void DestructableCubePart::Dent(std::vector<engine::Vector3>& vertices, engine::Vector3 contact, engine::Vector3 push) {
    for (engine::Vector3& v : vertices) {
        const float dx = v.x - contact.x;
        const float dz = v.z - contact.z;
        // Height is ignored, so a vertex straight above or below the contact moves too; a distance
        // of exactly 0.5 still counts.
        if (std::sqrt(dx * dx + dz * dz) <= kDentReach) v = v + push;
    }
}

float DestructableCubePart::MeanDisplacement(const std::vector<engine::Vector3>& original,
                                             const std::vector<engine::Vector3>& deformed) {
    // Guards the division by zero and the shared index below.
    if (original.empty() || original.size() != deformed.size()) return 0.0f;
    float sum = 0.0f;
    for (size_t i = 0; i < original.size(); ++i) sum += engine::Vector3::Distance(original[i], deformed[i]);
    return sum / static_cast<float>(original.size());
}

void DestructableCubePart::Start() {
    engine::PrimitiveMesh shape = engine::PrimitiveMesh::Box;
    if (const auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>()) shape = renderer->mesh;
    _originalVertices = engine::PrimitiveMeshData(shape).vertices;
    _deformedVertices = _originalVertices;
}

void DestructableCubePart::PressAt(engine::Vector3 worldPoint, engine::Vector3 forward) {
    // The list is empty until Start has run, so earlier presses do nothing.
    if (_deformedVertices.empty()) return;
    const engine::Vector3 local = transform()->InverseTransformPoint(worldPoint);
    Dent(_deformedVertices, local, forward * displacementAmount);
    // Displacement is measured from the original shape, so opposite pushes cancel out rather than
    // add up. A mean of exactly kFallAwayAt keeps the part.
    if (MeanDisplacement(_originalVertices, _deformedVertices) > kFallAwayAt) gameObject()->SetActive(false);
}

void DestructableCubePart::OnCollisionStay(const engine::Collision& collision) {
    if (collision.contacts.empty() || !collision.collider) return;
    PressAt(collision.contacts.front().point, collision.collider->transform()->forward());
}
