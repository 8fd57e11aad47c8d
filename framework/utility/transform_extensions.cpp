/*
 * Adjusts transforms by reading a value, changing part of it and writing it back through the
 * transform's setters. SetPositionSelf turns a target into a world-space move and hands it to
 * TranslateSelf, which shifts the parent and then moves each direct child back by the same amount.
 * The rotation helpers convert between local and world space, and GetVertices derives box corners
 * from scale, rotation and position.
 */
#include "framework/utility/transform_extensions.h"

namespace Brindle::Extensions {

namespace {
// Compared with squared lengths, so moves shorter than about 0.00001 units count as none.
constexpr float kZeroSqr = 9.9999994e-11f;
}

// The values are local, so an object with a parent lands on the parent's origin and takes its
// rotation.
void TransformExtensions::ResetTransform(Transform& t) {
    t.SetLocalPositionAndRotation(Vector3(), Quaternion::identity());
    t.SetLocalScale(Vector3::one());
}

void TransformExtensions::SetPositionSelf(Transform& t, Vector3 newPosition) {
    const Vector3 delta = newPosition - t.position();
    if (delta.sqrMagnitude() < kZeroSqr) return;
    TranslateSelf(t, delta, Space::World);
}

void TransformExtensions::TranslateSelf(Transform& t, Vector3 translation, Space relativeTo) {
    // Returning early leaves the parent and its children unwritten, rather than moving them and
    // undoing it.
    if (translation.sqrMagnitude() < kZeroSqr) return;
    // Children undo the move along t's axes (not their own) when the move is in t's space.
    const Vector3 back = relativeTo == Space::Self ? t.TransformDirection(-translation) : -translation;
    // With t turned 90 degrees about Y, a Self move of (0, 0, 1) goes along world +X, so back is
    // (-1, 0, 0). Deeper descendants need no correction, since they follow a child whose net move
    // is zero.
    t.Translate(translation, relativeTo);
    for (Transform* child : t.children()) child->Translate(back, Space::World);
}

// Unlike SetPositionSelf, the axis setters do nothing to hold the children in place.
void TransformExtensions::SetPositionX(Transform& t, float v) {
    Vector3 p = t.position();
    p.x = v;
    t.SetPosition(p);
}
void TransformExtensions::SetPositionY(Transform& t, float v) {
    Vector3 p = t.position();
    p.y = v;
    t.SetPosition(p);
}
void TransformExtensions::SetPositionZ(Transform& t, float v) {
    Vector3 p = t.position();
    p.z = v;
    t.SetPosition(p);
}
void TransformExtensions::SetLocalPositionX(Transform& t, float v) {
    Vector3 p = t.localPosition();
    p.x = v;
    t.SetLocalPosition(p);
}
void TransformExtensions::SetLocalPositionY(Transform& t, float v) {
    Vector3 p = t.localPosition();
    p.y = v;
    t.SetLocalPosition(p);
}
void TransformExtensions::SetLocalPositionZ(Transform& t, float v) {
    Vector3 p = t.localPosition();
    p.z = v;
    t.SetLocalPosition(p);
}
// The other two angles are written back as eulerAngles() reports them at this moment.
void TransformExtensions::SetEulerAnglesX(Transform& t, float v) {
    Vector3 e = t.eulerAngles();
    e.x = v;
    t.SetEulerAngles(e);
}
void TransformExtensions::SetEulerAnglesY(Transform& t, float v) {
    Vector3 e = t.eulerAngles();
    e.y = v;
    t.SetEulerAngles(e);
}
void TransformExtensions::SetEulerAnglesZ(Transform& t, float v) {
    Vector3 e = t.eulerAngles();
    e.z = v;
    t.SetEulerAngles(e);
}
void TransformExtensions::SetLocalEulerAnglesX(Transform& t, float v) {
    Vector3 e = t.localEulerAngles();
    e.x = v;
    t.SetLocalEulerAngles(e);
}
void TransformExtensions::SetLocalEulerAnglesY(Transform& t, float v) {
    Vector3 e = t.localEulerAngles();
    e.y = v;
    t.SetLocalEulerAngles(e);
}
void TransformExtensions::SetLocalEulerAnglesZ(Transform& t, float v) {
    Vector3 e = t.localEulerAngles();
    e.z = v;
    t.SetLocalEulerAngles(e);
}
void TransformExtensions::SetLocalScaleX(Transform& t, float v) {
    Vector3 s = t.localScale();
    s.x = v;
    t.SetLocalScale(s);
}
void TransformExtensions::SetLocalScaleY(Transform& t, float v) {
    Vector3 s = t.localScale();
    s.y = v;
    t.SetLocalScale(s);
}
void TransformExtensions::SetLocalScaleZ(Transform& t, float v) {
    Vector3 s = t.localScale();
    s.z = v;
    t.SetLocalScale(s);
}

// The order matters because quaternion products do not commute: the local rotation applies first,
// then the transform's.
Quaternion TransformExtensions::TransformRotation(const Transform& transform, Quaternion localRotation) {
    return transform.rotation() * localRotation;
}

// Undoes TransformRotation: the inverse on the left cancels the transform's rotation and leaves
// the local one.
Quaternion TransformExtensions::InverseTransformRotation(const Transform& transform, Quaternion worldRotation) {
    return Quaternion::Inverse(transform.rotation()) * worldRotation;
}

std::array<Vector3, 8> TransformExtensions::GetVertices(const Transform& transform) {
    // Half the scale is the distance from the centre to each face, so a scale of 2 puts corners at
    // -1 and 1. Scale inherited from a parent is not included.
    const Vector3 h = transform.localScale() * 0.5f;
    const Vector3 p = transform.position();
    const Quaternion q = transform.rotation();
    auto corner = [&](float i, float j, float k) { return p + q * Vector3(i * h.x, j * h.y, k * h.z); };
    // Callers can rely on the index: adding 1 goes from -X to +X, adding 2 from +Z to -Z, and
    // adding 4 from -Y to +Y, all along the box's own axes.
    return {corner(-1, -1, 1), corner(1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1),
            corner(-1, 1, 1),  corner(1, 1, 1),  corner(-1, 1, -1),  corner(1, 1, -1)};
}

}  // namespace Brindle::Extensions
