/*
 * Replaces scene values with remote ones in a single pass when the first manager wakes. If the
 * configuration is not ready at that moment the pass ends, and nothing here tries again. Group "B"
 * also starts a routine that outlasts the pass, since it may have to wait for the upgrades
 * manager. The manager is not marked to survive scene loads, and its slot is freed when it is
 * destroyed.
 */
#include "services/remote_config/game_data_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "progression/upgrades/game_upgrades_manager.h"
#include "progression/upgrades/upgrade.h"
#include "services/remote_config/remote_number.h"
#include "services/vendor/vendor_registry.h"

ENGINE_REGISTER_COMPONENT(GameDataManager);

namespace {

engine::Ref<GameDataManager>& Live() {
    static engine::Ref<GameDataManager> instance;
    return instance;
}

}  // namespace

GameDataManager* GameDataManager::Instance() { return Live().get(); }

void GameDataManager::Awake() {
    if (GameDataManager* live = Live().get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    Live() = this;
    ApplyRemoteValues();
}

void GameDataManager::OnDestroy() {
    if (Live().get() == this) Live().reset();
}

void GameDataManager::ApplyRemoteValues() {
    const vendor::IAnalyticsVendor& remote = vendor::VendorRegistry::Analytics();
    if (!remote.IsRemoteConfigsReady()) return;

    if (const std::string text = remote.GetRemoteConfigsValueAsString("idleintergap", ""); !text.empty()) {
        const std::optional<float> parsed = ParseRemoteNumber(text);
        // A text that does not parse still overwrites the scene value: with "abc", a scene gap of
        // 7 becomes 0.
        if (!parsed) engine::Log::Warning("Remote value of idleintergap is not a number: \"{}\"; 0 is used", text);
        idleInterGap = parsed.value_or(0.0f);
        engine::Log::Info("Idle Inter Gap From Remote => {}", RemoteNumberText(idleInterGap));
    }
    if (const std::string text = remote.GetRemoteConfigsValueAsString("camsetting", ""); !text.empty()) {
        engine::Log::Info("Camera Setting From Remote => {}", text);
        camSettings = text;
    }
    // A missing key reads as "true", so a ready configuration turns regeneration on even where the
    // scene has it off. The match is exact: "False" leaves it on.
    if (const std::string text = remote.GetRemoteConfigsValueAsString("rwOfferRegen", "true"); text == "false") {
        engine::Log::Info("Can Rw Offers Regen From Remote => {}", text);
        canResourceRewardedOffersRegen = false;
    } else {
        canResourceRewardedOffersRegen = true;
    }
    if (const std::string text = remote.GetRemoteConfigsValueAsString("lvlGroup", ""); !text.empty()) {
        engine::Log::Info("Level Group From Remote => {}", text);
        levelGroup = text;
    }
    const std::string group = remote.GetRemoteConfigsValueAsString("bagCapacityGroup", "");
    if (group.empty()) return;
    engine::Log::Info("Bag Capacity Group From Remote => {}", group);
    bagCapacityGroup = group;
    // Only a capital "B" changes the table; "b" is stored as the group and has no further effect
    // here.
    if (group == "B") StartRoutine(ChangeBagCapacityUpgradeValues());
}

engine::Routine GameDataManager::ChangeBagCapacityUpgradeValues() {
    while (!GameUpgradesManager::Instance()) co_await engine::NextFrame();
    // With no upgrade assigned in the scene, the routine ends without changing anything.
    if (bagCapacityUpgrade) GameUpgradesManager::Instance()->ChangeUpgradeValues(*bagCapacityUpgrade);
}
