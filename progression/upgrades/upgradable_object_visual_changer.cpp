/*
 * Keeps an object's look in step with its upgrade level. The base class finds the
 * UpgradableObject, subscribes to its event while enabled and asks for a first restyle in Start;
 * the colour variant reads the level afresh each time and paints the matching table entry.
 */
#include "progression/upgrades/upgradable_object_visual_changer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(UpgradableObjectVisualChangerColor);

void UpgradableObjectVisualChanger::Awake() { upgradableObject = GetComponent<UpgradableObject>(); }

void UpgradableObjectVisualChanger::OnEnable() {
    // Relies on Awake having filled the reference; while it is empty, nothing is subscribed and
    // Start logs the error.
    if (upgradableObject) upgradableObject->UpgradeApplied.Add(this, &UpgradableObjectVisualChanger::OnUpgradeApplied);
}

void UpgradableObjectVisualChanger::OnDisable() {
    if (upgradableObject)
        upgradableObject->UpgradeApplied.Remove(this, &UpgradableObjectVisualChanger::OnUpgradeApplied);
}

void UpgradableObjectVisualChanger::Start() {
    if (!upgradableObject) {
        engine::Log::Error("Upgrade visuals => {} has no UpgradableObject beside it", gameObject()->name());
        return;
    }
    ChangeVisualsByUpgradeLevel();
}

// The kind is ignored: any forwarded upgrade repaints from the level of this component's own
// upgradeType, so an unrelated kind merely repeats the same colours.
void UpgradableObjectVisualChangerColor::OnUpgradeApplied(UpgradeType) { ChangeVisualsByUpgradeLevel(); }

void UpgradableObjectVisualChangerColor::ChangeVisualsByUpgradeLevel() {
    if (!upgradableObject || !meshRenderer) return;
    if (!levelUpgradeColorsData) {
        engine::Log::Error("Upgrade visuals => {} has no colour table", gameObject()->name());
        return;
    }
    const int level = upgradableObject->GetUpgradeLevel(upgradeType);
    if (const LevelUpgradeColors* colors = levelUpgradeColorsData->ColorsOfLevel(level, gameObject()->name()))
        ApplyLevelColors(meshRenderer->materials(), *colors, gameObject()->name());
}
