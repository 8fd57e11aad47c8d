#pragma once

#include <optional>
#include <string>

#include "economy/resources/resource_records.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "engine/core/asset_ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The world panel over an upgrade building: the next level's cost, an upgrade button enabled only
// when the store holds every amount, and an optional rewarded offer of one resource.
class UpgradeBuildingPanel : public engine::Component {
public:
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::GameObject> resourceOfferButton;
    engine::Ref<engine::Text> resourceOfferText;

    static void Describe(engine::Settings<UpgradeBuildingPanel>& s);

    engine::Event<ResourceTypesAndAmounts> UpgradeButtonClicked;
    engine::Event<ResourceTypeResourceAmountEntry> RewardedResourceOfferButtonClicked;

    // Null cost: nothing to sell. Null offer: no rewarded button.
    void UpdatePanel(const ResourceTypesAndAmounts* cost, const ResourceTypeResourceAmountEntry* offer);
    void CloseResourceRewardedOfferButton();

    // The player taps the upgrade button; nothing happens while it is disabled.
    void ClickUpgradeButton();
    // A rewarded ad for the offer has been watched.
    void AcceptRewardedResourceOffer();

    bool IsUpgradeButtonEnabled() const { return _isUpgradeButtonEnabled; }
    const std::optional<ResourceTypeResourceAmountEntry>& CurrentOffer() const { return _offer; }
    const ResourceTypesAndAmounts& CurrentCost() const { return _cost; }
    // The cost as listed: "Iron 3/5, Wood 2/2" (held over needed).
    const std::string& CostLine() const { return _costLine; }

    void Awake() override;
    void OnDestroy() override;

private:
    ResourceTypesAndAmounts _cost;
    std::optional<ResourceTypeResourceAmountEntry> _offer;
    std::string _costLine;
    bool _isUpgradeButtonEnabled = false;
};

// The gear kind: the next level's number and picture.
class UpgradeBuildingPanelWithImageAndLevelText : public UpgradeBuildingPanel {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> upgradeImage;

    static void Describe(engine::Settings<UpgradeBuildingPanelWithImageAndLevelText>& s);

    void Initialize(const std::string& level, engine::AssetRef<engine::Sprite> sprite);
    const std::string& LevelLine() const { return _levelLine; }

private:
    std::string _levelLine;
};

// The warehouse kind: a fixed description.
class UpgradeBuildingPanelWithDescriptionText : public UpgradeBuildingPanel {
public:
    engine::Ref<engine::Text> descriptionText;

    static void Describe(engine::Settings<UpgradeBuildingPanelWithDescriptionText>& s);

    void Initialize(const std::string& description);
    const std::string& Description() const { return _description; }

private:
    std::string _description;
};
