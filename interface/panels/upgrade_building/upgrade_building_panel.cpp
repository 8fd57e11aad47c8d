/*
 * Shows what an upgrade costs, compares it with what the store holds and reports the player's taps
 * through events. UpdatePanel is the way in: it settles the offer, rebuilds the amount holders if
 * the cost calls for it, and ends in Validate, which sets the colours, the cost line and the
 * buttons. Validate runs from there alone, so a change in the store shows up only at the next
 * UpdatePanel. Clicks are heard while the panel is enabled and leave as UpgradeButtonClicked or
 * RewardedResourceOfferButtonClicked, or start the warning text, a component with its own
 * animation. The two derived panels add text and a picture and leave the cost logic to the base.
 */
#include "interface/panels/upgrade_building/upgrade_building_panel.h"

#include <fmt/format.h>

#include "economy/resources/resource_controller.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "interface/indicators/resource_amount_holder.h"
#include "interface/widgets/rewarded_ad_flow.h"
#include "interface/widgets/rewarded_button.h"
#include "interface/widgets/template_copy.h"
#include "services/haptics/game_vibration_manager.h"

ENGINE_REGISTER_COMPONENT(UpgradeBuildingResourceWarningText);
ENGINE_REGISTER_COMPONENT(UpgradeBuildingMaxLevelPanel);
ENGINE_REGISTER_COMPONENT(UpgradeBuildingPanel);
ENGINE_REGISTER_COMPONENT(UpgradeBuildingPanelWithImageAndLevelText);
ENGINE_REGISTER_COMPONENT(UpgradeBuildingPanelWithDescriptionText);

// ---- UpgradeBuildingResourceWarningText ----

void UpgradeBuildingResourceWarningText::Describe(engine::Settings<UpgradeBuildingResourceWarningText>& s) {
    s.Field("warningText", &UpgradeBuildingResourceWarningText::warningText);
    s.Field("delay", &UpgradeBuildingResourceWarningText::delay);
    s.Field("duration", &UpgradeBuildingResourceWarningText::duration);
    s.Field("ease", &UpgradeBuildingResourceWarningText::ease);
}

// Remembers the text's resting place, which each play starts from and measures its rise against.
// The component hides by scaling to zero, so its object stays active.
void UpgradeBuildingResourceWarningText::Awake() {
    if (auto* t = warningText.get()) _localAnchoredPosInitial = t->rectTransform()->anchoredPosition();
    transform()->SetLocalScale(engine::Vector3::zero());
    _isAnimCompleted = true;
}

// Brings back full opacity and the resting position, which the last play left faded and raised.
// The running sequence is killed first so that it cannot go on moving the text after the reset.
void UpgradeBuildingResourceWarningText::ResetObject() {
    _animSeq.Kill(false);
    if (auto* t = warningText.get()) {
        engine::Color c = t->color();
        c.a = 1.0f;
        t->SetColor(c);
        t->rectTransform()->SetAnchoredPosition(_localAnchoredPosInitial);
    }
    transform()->SetLocalScale(engine::Vector3::zero());
}

// The scale goes to one after ResetObject, since the reset itself leaves it at zero. The target
// height comes from the stored position, not the current one: from a resting y of 10 each play
// ends at 40, where adding to the current position would climb further every time. With the
// default settings a play ends 1.5 seconds after the call, 0.5 of delay and 1.0 of movement.
void UpgradeBuildingResourceWarningText::Show() {
    _isAnimCompleted = false;
    ResetObject();
    transform()->SetLocalScale(engine::Vector3::one());
    engine::Sequence seq = engine::Sequence::Create();
    if (auto* t = warningText.get()) {
        seq.Append(engine::Tween::Fade(t, 0.0f, duration));
        seq.Join(engine::Tween::AnchorPosY(t->rectTransform(), _localAnchoredPosInitial.y + kRise, duration));
    } else {
        // Without a text the sequence still needs a length, so that its completion comes after the
        // usual time and opens the way for the next warning.
        seq.AppendInterval(duration);
    }
    seq.SetDelay(delay).SetTarget(this).OnComplete(this, &UpgradeBuildingResourceWarningText::OnAnimCompleted);
    // Unset leaves the sequence with its own default easing.
    if (ease != engine::Ease::Unset) seq.SetEase(ease);
    _animSeq = seq;
}

// Setting the flag lets ClickInactiveUpgradeButton play the warning again.
void UpgradeBuildingResourceWarningText::OnAnimCompleted() {
    _isAnimCompleted = true;
    transform()->SetLocalScale(engine::Vector3::zero());
}

// ---- UpgradeBuildingMaxLevelPanel ----

