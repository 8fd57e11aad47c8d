/*
 * Moves pointers over the screen so that they lead to objects in the world, and keeps the list of
 * which object has which pointer. The controller copies a prefab for an owner, hands it the owner,
 * user, camera and settings, and records the pair. From then on the pointer works alone: each
 * Update projects the owner to a screen point, tests it against the inset rectangle, and then
 * hides the pointer or passes the point to Indicate. Until it has been given an owner and a
 * camera, Update does nothing.
 */
#include "interface/indicators/dynamic_screen_indicator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/type_info.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_RECORD(DynamicScreenIndicatorSettings, "DynamicScreenIndicatorSettings");
ENGINE_REGISTER_COMPONENT(DynamicScreenIndicator);
ENGINE_REGISTER_COMPONENT(DynamicScreenIndicatorsController);

namespace {
// In degrees about z: the pointer is turned over while it hovers above an owner in view.
constexpr float kOnScreenAngle = 180.0f;
}  // namespace

// ---- DynamicScreenIndicator ----

void DynamicScreenIndicator::Awake() { _rectTransform = dynamic_cast<engine::RectTransform*>(transform()); }

// Can be called again on a live pointer to change any of the four. The settings are copied, so
// later edits to the source don't reach this pointer.
void DynamicScreenIndicator::InitializeDynamicScreenIndicator(engine::GameObject* owner, engine::GameObject* user,
                                                              engine::Camera* cam,
                                                              const DynamicScreenIndicatorSettings& settings) {
    _indicatorOwner = owner;
    _indicatorUser = user;
    _camera = cam;
    _settings = settings;
}

// With a width of 1080 and a border of 150, x counts as in view from just above 150 to just below
// 930.
bool DynamicScreenIndicator::IsIndicatorOwnerOffScreen(engine::Vector3 p, const DynamicScreenIndicatorSettings& s,
                                                       float width, float height) {
    return p.x <= s.borderX || p.x >= width - s.borderX || p.y <= s.borderY || p.y >= height - s.borderY;
}

// Scales the offset from the centre until it meets the inset rectangle. For (1320, 1350) on 1080 x
// 1920 with borders of 150, the offset is (780, 390) and the half sizes are 390 and 810. The side
// is reached at 390/780 = 0.5 and the top at about 2.08, so the side wins and the result is (930,
// 1155). A point inside the rectangle is pushed outwards in the same way.
engine::Vector3 DynamicScreenIndicator::CalculatePointerPos(engine::Vector3 p, const DynamicScreenIndicatorSettings& s,
                                                            float width, float height) {
    const float cx = width / 2.0f;
    const float cy = height / 2.0f;
    const float dx = p.x - cx;
    const float dy = p.y - cy;
    const float halfW = cx - s.borderX;
    const float halfH = cy - s.borderY;
    // The centre gives no direction. Both ratios below would be infinite and the else branch would
    // divide 0 by 0.
    if (dx == 0.0f && dy == 0.0f) return {cx, cy, 0.0f};
    // A zero component divides to infinity, which never wins the comparison.
    const float toSide = dx != 0.0f ? halfW / std::fabs(dx) : INFINITY;
    const float toTopOrBottom = dy != 0.0f ? halfH / std::fabs(dy) : INFINITY;
    float ox = 0.0f;
    float oy = 0.0f;
    // The smaller ratio marks the edge the ray meets first. The chosen branch then divides by a
    // component that can't be zero, as a zero one has an infinite ratio.
    if (toSide < toTopOrBottom) {
        ox = std::copysign(halfW, dx);
        oy = ox * dy / dx;
    } else {
        oy = std::copysign(halfH, dy);
        ox = oy * dx / dy;
    }
    return {cx + ox, cy + oy, 0.0f};
}

float DynamicScreenIndicator::PointerAngleTowards(engine::Vector3 ownerPosition, engine::Vector3 userPosition) {
    engine::Vector3 v = ownerPosition - userPosition;
    // Height is dropped, so an owner far above or below the user gives the same heading as one on
    // the level.
    v.y = 0.0f;
    // A user standing on its owner has no heading: the zero vector, at angle 0.
    v.Normalize();
    float angle = std::atan2(v.z, v.x) * engine::Mathf::Rad2Deg;
    // Brings atan2's range to 0 to 360 before the quarter turn comes off, so results run from -90
    // to below 270. An owner along -z gives -90, then 270, then 180.
    if (angle < 0.0f) angle += 360.0f;
    return angle - 90.0f;
}

bool DynamicScreenIndicator::IsShown() const { return transform()->localScale().x != 0.0f; }

