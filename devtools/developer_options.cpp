/*
 * The page draws the option fields, and its buttons push their values into the running game.
 * DrawPage handles one pass: the toolkit edits a field in place and says so, the fields are
 * clamped at once, and a pressed button calls its action method. Fields come before the buttons
 * that use them, so a value typed and a button pressed in the same pass work together. The actions
 * clamp again because the fields are public and can be set without the page. They reach the game
 * through singletons, which may be absent, or through the event bus, and all state sits in one
 * instance held by Slot.
 */
#include "devtools/developer_options.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "actors/weapons/laser_shotgun_weapon.h"
#include "devtools/game_restart.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_quality.h"
#include "framework/events/game_events.h"
#include "interface/panels/planet_map/planet_selection_button.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "progression/upgrades/upgrade.h"
#include "world/rendering/performance_manager.h"
#include "world/records/game_save_data_controller.h"

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// globals are initialised. The reference lets Install fill the slot and Uninstall empty it.
std::unique_ptr<DeveloperOptions>& Slot() {
    static std::unique_ptr<DeveloperOptions> current;
    return current;
}

// Names come in the order of the entries table. IndexOf and AtIndex count through the same table,
// so a position in this list means the same value in all three.
template <class E>
std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& [value, name] : engine::EnumNames<E>::entries) out.emplace_back(name);
    return out;
}

// Gives the position in the table, not the enum's numeric value, so enums with gaps work too. A
// value missing from the table gives -1.
template <class E>
int IndexOf(E value) {
    int i = 0;
    for (const auto& [v, name] : engine::EnumNames<E>::entries) {
        if (v == value) return i;
        ++i;
    }
    return -1;
}

// An index outside the table, including the -1 from IndexOf, yields the fallback. DrawPage passes
// the current value there, so a bad index leaves the option as it was.
template <class E>
E AtIndex(int index, E fallback) {
    const auto& entries = engine::EnumNames<E>::entries;
    if (index < 0 || index >= static_cast<int>(entries.size())) return fallback;
    return entries[static_cast<size_t>(index)].first;
}

// "TimeScale (0..20)": the field's name with the ends it is held to.
std::string Bounded(const char* property) {
    // The string_view makes this a comparison of text; two const char pointers would be compared
    // by address. A name without an entry comes back unchanged.
    for (const DeveloperOptions::Bound& b : DeveloperOptions::Bounds())
        if (std::string_view(b.property) == property) return fmt::format("{} ({}..{})", property, b.min, b.max);
    return property;
}

}  // namespace

const std::vector<DeveloperOptions::Bound>& DeveloperOptions::Bounds() {
    // The names must match the strings DrawPage passes to Bounded, or the label loses its range.
    // This table only feeds labels: ClampFields reads the constants directly, so a new bounded
    // field needs an entry here and a line there.
    static const std::vector<Bound> bounds = {
        {"TimeScale", 0, kMaxTimeScale},
        {"RenderScale", kMinRenderScale, kMaxRenderScale},
        {"ResourceAmountToAdd", 0, kMaxResourceAmountToAdd},
        {"MinShotgunBulletDelay", 0, kMaxShotgunBulletDelay},
        {"MaxShotgunBulletDelay", 0, kMaxShotgunBulletDelay},
    };
    return bounds;
}

DeveloperOptions* DeveloperOptions::Current() { return Slot().get(); }

// Calling it again returns the existing instance with its edited values, not fresh defaults.
DeveloperOptions& DeveloperOptions::Install() {
    if (!Slot()) Slot() = std::make_unique<DeveloperOptions>();
    return *Slot();
}

// Pointers and references from Current or Install dangle after this.
void DeveloperOptions::Uninstall() { Slot().reset(); }