void UpgradeBuildingMaxLevelPanel::Describe(engine::Settings<UpgradeBuildingMaxLevelPanel>& s) {
    s.Field("maxLevelImage", &UpgradeBuildingMaxLevelPanel::maxLevelImage);
}

// The sprite is replaced only when there is a new one; a hidden image keeps its old picture.
void UpgradeBuildingMaxLevelPanel::Initialize(engine::AssetRef<engine::Sprite> maxLevelSprite) {
    engine::Image* image = maxLevelImage.get();
    if (!image) return;
    image->gameObject()->SetActive(static_cast<bool>(maxLevelSprite));
    if (maxLevelSprite) image->SetSprite(maxLevelSprite);
}

// ---- UpgradeBuildingPanel ----

void UpgradeBuildingPanel::Describe(engine::Settings<UpgradeBuildingPanel>& s) {
    s.Field("upgradeButton", &UpgradeBuildingPanel::upgradeButton);
    s.Field("inActiveUpgradeButton", &UpgradeBuildingPanel::inActiveUpgradeButton);
    s.Field("resourceOfferRewardedButton", &UpgradeBuildingPanel::resourceOfferRewardedButton);
    s.Field("resourceAmountHolderTemplate", &UpgradeBuildingPanel::resourceAmountHolderTemplate);
    s.Field("resourceAmountHoldersParent", &UpgradeBuildingPanel::resourceAmountHoldersParent);
    s.Field("resourceWarningText", &UpgradeBuildingPanel::resourceWarningText);
    s.Field("costText", &UpgradeBuildingPanel::costText);
    s.Field("resourceOfferButton", &UpgradeBuildingPanel::resourceOfferButton);
    s.Field("resourceOfferText", &UpgradeBuildingPanel::resourceOfferText);
}

// Each reference is optional, so a scene may leave out buttons it does not use. Every handler
// added here must have its matching removal in OnDisable.
void UpgradeBuildingPanel::OnEnable() {
    if (auto* b = upgradeButton.get()) b->onClick.Add(this, &UpgradeBuildingPanel::ClickUpgradeButton);
    if (auto* b = inActiveUpgradeButton.get()) b->onClick.Add(this, &UpgradeBuildingPanel::ClickInactiveUpgradeButton);
    if (auto* r = resourceOfferRewardedButton.get()) {
        r->ButtonClicked.Add(this, &UpgradeBuildingPanel::OnOfferButtonClicked);
        ShowOfferButton(true);
    }
}

// Takes off the same handlers that OnEnable added, so a disabled panel does not react to clicks.
// The current offer and cost are kept for the next time it is enabled.
void UpgradeBuildingPanel::OnDisable() {
    if (auto* b = upgradeButton.get()) b->onClick.Remove(this, &UpgradeBuildingPanel::ClickUpgradeButton);
    if (auto* b = inActiveUpgradeButton.get())
        b->onClick.Remove(this, &UpgradeBuildingPanel::ClickInactiveUpgradeButton);
    if (auto* r = resourceOfferRewardedButton.get()) {
        r->ButtonClicked.Remove(this, &UpgradeBuildingPanel::OnOfferButtonClicked);
        ShowOfferButton(false);
    }
}

void UpgradeBuildingPanel::ShowOfferButton(bool show) {
    if (auto* r = resourceOfferRewardedButton.get()) r->gameObject()->SetActive(show);
    // The plain button needs a current offer as well, so enabling the panel does not bring up a
    // button with nothing behind it.
    if (auto* o = resourceOfferButton.get()) o->SetActive(show && _offer.has_value());
}

// Uses find rather than the index operator, which would add an empty entry for a type that is not
// shown. The result is also null when the holder has been destroyed meanwhile.
ResourceAmountHolder* UpgradeBuildingPanel::HolderOf(ResourceType type) const {
    auto it = _resourceTypeResourceAmountHolders.find(type);
    return it == _resourceTypeResourceAmountHolders.end() ? nullptr : it->second.get();
}

// An offer counts only if the store exists and knows its resource. With no offer, no store or no
// info the stored offer is cleared, so a late AcceptRewardedResourceOffer raises nothing.
void UpgradeBuildingPanel::UpdateOfferButton(const ResourceTypeResourceAmountEntry* offer) {
    ResourceController* store = ResourceController::Instance();
    ResourceInfo* info = offer && store ? store->GetResourceInfo(offer->resourceType) : nullptr;
    if (info) {
        _offer = *offer;
    } else {
        _offer.reset();
    }
    if (auto* r = resourceOfferRewardedButton.get()) {
        if (info) {
            r->gameObject()->SetActive(true);
            // Reading the offer is allowed here because info can be set only when offer is not
            // null.
            r->Initialize(info->resourceSprite, offer->amount);
            r->UpdateButtonState();
        } else {
            r->gameObject()->SetActive(false);
        }
    }
    if (auto* o = resourceOfferButton.get()) o->SetActive(_offer.has_value());
    // An offer of 25 reads "+25".
    if (auto* t = resourceOfferText.get(); t && _offer) t->SetText(fmt::format("+{}", _offer->amount));
}

