#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent, with the ordered children.
// Every game object has exactly one (its first component); it cannot be removed.
class Transform : public Component {
public:
    Transform() = default;

    // Local pose.
    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    // Scale in the world, ignoring skew from rotated parents.
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(Vector3 u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
    void SetRight(Vector3 r) { SetRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    // Hierarchy.
    Transform* parent() const { return _parent; }
    // Re-parents; keeps the world pose unless told otherwise. Refuses a parent inside its own subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    // Finds a descendant by a path of names ("a/b/c").
    Transform* Find(const std::string& path) const;

    // Set by every change to this transform or an ancestor; cleared by whoever reads it.
    bool hasChanged() const { return _hasChanged; }
    void SetHasChanged(bool v) { _hasChanged = v; }
    // Grows whenever the world pose may have changed.
    uint64_t worldVersion() const { return _worldVersion; }
    // Grows whenever any transform's pose changes: lets physics skip polling when nothing moved.
    static uint64_t anyChangeCount();

protected:
    // Called after the local pose of this transform changed (subclasses recompute layout).
    virtual void OnTransformChanged() {}
    void MarkChanged();

private:
    friend class GameObject;
    friend class Engine;
    void MarkWorldDirty();
    void RemoveChild(Transform* child);

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4x4 _world;
    mutable bool _worldDirty = true;
    bool _hasChanged = true;
    uint64_t _worldVersion = 1;
};

}  // namespace engine

#include "engine/core/game_object.h"