// Each field is held on its own, so the two shotgun delays may still be in the wrong order
// afterwards. The floats avoid std::clamp because it would let a NaN through: here the >= test is
// false for NaN, and the field falls to its lower end.
void DeveloperOptions::ClampFields() {
    TimeScale = std::clamp(TimeScale, 0, kMaxTimeScale);
    // Also catches a value that is not a number.
    RenderScale = RenderScale >= kMinRenderScale ? std::min(RenderScale, kMaxRenderScale) : kMinRenderScale;
    ResourceAmountToAdd = std::clamp(ResourceAmountToAdd, 0, kMaxResourceAmountToAdd);
    MinShotgunBulletDelay =
        MinShotgunBulletDelay >= 0.0f ? std::min(MinShotgunBulletDelay, kMaxShotgunBulletDelay) : 0.0f;
    MaxShotgunBulletDelay =
        MaxShotgunBulletDelay >= 0.0f ? std::min(MaxShotgunBulletDelay, kMaxShotgunBulletDelay) : 0.0f;
}

void DeveloperOptions::ClearPreferences() {
    engine::Log::Info("{}", kClearingLine);
    GameRestart::WipeAndRestart();
}

// Sets the scale to the field's value and does not add to it: 3 runs the game at three times its
// speed, 0 stops it, and pressing again changes nothing.
void DeveloperOptions::IncreaseTimeScale() {
    ClampFields();
    engine::Time::SetTimeScale(static_cast<float>(TimeScale));
}

void DeveloperOptions::ChangeQuality() {
    if (PerformanceManager* performance = PerformanceManager::Instance())
        performance->ChooseQuality();
    else
        engine::Log::Warning("No performance manager runs: the quality stays as it is.");
}

// A running manager gets the change; without one the value goes straight to the render settings,
// so the button works in either case.
void DeveloperOptions::ChangeRenderScale() {
    ClampFields();
    if (PerformanceManager* performance = PerformanceManager::Instance())
        performance->ChangeRenderScale(RenderScale);
    else
        engine::RenderQuality::SetRenderScale(RenderScale);
}

void DeveloperOptions::AddResource() {
    ClampFields();
    if (ResourceController* store = ResourceController::Instance())
        store->IncreaseResourceAmount(ResourceTypes, ResourceAmountToAdd);
}

// Walks the enum's name table, so a type added there is covered without a change here. Each listed
// type gets the full amount; it is not shared out.
void DeveloperOptions::AddResourceToAll() {
    ClampFields();
    ResourceController* store = ResourceController::Instance();
    if (!store) return;
    for (const auto& [type, name] : engine::EnumNames<ResourceType>::entries)
        store->IncreaseResourceAmount(type, ResourceAmountToAdd);
}

void DeveloperOptions::ClearPlayerResourceBag() { Brindle::EventManager::Get<ClearPlayerResourceBagDebug>().Execute(); }

void DeveloperOptions::ChangeMount() { Brindle::EventManager::Get<MountSelected>().Execute(MountType); }

// Clamping comes before ordering: -1 and 7 become 0 and 2, while 0.3 and 0.1 become 0.1 and 0.3.
// The ordered pair is written back so that the page shows what was sent. Both ends are computed
// before either field is assigned, since the second calculation still needs the old values.
void DeveloperOptions::ChangeShotgunBulletDelay() {
    ClampFields();
    // An inverted pair would give the random delay an empty range.
    const float low = std::min(MinShotgunBulletDelay, MaxShotgunBulletDelay);
    const float high = std::max(MinShotgunBulletDelay, MaxShotgunBulletDelay);
    MinShotgunBulletDelay = low;
    MaxShotgunBulletDelay = high;
    Brindle::EventManager::Get<WeaponPropertyChangeDebug>().Execute(
        std::make_shared<BulletDelayShotgunProperties>(engine::Vector2{low, high}));
}

void DeveloperOptions::UpgradeStretchPower() {
    ApplyUpgrade(UpgradeType::PlayerMovementRangeOutsideDome, UpgradeTargetId::Player);
}

void DeveloperOptions::UpgradeGunPower() { ApplyUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::LaserGun); }

void DeveloperOptions::UpgradePickaxePower() { ApplyUpgrade(UpgradeType::WeaponDamage, UpgradeTargetId::Pickaxe); }

void DeveloperOptions::UpgradeBackpackCapacity() {
    ApplyUpgrade(UpgradeType::PlayerResourceBagCapacity, UpgradeTargetId::Player);
}