bool UpgradeBuildingPanel::MustRebuild(const ResourceTypesAndAmounts& cost) const {
    const auto& shown = _currentResourceTypesAndAmount.resourceTypeResourceAmountEntries;
    // Nothing is on show yet, or ClearHolders has emptied it, so there are no holders to reuse.
    if (shown.empty()) return true;
    for (const auto& s : shown)
        for (const auto& e : cost.resourceTypeResourceAmountEntries)
            if (e.resourceType != s.resourceType || e.amount != s.amount) return true;
    return false;
}

// Empties the holders and the remembered cost together, since Validate reads one to find the
// other. An empty cost also makes MustRebuild answer true and Validate hide both upgrade buttons.
void UpgradeBuildingPanel::ClearHolders() {
    for (auto& [type, holder] : _resourceTypeResourceAmountHolders)
        if (auto* h = holder.get()) engine::Destroy(h->gameObject());
    _resourceTypeResourceAmountHolders.clear();
    _currentResourceTypesAndAmount.resourceTypeResourceAmountEntries.clear();
}

// Makes one holder for each cost entry, under the set parent or, if there is none, under the panel
// itself. Old holders go first so that they do not stay beside the new ones.
void UpgradeBuildingPanel::Rebuild(const ResourceTypesAndAmounts& cost) {
    ClearHolders();
    ResourceController* store = ResourceController::Instance();
    engine::Transform* parent = resourceAmountHoldersParent ? resourceAmountHoldersParent.get() : transform();
    for (const auto& e : cost.resourceTypeResourceAmountEntries) {
        if (ResourceAmountHolder* made = ActiveCopyOf(resourceAmountHolderTemplate.get(), parent)) {
            ResourceInfo* info = store ? store->GetResourceInfo(e.resourceType) : nullptr;
            // Without a store or info the holder still shows the amount, only with an empty
            // sprite.
            made->Initialize(info ? info->resourceSprite : engine::AssetRef<engine::Sprite>{}, e.amount, -1);
            _resourceTypeResourceAmountHolders[e.resourceType] = made;
        }
        // Recorded even when no holder could be made, because Validate works from this list: a
        // panel without holders still gets its cost line and the right buttons.
        _currentResourceTypesAndAmount.resourceTypeResourceAmountEntries.push_back(e);
    }
}

// Compares the remembered cost with the store and derives everything the player sees from it. With
// 3 of 5 Iron and 2 of 2 Wood the line reads "Iron 3/5, Wood 2/2", Iron turns red and Wood green,
// and the upgrade is not covered because a single short amount is enough to block it.
void UpgradeBuildingPanel::Validate() {
    ResourceController* store = ResourceController::Instance();
    const auto& shown = _currentResourceTypesAndAmount.resourceTypeResourceAmountEntries;
    // An empty cost must not count as covered, or the live button would appear with nothing to
    // buy.
    bool covered = !shown.empty();
    _costLine.clear();
    for (const auto& e : shown) {
        // Without a store everything counts as zero held, so any positive cost is short.
        const int held = store ? store->GetResourceAmount(e.resourceType) : 0;
        // Holding exactly the cost is enough.
        const bool enough = held >= e.amount;
        if (!enough) covered = false;
        if (ResourceAmountHolder* h = HolderOf(e.resourceType))
            if (auto* t = h->resourceAmountText.get()) t->SetColor(enough ? kCoveredColor : kShortColor);
        if (!_costLine.empty()) _costLine += ", ";
        _costLine += fmt::format("{} {}/{}", engine::EnumName(e.resourceType), held, e.amount);
    }
    _isUpgradeButtonEnabled = covered;
    if (auto* t = costText.get()) t->SetText(_costLine);
    const bool anything = !shown.empty();
    if (engine::Button* grey = inActiveUpgradeButton.get()) {
        // With a grey button exactly one of the two shows while there is a cost, and neither when
        // there is none: covered implies that something is shown.
        grey->gameObject()->SetActive(anything && !covered);
        if (auto* b = upgradeButton.get()) b->gameObject()->SetActive(covered);
    } else if (auto* b = upgradeButton.get()) {
        // A panel without a grey button keeps one button and greys it instead.
        b->gameObject()->SetActive(anything);
        b->SetInteractable(covered);
    }
}

