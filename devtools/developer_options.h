#pragma once

#include <string>
#include <vector>

#include "actors/player/mounts/mount_type.h"
#include "economy/resources/resource_type.h"
#include "engine/core/event.h"
#include "engine/devtools/dev_toolkit.h"
#include "progression/upgrades/upgrade_type.h"

// The developer's options for the running game: resources, the carried bag, the mount, the shotgun's
// pellet delays, four upgrades one level at a time, time scale, graphics tier, render scale, and wiping
// every saved preference. The overlay shows it as a page (fields and buttons by group); each button
// calls into the game's own services. It keeps nothing of its own beyond the field values.
class DeveloperOptions {
public:
    // Every number a developer types is held to these ends, and the page shows them.
    struct Bound {
        const char* property;
        float min;
        float max;
    };
    static constexpr int kMaxTimeScale = 20;
    static constexpr float kMinRenderScale = 0.1f;
    static constexpr float kMaxRenderScale = 1.0f;
    static constexpr int kMaxResourceAmountToAdd = 1000000;
    static constexpr float kMaxShotgunBulletDelay = 2.0f;
    static const std::vector<Bound>& Bounds();

    static constexpr const char* kPageTitle = "Developer options";
    static constexpr const char* kClearingLine = "Clearing every saved preference: the game starts again from the boot scene.";

    // "Utilities"
    int TimeScale = 1;
    // (no group)
    float RenderScale = 1.0f;
    // "Resource"
    ResourceType ResourceTypes = ResourceType::Money;
    int ResourceAmountToAdd = 10000;
    // "Mount"
    ::MountType MountType = ::MountType::None;
    // "ShotGun"
    float MinShotgunBulletDelay = 0.0f;
    float MaxShotgunBulletDelay = 0.08f;

    // The property-changed notification the panel may listen to (the options never raise it).
    engine::Event<std::string> PropertyChanged;

    // The one instance; null before the developer tools were installed.
    static DeveloperOptions* Current();
    // Makes the one instance with the defaults (kept for the process); the instance.
    static DeveloperOptions& Install();
    // Forgets the instance (tests).
    static void Uninstall();

    // "Utilities"
    // Deletes every saved preference and starts the game again from the boot scene, without letting
    // anything of the old run write its records back.
    void ClearPreferences();
    void IncreaseTimeScale();
    void EmptyButton() {}
    void EmptyButton2() {}
    // (no group)
    void ChangeQuality();
    void ChangeRenderScale();
    // "Resource"
    void AddResource();
    void AddResourceToAll();
    void ClearPlayerResourceBag();
    // "Mount"
    void ChangeMount();
    // "ShotGun"
    void ChangeShotgunBulletDelay();
    // "Upgrades"
    void UpgradeStretchPower();
    void UpgradeGunPower();
    void UpgradePickaxePower();
    void UpgradeBackpackCapacity();
    // "Planet map": shows or hides the map button (kept in the game record).
    void SetPlanetMapActivated(bool activated);
    static constexpr const char* kPlanetMapWaits = "The planet map switch waits for the game record.";

    // One pass of the options page.
    void DrawPage(engine::DevToolkit& kit);

    // Holds every field to its bounds (what the buttons use).
    void ClampFields();

private:
    void ApplyUpgrade(UpgradeType type, UpgradeTargetId target);
};
