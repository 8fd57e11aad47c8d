/*
 * Draws the price and the optional resource offer, and turns clicks into events for the building.
 * UpdatePanel copies the cost and offer it is given and works out whether the player can pay; the
 * click methods then raise those copies, so what is asked for is what was last drawn. The two
 * derived panels add a heading through Initialize, which is separate from UpdatePanel.
 */
#include "economy/buildings/upgrade/upgrade_building_panel.h"

#include <fmt/format.h>

#include "economy/resources/resource_controller.h"
#include "engine/core/enum_names.h"
#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

ENGINE_REGISTER_COMPONENT(UpgradeBuildingPanel);
ENGINE_REGISTER_COMPONENT(UpgradeBuildingPanelWithImageAndLevelText);
ENGINE_REGISTER_COMPONENT(UpgradeBuildingPanelWithDescriptionText);

void UpgradeBuildingPanel::Describe(engine::Settings<UpgradeBuildingPanel>& s) {
    s.Field("costText", &UpgradeBuildingPanel::costText);
    s.Field("upgradeButton", &UpgradeBuildingPanel::upgradeButton);
    s.Field("resourceOfferButton", &UpgradeBuildingPanel::resourceOfferButton);
    s.Field("resourceOfferText", &UpgradeBuildingPanel::resourceOfferText);
}

void UpgradeBuildingPanelWithImageAndLevelText::Describe(engine::Settings<UpgradeBuildingPanelWithImageAndLevelText>& s) {
    s.Inherit<UpgradeBuildingPanel>();
    s.Field("levelText", &UpgradeBuildingPanelWithImageAndLevelText::levelText);
    s.Field("upgradeImage", &UpgradeBuildingPanelWithImageAndLevelText::upgradeImage);
}

void UpgradeBuildingPanelWithDescriptionText::Describe(engine::Settings<UpgradeBuildingPanelWithDescriptionText>& s) {
    s.Inherit<UpgradeBuildingPanel>();
    s.Field("descriptionText", &UpgradeBuildingPanelWithDescriptionText::descriptionText);
}

void UpgradeBuildingPanel::Awake() {
    // Bound from Awake to OnDestroy, not per enable, so the handler stays in place while the
    // building hides and shows the panel.
    if (auto* b = upgradeButton.get()) b->onClick.Add(this, &UpgradeBuildingPanel::ClickUpgradeButton);
}

void UpgradeBuildingPanel::OnDestroy() {
    if (auto* b = upgradeButton.get()) b->onClick.Remove(this, &UpgradeBuildingPanel::ClickUpgradeButton);
}

void UpgradeBuildingPanel::UpdatePanel(const ResourceTypesAndAmounts* cost,
                                       const ResourceTypeResourceAmountEntry* offer) {
    // A null cost becomes an empty one, so an older price cannot be raised by a later click.
    _cost = cost ? *cost : ResourceTypesAndAmounts{};
    ResourceController* store = ResourceController::Instance();
    // Starts false for a null or empty price: an upgrade with no price listed cannot be bought
    // rather than being free.
    bool affordable = cost != nullptr && !_cost.resourceTypeResourceAmountEntries.empty();
    _costLine.clear();
    for (const auto& e : _cost.resourceTypeResourceAmountEntries) {
        const int held = store ? store->GetResourceAmount(e.resourceType) : 0;
        // One short entry is enough to block the sale. With 90 iron and 10 wood against 20 and 5
        // the line reads "Iron 90/20, Wood 10/5" and the button stays on.
        if (held < e.amount) affordable = false;
        if (!_costLine.empty()) _costLine += ", ";
        _costLine += fmt::format("{} {}/{}", engine::EnumName(e.resourceType), held, e.amount);
    }
    _isUpgradeButtonEnabled = affordable;
    if (auto* t = costText.get()) t->SetText(_costLine);
    if (auto* b = upgradeButton.get()) b->SetInteractable(affordable);
    if (offer) {
        _offer = *offer;
    } else {
        _offer.reset();
    }
    if (auto* o = resourceOfferButton.get()) o->SetActive(_offer.has_value());
    // Without an offer the old text stays, unseen, since its button has just been hidden.
    if (auto* t = resourceOfferText.get(); t && _offer) t->SetText(fmt::format("+{}", _offer->amount));
}

// Hides the button but keeps _offer; the next UpdatePanel decides whether the button returns.
void UpgradeBuildingPanel::CloseResourceRewardedOfferButton() {
    if (auto* o = resourceOfferButton.get()) o->SetActive(false);
}

void UpgradeBuildingPanel::ClickUpgradeButton() {
    // Checked here as well as on the button, because this method can be called directly, as the
    // tests do.
    if (!_isUpgradeButtonEnabled) return;
    UpgradeButtonClicked.Raise(_cost);
}

void UpgradeBuildingPanel::AcceptRewardedResourceOffer() {
    if (!_offer) return;
    RewardedResourceOfferButtonClicked.Raise(*_offer);
}

void UpgradeBuildingPanelWithImageAndLevelText::Initialize(const std::string& level,
                                                           engine::AssetRef<engine::Sprite> sprite) {
    // Kept apart from the text widget, so the line can be read even when levelText is not set.
    _levelLine = level;
    if (auto* t = levelText.get()) t->SetText(level);
    if (auto* i = upgradeImage.get()) i->SetSprite(sprite);
}

void UpgradeBuildingPanelWithDescriptionText::Initialize(const std::string& description) {
    _description = description;
    if (auto* t = descriptionText.get()) t->SetText(description);
}