void UpgradeBuildingPanel::UpdatePanel(const ResourceTypesAndAmounts* cost,
                                       const ResourceTypeResourceAmountEntry* offer) {
    // The offer does not depend on the cost, so it is updated even when there is nothing to buy.
    UpdateOfferButton(offer);
    if (!cost || cost->resourceTypeResourceAmountEntries.empty()) {
        // Nothing to buy: a stale cost must not stay on show.
        ClearHolders();
    } else if (MustRebuild(*cost)) {
        Rebuild(*cost);
    }
    // Runs even when the holders were kept, since the held amounts may have changed under the same
    // cost.
    Validate();
}

// Hides the offer without clearing it: _offer stays set, so AcceptRewardedResourceOffer can still
// raise its event afterwards.
void UpgradeBuildingPanel::CloseResourceRewardedOfferButton() {
    if (auto* r = resourceOfferRewardedButton.get()) r->gameObject()->SetActive(false);
    if (auto* o = resourceOfferButton.get()) o->SetActive(false);
}

void UpgradeBuildingPanel::ClickUpgradeButton() {
    // The method is public and can be called without the button, so it checks the result of the
    // last Validate itself.
    if (!_isUpgradeButtonEnabled) return;
    // Listeners get the cost the panel has on show, the one that was checked against the store.
    UpgradeButtonClicked.Raise(_currentResourceTypesAndAmount);
    if (GameVibrationManager* haptics = GameVibrationManager::Instance()) haptics->Vibrate(VibrationType::Success);
}

void UpgradeBuildingPanel::ClickInactiveUpgradeButton() {
    UpgradeBuildingResourceWarningText* warning = resourceWarningText.get();
    // Taps during a playing warning are ignored, so quick tapping does not keep restarting it.
    if (warning && warning->IsAnimCompleted()) warning->Show();
}

void UpgradeBuildingPanel::OnOfferButtonClicked(bool isButtonActive) {
    // A click on an inactive button is dropped. Otherwise AcceptRewardedResourceOffer is handed
    // over as the callback, so the offer's event is not raised by the click itself.
    if (isButtonActive) ShowRewardedQuietlyFor(this, &UpgradeBuildingPanel::AcceptRewardedResourceOffer);
}

void UpgradeBuildingPanel::AcceptRewardedResourceOffer() {
    // The offer may have been withdrawn by an UpdatePanel between the click and this callback.
    if (!_offer) return;
    // A copy, because a listener may call UpdatePanel during the event and so clear or replace
    // _offer while it is being read.
    const ResourceTypeResourceAmountEntry offer = *_offer;
    RewardedResourceOfferButtonClicked.Raise(offer);
    if (GameVibrationManager* haptics = GameVibrationManager::Instance()) haptics->Vibrate(VibrationType::Success);
}

// ---- the two kinds ----

void UpgradeBuildingPanelWithImageAndLevelText::Describe(
    engine::Settings<UpgradeBuildingPanelWithImageAndLevelText>& s) {
    // Brings in the base panel's settings; only the fields added by this class are named below.
    s.Inherit<UpgradeBuildingPanel>();
    s.Field("levelText", &UpgradeBuildingPanelWithImageAndLevelText::levelText);
    s.Field("upgradeImage", &UpgradeBuildingPanelWithImageAndLevelText::upgradeImage);
}

// Turns the number into the line and passes it to the other overload: level 3 gives "Lvl 3".
void UpgradeBuildingPanelWithImageAndLevelText::Initialize(int nextLevel,
                                                           engine::AssetRef<engine::Sprite> nextUpgradeImageSprite) {
    Initialize(fmt::format("Lvl {}", nextLevel), std::move(nextUpgradeImageSprite));
}

void UpgradeBuildingPanelWithImageAndLevelText::Initialize(const std::string& level,
                                                           engine::AssetRef<engine::Sprite> sprite) {
    // The line is kept apart from the text object, so LevelLine answers even when no text is set.
    _levelLine = level;
    if (auto* t = levelText.get()) t->SetText(level);
    if (auto* i = upgradeImage.get()) i->SetSprite(std::move(sprite));
}

void UpgradeBuildingPanelWithDescriptionText::Describe(engine::Settings<UpgradeBuildingPanelWithDescriptionText>& s) {
    s.Inherit<UpgradeBuildingPanel>();
    s.Field("descriptionText", &UpgradeBuildingPanelWithDescriptionText::descriptionText);
}

// Stores the description as well as showing it, so Description works on a panel without a text.
// Cost and offer are untouched and still come through UpdatePanel.
void UpgradeBuildingPanelWithDescriptionText::Initialize(const std::string& description) {
    _description = description;
    if (auto* t = descriptionText.get()) t->SetText(description);
}