// Raises one upgrade and then announces it, so listeners run after Apply has finished. It returns
// quietly, with no event, when there is no manager, when the upgrade is not listed or when it is
// at its maximum. A maxLevel of 0 or less means no maximum: level 5 with maxLevel 0 still goes up.
void DeveloperOptions::ApplyUpgrade(UpgradeType type, UpgradeTargetId target) {
    GameUpgradesManager* upgrades = GameUpgradesManager::Instance();
    if (!upgrades) return;
    std::shared_ptr<Upgrade> upgrade = upgrades->GetUpgradeByUpgradeType(type, target);
    if (!upgrade) return;
    if (upgrade->maxLevel > 0 && upgrade->GetCurrentLevel() >= upgrade->maxLevel) return;
    upgrade->Apply();
    Brindle::EventManager::Get<UpgradeApplied>().Execute(target, upgrade);
}

void DeveloperOptions::DrawPage(engine::DevToolkit& kit) {
    if (kit.Slider(Bounded("RenderScale"), RenderScale, kMinRenderScale, kMaxRenderScale)) ClampFields();
    if (kit.Button("ChangeQuality")) ChangeQuality();
    if (kit.Button("ChangeRenderScale")) ChangeRenderScale();

    kit.Heading("Utilities");
    if (kit.IntField(Bounded("TimeScale"), TimeScale)) ClampFields();
    if (kit.Button("ClearPreferences")) ClearPreferences();
    if (kit.Button("IncreaseTimeScale")) IncreaseTimeScale();
    if (kit.Button("EmptyButton")) EmptyButton();
    if (kit.Button("EmptyButton2")) EmptyButton2();

    kit.Heading("Resource");
    // The toolkit edits a plain index, so the enum is turned into a position and back. The field
    // is written only when the choice reports a change.
    int resource = IndexOf(ResourceTypes);
    if (kit.Choice("ResourceTypes", resource, Names<ResourceType>())) ResourceTypes = AtIndex(resource, ResourceTypes);
    if (kit.IntField(Bounded("ResourceAmountToAdd"), ResourceAmountToAdd)) ClampFields();
    if (kit.Button("AddResource")) AddResource();
    if (kit.Button("AddResourceToAll")) AddResourceToAll();
    if (kit.Button("ClearPlayerResourceBag")) ClearPlayerResourceBag();

    kit.Heading("Mount");
    int mount = IndexOf(MountType);
    // Inside the class the member MountType hides the enum of the same name, hence the leading
    // colons.
    if (kit.Choice("MountType", mount, Names<::MountType>())) MountType = AtIndex(mount, MountType);
    if (kit.Button("ChangeMount")) ChangeMount();

    kit.Heading("ShotGun");
    if (kit.FloatField(Bounded("MinShotgunBulletDelay"), MinShotgunBulletDelay)) ClampFields();
    if (kit.FloatField(Bounded("MaxShotgunBulletDelay"), MaxShotgunBulletDelay)) ClampFields();
    if (kit.Button("ChangeShotgunBulletDelay")) ChangeShotgunBulletDelay();

    kit.Heading("Upgrades");
    if (kit.Button("UpgradeStretchPower")) UpgradeStretchPower();
    if (kit.Button("UpgradeGunPower")) UpgradeGunPower();
    if (kit.Button("UpgradePickaxePower")) UpgradePickaxePower();
    if (kit.Button("UpgradeBackpackCapacity")) UpgradeBackpackCapacity();

    // The map button shows only once switched on here; the switch lives in the game record.
    kit.Heading("Planet map");
    // This return leaves the whole page, so a group added below it would vanish whenever the game
    // record is absent.
    if (!GameSaveDataController::Instance()) {
        kit.Label(kPlanetMapWaits);
        return;
    }
    // Read afresh on each pass, so the toggle shows the game record even when something else
    // changed it.
    bool activated = PlanetSelectionButton::IsPlanetMapActivated();
    if (kit.Toggle("PlanetMapActivated", activated)) SetPlanetMapActivated(activated);
}

void DeveloperOptions::SetPlanetMapActivated(bool activated) { PlanetSelectionButton::SetPlanetMapActivated(activated); }
