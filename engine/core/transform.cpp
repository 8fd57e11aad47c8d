/*
 * Keeps each object's pose relative to its parent and derives the world pose from the chain of
 * parents. Pose setters store local values, converting world values through the parent first, then
 * call MarkChanged, which bumps the counters and marks the cached world matrices of the subtree as
 * stale. localToWorldMatrix rebuilds a stale matrix on the next read, parents first, while
 * rotation and scale are recomputed from the chain on every call. SetParent also keeps the
 * engine's root list, the scene and the active state in step with the hierarchy.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Shared by all transforms. One pose change adds one, however many descendants it affects.
uint64_t g_anyChange = 0;
}  // namespace

uint64_t Transform::anyChangeCount() { return g_anyChange; }

// Runs down from a changed ancestor. Reading a child's matrix cleans its ancestors first, so
// nothing below a dirty node is clean and the walk can stop there.
void Transform::MarkWorldDirty() {
    _hasChanged = true;
    ++_worldVersion;
    if (_worldDirty) return;  // its subtree is already dirty
    _worldDirty = true;
    for (Transform* child : _children) child->MarkWorldDirty();
}

void Transform::MarkChanged() {
    // A clean node can have dirty children only transiently; force the walk from here.
    ++g_anyChange;
    _hasChanged = true;
    ++_worldVersion;
    _worldDirty = true;
    for (Transform* child : _children) child->MarkWorldDirty();
    // Comes last, so an override sees the new state. Only this node gets the call, not its
    // children, and an override that sets this transform's pose again re-enters here.
    OnTransformChanged();
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.normalized();
    MarkChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkChanged();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    _localPosition = p;
    _localRotation = q.normalized();
    MarkChanged();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (_worldDirty) {
        const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        // Parent on the left: a point goes through the local pose first, then the parent's. The
        // recursive call refreshes stale ancestors on the way.
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

Vector3 Transform::position() const { return _parent ? localToWorldMatrix().GetPosition() : _localPosition; }

Quaternion Transform::rotation() const {
    Quaternion q = _localRotation;
    for (const Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
    return q;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s = Vector3::Scale(p->_localScale, s);
    return s;
}

void Transform::SetPosition(Vector3 p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    MarkChanged();
}

void Transform::SetRotation(Quaternion q) {
    // World is parent * local, so local is the inverse of the parent's rotation times the wanted
    // one.
    _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * q : q).normalized();
    MarkChanged();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * q : q).normalized();
    MarkChanged();
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undo translation, rotation and scale in turn; exact for unskewed hierarchies.
    Vector3 local = _parent ? _parent->InverseTransformPoint(p) : p;
    // With no parent, position (1, 0, 0), no rotation and scale 2, a point at (5, 0, 0) becomes
    // (4, 0, 0), then (2, 0, 0).
    local = Quaternion::Inverse(_localRotation) * (local - _localPosition);
    // An axis scaled to zero can't be undone; it yields 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(local.x, _localScale.x), div(local.y, _localScale.y), div(local.z, _localScale.z)};
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 local = _parent ? _parent->InverseTransformVector(v) : v;
    local = Quaternion::Inverse(_localRotation) * local;
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(local.x, _localScale.x), div(local.y, _localScale.y), div(local.z, _localScale.z)};
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(position() + translation);
    } else {
        // Turned by the world rotation but not scaled, so the distance is in world units.
        SetPosition(position() + TransformDirection(translation));
    }
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * q);
    } else {
        const Quaternion world = rotation();
        // The bracket expresses the world turn q in this object's own axes; the whole product
        // comes to q * world.
        SetRotation(world * (Quaternion::Inverse(world) * q * world));
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the pivot: at (1, 0, 0), a half turn about y through the origin gives
    // (-1, 0, 0).
    const Vector3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 dir = worldPosition - position();
    if (dir.sqrMagnitude() < kVectorEqualitySqr) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// Counts a transform as a child of itself, which is how SetParent also refuses an object as its
// own parent. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot make '{}' a child of its own descendant '{}'.", name(), newParent->name());
        return;
    }
    if (newParent && newParent->IsDestroyed()) return;
    Engine& e = Engine::Current();
    GameObject* go = gameObject();
    const bool wasActive = go->activeInHierarchy();
    // World values are taken before any link changes, since these reads walk the old parents.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    if (_parent) {
        _parent->RemoveChild(this);
    } else {
        e.RemoveRoot(go);
    }
    _parent = newParent;
    if (newParent) {
        newParent->_children.push_back(this);
        go->SetSceneRecursive(newParent->gameObject()->scene());
    } else {
        e.AddRoot(go, go->scene());
    }
    if (worldPositionStays) {
        _localPosition = _parent ? _parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * worldRot : worldRot).normalized();
        const Vector3 ps = _parent ? _parent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Needed even when the local pose is kept, because a new parent changes the world pose.
    MarkChanged();

    // Worked out from the new parent. The engine is told only when the state flips, after links
    // and pose are in place.
    const bool nowActive = go->activeSelf() && (!_parent || _parent->gameObject()->activeInHierarchy());
    if (wasActive && !nowActive) {
        e.OnBecameInactive(go);
    } else if (!wasActive && nowActive) {
        e.OnBecameActive(go);
    }
}

void Transform::RemoveChild(Transform* child) { std::erase(_children, child); }

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (_parent) {
        list = &_parent->_children;
    } else if (Scene* s = gameObject()->scene()) {
        for (GameObject* go : s->GetRootGameObjects()) roots.push_back(go->transform());
        list = &roots;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        Scene* s = gameObject()->scene();
        if (!s) return;
        auto& roots = s->_roots;
        std::erase(roots, gameObject());
        // Clamped after the removal, so the count excludes this object. In [A, B, C], moving A to
        // 2 leaves [B, C] and inserts at the end: [B, C, A].
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, gameObject());
        return;
    }
    auto& list = _parent->_children;
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    _parent->OnTransformChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Follows the path one level per name and takes the first child that matches, without trying later
// siblings of the same name if the rest fails. An empty part, as after a trailing slash, looks for
// a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (const Transform* c : at->_children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

}  // namespace engine