// The stored copies serve the accessors, and the angle is also what Indicate falls back on when it
// can't work out a new one.
void DynamicScreenIndicator::Place(engine::Vector3 position, float angle) {
    _pointerPosition = position;
    _pointerAngle = angle;
    transform()->SetPosition(position);
    transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void DynamicScreenIndicator::Indicate(engine::Vector3 p) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Behind the camera the projection comes out mirrored.
    if (p.z < 0.0f) {
        p.x = -p.x;
        p.y = -p.y;
    }
    if (IsIndicatorOwnerOffScreen(p, _settings, width, height)) {
        engine::GameObject* owner = _indicatorOwner.get();
        engine::GameObject* user = _indicatorUser.get();
        // If the owner or user is gone there is no heading to compute; the pointer keeps its last
        // turn and still moves.
        const float angle = owner && user ? PointerAngleTowards(owner->transform()->position(), user->transform()->position())
                                          : _pointerAngle;
        Place(CalculatePointerPos(p, _settings, width, height), angle);
    } else {
        Place({p.x, p.y + _settings.offsetWhenIndicatorOwnerOnScreen, 0.0f}, kOnScreenAngle);
    }
}

void DynamicScreenIndicator::Update() {
    engine::GameObject* owner = _indicatorOwner.get();
    engine::Camera* cam = _camera.get();
    // The pointer is left where it was last placed when its owner or camera no longer exists.
    if (!owner || !_rectTransform || !cam) return;
    const engine::Vector3 p = cam->WorldToScreenPoint(owner->transform()->position());
    if (!_settings.hideWhenIndicatorOwnerOnScreen) {
        Indicate(p);
        return;
    }
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (!IsIndicatorOwnerOffScreen(p, _settings, width, height)) {
        // Hiding by scale keeps this component running, so it can show the pointer again.
        transform()->SetLocalScale(engine::Vector3::zero());
        return;
    }
    // Undoes an earlier hiding. The scale becomes one whatever the prefab had.
    transform()->SetLocalScale(engine::Vector3::one());
    Indicate(p);
}

// ---- DynamicScreenIndicatorsController ----

bool DynamicScreenIndicatorsController::IsIndicatorAlreadyCreated(engine::GameObject* indicatorOwner) const {
    // A null owner is turned away first, since it would match an entry whose owner has since been
    // destroyed.
    if (!indicatorOwner) return false;
    for (const auto& e : _indicatorOwnerIndicatorEntries)
        if (e.indicatorOwner.get() == indicatorOwner) return true;
    return false;
}

DynamicScreenIndicator* DynamicScreenIndicatorsController::CreateIndicator(engine::GameObject* indicatorOwner,
                                                                           engine::GameObject* indicatorUser,
                                                                           engine::Camera* cam,
                                                                           engine::Transform* indicatorParentUITransform) {
    // Checked before anything is instantiated, so a refused call leaves no stray copy behind.
    if (!indicatorOwner || IsIndicatorAlreadyCreated(indicatorOwner)) return nullptr;
    const DynamicScreenIndicator* tpl = indicatorPrefab.get();
    if (!tpl) return nullptr;
    engine::GameObject* go = engine::Instantiate(tpl->gameObject(), engine::Vector3::zero(),
                                                 engine::Quaternion::identity(), indicatorParentUITransform);
    // The prefab may be an inactive template, and its copy has to be active for Update to run.
    go->SetActive(true);
    DynamicScreenIndicator* pointer = go->GetComponent<DynamicScreenIndicator>();
    if (!pointer) {
        engine::Destroy(go);
        return nullptr;
    }
    const DynamicScreenIndicatorSettings* s = settings.get();
    // Without a settings asset the struct's defaults apply: borders of 150, hidden in view, and a
    // hover offset of 300.
    pointer->InitializeDynamicScreenIndicator(indicatorOwner, indicatorUser, cam,
                                              s ? *s : DynamicScreenIndicatorSettings{});
    _indicatorOwnerIndicatorEntries.push_back({indicatorOwner, pointer});
    return pointer;
}

void DynamicScreenIndicatorsController::RemoveIndicator(engine::GameObject* indicatorOwner) {
    for (auto it = _indicatorOwnerIndicatorEntries.begin(); it != _indicatorOwnerIndicatorEntries.end(); ++it) {
        if (indicatorOwner && it->indicatorOwner.get() == indicatorOwner) {
            // The pointer may already be gone, in which case just the entry is removed.
            if (DynamicScreenIndicator* p = it->dynamicScreenIndicator.get()) engine::Destroy(p->gameObject());
            _indicatorOwnerIndicatorEntries.erase(it);
            return;
        }
    }
}

void DynamicScreenIndicatorsController::RemoveAllIndicators() {
    for (auto& e : _indicatorOwnerIndicatorEntries)
        if (DynamicScreenIndicator* p = e.dynamicScreenIndicator.get()) engine::Destroy(p->gameObject());
    _indicatorOwnerIndicatorEntries.clear();
}
