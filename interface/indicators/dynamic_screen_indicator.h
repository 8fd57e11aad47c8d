#pragma once

#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

// Where a screen-edge pointer may sit and how it behaves while its owner is in view. A data asset.
struct DynamicScreenIndicatorSettings {
    float borderX = 150.0f;
    float borderY = 150.0f;
    bool hideWhenIndicatorOwnerOnScreen = true;
    float offsetWhenIndicatorOwnerOnScreen = 300.0f;

    static void Describe(engine::Settings<DynamicScreenIndicatorSettings>& s) {
        using S = DynamicScreenIndicatorSettings;
        s.Field("borderX", &S::borderX);
        s.Field("borderY", &S::borderY);
        s.Field("hideWhenIndicatorOwnerOnScreen", &S::hideWhenIndicatorOwnerOnScreen);
        s.Field("offsetWhenIndicatorOwnerOnScreen", &S::offsetWhenIndicatorOwnerOnScreen);
    }
};

// A pointer on a screen-space canvas (positions in screen pixels) that points from the screen's edge at
// an object out of view, turned the way the object lies from the user, and hovers above it while it is
// in view.
class DynamicScreenIndicator : public engine::Component {
public:
    static void Describe(engine::Settings<DynamicScreenIndicator>&) {}

    void InitializeDynamicScreenIndicator(engine::GameObject* owner, engine::GameObject* user, engine::Camera* cam,
                                          const DynamicScreenIndicatorSettings& settings);

    // The pure geometry, for a screen of `width` x `height` pixels.
    // Off screen on the inset border too.
    static bool IsIndicatorOwnerOffScreen(engine::Vector3 p, const DynamicScreenIndicatorSettings& s, float width,
                                          float height);
    // Where the ray from the screen's centre towards `p` leaves the inset rectangle (depth 0).
    static engine::Vector3 CalculatePointerPos(engine::Vector3 p, const DynamicScreenIndicatorSettings& s, float width,
                                               float height);
    // The pointer's z turn, in degrees, for an owner off screen: the ground-plane heading from user to owner.
    static float PointerAngleTowards(engine::Vector3 ownerPosition, engine::Vector3 userPosition);

    // Places and turns the pointer for the owner's screen point `p` (z is the depth in front of the camera).
    void Indicate(engine::Vector3 p);

    engine::GameObject* IndicatorOwner() const { return _indicatorOwner.get(); }
    // Hidden pointers are scaled to nothing, so they keep watching their owner.
    bool IsShown() const;
    // The last place and turn given, in screen pixels and degrees.
    engine::Vector3 PointerPosition() const { return _pointerPosition; }
    float PointerAngle() const { return _pointerAngle; }

    void Awake() override;
    void Update() override;

private:
    void Place(engine::Vector3 position, float angle);

    engine::Ref<engine::GameObject> _indicatorOwner;
    engine::Ref<engine::GameObject> _indicatorUser;
    engine::Ref<engine::Camera> _camera;
    DynamicScreenIndicatorSettings _settings;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Vector3 _pointerPosition;
    float _pointerAngle = 0.0f;
};

// Makes and removes the pointers, at most one per owner.
class DynamicScreenIndicatorsController : public engine::Component {
public:
    engine::AssetRef<DynamicScreenIndicatorSettings> settings;
    engine::Ref<DynamicScreenIndicator> indicatorPrefab;

    static void Describe(engine::Settings<DynamicScreenIndicatorsController>& s) {
        s.Field("settings", &DynamicScreenIndicatorsController::settings);
        s.Field("indicatorPrefab", &DynamicScreenIndicatorsController::indicatorPrefab);
    }

    struct IndicatorOwnerDynamicScreenIndicatorEntry {
        engine::Ref<engine::GameObject> indicatorOwner;
        engine::Ref<::DynamicScreenIndicator> dynamicScreenIndicator;
    };

    // Null when the owner already has one or nothing could be made.
    DynamicScreenIndicator* CreateIndicator(engine::GameObject* indicatorOwner, engine::GameObject* indicatorUser,
                                            engine::Camera* cam, engine::Transform* indicatorParentUITransform);
    void RemoveIndicator(engine::GameObject* indicatorOwner);
    void RemoveAllIndicators();
    bool IsIndicatorAlreadyCreated(engine::GameObject* indicatorOwner) const;
    int IndicatorCount() const { return static_cast<int>(_indicatorOwnerIndicatorEntries.size()); }

private:
    std::vector<IndicatorOwnerDynamicScreenIndicatorEntry> _indicatorOwnerIndicatorEntries;
};
