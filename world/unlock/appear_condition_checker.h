#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"

class GrowableObject;
class UnlockArea;

// Decides when an appearable object may pop into view.
class AppearConditionChecker : public engine::Component {
public:
    engine::Event<> AppearConditionFulfilled;

    virtual void CheckForAppear() = 0;
    virtual void InvokeAppearConditionFulfilled() { AppearConditionFulfilled.Raise(); }
};

// A road piece shows once all its pads are open and all its growables have grown. It checks only
// when one of them reports, so a reload meets the condition again through their load-time events.
class RoadAppearConditionChecker : public AppearConditionChecker {
public:
    std::vector<engine::Ref<UnlockArea>> unlockAreas;
    std::vector<engine::Ref<GrowableObject>> growableObjects;

    static void Describe(engine::Settings<RoadAppearConditionChecker>& s) {
        s.Field("unlockAreas", &RoadAppearConditionChecker::unlockAreas);
        s.Field("growableObjects", &RoadAppearConditionChecker::growableObjects);
    }

    void CheckForAppear() override;

    void OnEnable() override;
    void OnDisable() override;
};

// Hidden (scale 0) from its wake until its checker is satisfied.
class AppearableObject : public engine::Component {
public:
    static void Describe(engine::Settings<AppearableObject>&) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Appear();

    engine::Ref<AppearConditionChecker> _checker;
};
