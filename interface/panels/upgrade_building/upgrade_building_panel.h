#pragma once

#include <map>
#include <optional>
#include <string>

#include "economy/resources/resource_records.h"
#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"
#include "engine/render/sprite.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/core/vector.h"
#include "engine/core/color.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class ResourceAmountHolder;
class ResourceOfferRewardedButton;

// The warning over the grey upgrade button: it stands still for `delay`, then rises and fades out.
class UpgradeBuildingResourceWarningText : public engine::Component {
public:
    static constexpr float kRise = 30.0f;

    engine::Ref<engine::Text> warningText;
    float delay = 0.5f;
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::Unset;

    static void Describe(engine::Settings<UpgradeBuildingResourceWarningText>& s);

    void Show();
    void ResetObject();
    bool IsAnimCompleted() const { return _isAnimCompleted; }

    void Awake() override;

private:
    void OnAnimCompleted();

    engine::Sequence _animSeq;
    engine::Vector2 _localAnchoredPosInitial;
    bool _isAnimCompleted = true;
};

// The picture a building shows once it has reached its last level.
class UpgradeBuildingMaxLevelPanel : public engine::Component {
public:
    engine::Ref<engine::Image> maxLevelImage;

    static void Describe(engine::Settings<UpgradeBuildingMaxLevelPanel>& s);

    // No sprite hides the image.
    void Initialize(engine::AssetRef<engine::Sprite> maxLevelSprite);
};

// The world panel over an upgrade building: one amount holder per resource the next level costs (red
// while the store holds less, green otherwise), the live upgrade button while every amount is held and
// the grey one (which shows a rising warning) while not, and an optional rewarded offer of one resource.
// The building feeds it and hears its two events; the panel never pays or grants anything itself.
class UpgradeBuildingPanel : public engine::Component {
public:
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Button> inActiveUpgradeButton;
    engine::Ref<ResourceOfferRewardedButton> resourceOfferRewardedButton;
    engine::Ref<ResourceAmountHolder> resourceAmountHolderTemplate;
    engine::Ref<engine::Transform> resourceAmountHoldersParent;
    engine::Ref<UpgradeBuildingResourceWarningText> resourceWarningText;
    // A one-line summary of the cost ("Iron 3/5, Wood 2/2"), for panels without holders.
    engine::Ref<engine::Text> costText;
    // A plain offer button and its amount text, for panels without a rewarded button.
    engine::Ref<engine::GameObject> resourceOfferButton;
    engine::Ref<engine::Text> resourceOfferText;

    static void Describe(engine::Settings<UpgradeBuildingPanel>& s);

    static constexpr engine::Color kShortColor{1, 0, 0, 1};
    static constexpr engine::Color kCoveredColor{0, 1, 0, 1};

    engine::Event<ResourceTypesAndAmounts> UpgradeButtonClicked;
    engine::Event<ResourceTypeResourceAmountEntry> RewardedResourceOfferButtonClicked;

    // Null or empty cost: nothing to buy (no holders, neither button). Null offer: no offer button.
    virtual void UpdatePanel(const ResourceTypesAndAmounts* cost, const ResourceTypeResourceAmountEntry* offer);
    void CloseResourceRewardedOfferButton();

    // The player taps the live upgrade button; nothing happens while some amount is short.
    void ClickUpgradeButton();
    // The player taps the grey button: the warning, unless it is still playing.
    void ClickInactiveUpgradeButton();
    // A rewarded ad for the offer has been watched.
    void AcceptRewardedResourceOffer();

    bool IsUpgradeButtonEnabled() const { return _isUpgradeButtonEnabled; }
    const std::optional<ResourceTypeResourceAmountEntry>& CurrentOffer() const { return _offer; }
    const ResourceTypesAndAmounts& CurrentCost() const { return _currentResourceTypesAndAmount; }
    const std::string& CostLine() const { return _costLine; }
    // The holder shown for a type, or null.
    ResourceAmountHolder* HolderOf(ResourceType type) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateOfferButton(const ResourceTypeResourceAmountEntry* offer);
    bool MustRebuild(const ResourceTypesAndAmounts& cost) const;
    void ClearHolders();
    void Rebuild(const ResourceTypesAndAmounts& cost);
    void Validate();
    void OnOfferButtonClicked(bool isButtonActive);
    void ShowOfferButton(bool show);

    ResourceTypesAndAmounts _currentResourceTypesAndAmount;
    std::optional<ResourceTypeResourceAmountEntry> _offer;
    std::map<ResourceType, engine::Ref<ResourceAmountHolder>> _resourceTypeResourceAmountHolders;
    std::string _costLine;
    bool _isUpgradeButtonEnabled = false;
};

// The gear kind: the next level's number and picture.
class UpgradeBuildingPanelWithImageAndLevelText : public UpgradeBuildingPanel {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> upgradeImage;

    static void Describe(engine::Settings<UpgradeBuildingPanelWithImageAndLevelText>& s);

    // "Lvl {0}" with the next level.
    void Initialize(int nextLevel, engine::AssetRef<engine::Sprite> nextUpgradeImageSprite);
    void Initialize(const std::string& level, engine::AssetRef<engine::Sprite> sprite);
    const std::string& LevelLine() const { return _levelLine; }

private:
    std::string _levelLine;
};

// The warehouse and DNA kinds: a fixed description.
class UpgradeBuildingPanelWithDescriptionText : public UpgradeBuildingPanel {
public:
    engine::Ref<engine::Text> descriptionText;

    static void Describe(engine::Settings<UpgradeBuildingPanelWithDescriptionText>& s);

    void Initialize(const std::string& description);
    const std::string& Description() const { return _description; }

private:
    std::string _description;
};
