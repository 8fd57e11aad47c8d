/*
 * Runs offers that stand in the world and pay a reward for acceptance: a pile of a resource, a
 * power-up, or a bigger backpack. The shared part remembers who is in the area, shrinks and saves
 * a taken offer, hides one recorded as taken if regrowth is off, and lets Update bring a taken one
 * back after regenDuration. Each kind overrides Initialize to prepare its look and OfferAccepted
 * to pay, and ends in CompleteAcceptance, which sets isCollected. That flag is the guard against
 * paying twice, so each OfferAccepted tests it first. The backpack kind builds on the power-up
 * kind and calls its steps.
 */
#include "progression/offers/rewarded_offer_holder.h"

#include "actors/player/backpacks/back_pack_data_manager.h"
#include "economy/areas/interaction_area.h"
#include "economy/bags/resource_bag.h"
#include "economy/collectables/collector.h"
#include "economy/resources/resource_controller.h"
#include "economy/transfer/visual_resource_mover.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/pool/pool_manager.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"
#include "framework/utility/utility.h"
#include "interface/panels/offers/rewarded_offer_panels.h"
#include "progression/powerups/power_up_visual_item.h"
#include "progression/powerups/power_ups_controller.h"
#include "progression/powerups/power_ups_data_manager.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/remote_config/game_data_manager.h"
#include "world/records/game_save_data_controller.h"

ENGINE_REGISTER_COMPONENT(ResourceRewardedOfferHolder);
ENGINE_REGISTER_COMPONENT(PowerUpRewardedOfferHolder);
ENGINE_REGISTER_COMPONENT(BagUpgradeRewardedOfferHolder);

namespace {

void PreloadAd() { GameAdvertisementManager::Instance()->HasRewarded(); }

}  // namespace

// ---- the shared offer ----

void RewardedOfferHolder::Awake() {
    _savableObject = GetComponent<SavableObject>();
    PreloadAd();
    Initialize();
}

void RewardedOfferHolder::OnEnable() {
    if (auto* area = interactionArea.get())
        area->AddListeners(this, &RewardedOfferHolder::OnAreaEntered, &RewardedOfferHolder::OnAreaExited);
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &RewardedOfferHolder::OnLoading);
}

void RewardedOfferHolder::OnDisable() {
    if (auto* area = interactionArea.get())
        area->RemoveListeners(this, &RewardedOfferHolder::OnAreaEntered, &RewardedOfferHolder::OnAreaExited);
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &RewardedOfferHolder::OnLoading);
}

void RewardedOfferHolder::Start() {
    // Loading is requested from Start, by which time OnEnable has attached OnLoading to the event;
    // asking sooner could let the record arrive unheard.
    if (_savableObject) StartRoutine(SavableObjectsControllersHolder::LoadWhenReady(_savableObject));
}

void RewardedOfferHolder::OnLoading(std::shared_ptr<ObjectSaveData> record) {
    const GameDataManager* data = GameDataManager::Instance();
    // A missing data manager counts as regrowth allowed: the record is ignored and the offer
    // appears.
    if (!data || data->CanResourceRwOffersRegen()) return;
    if (!record) return;
    // With regrowth switched off remotely, an offer taken once stays gone on every later start.
    const auto collected = record->GetValueByKey<bool>(kIsCollectedKey);
    if (collected && *collected) gameObject()->SetActive(false);
}

void RewardedOfferHolder::Update() {
    if (regenDuration <= 0.0f || !isCollected) return;
    _regenTimer += engine::Time::deltaTime();
    if (regenDuration <= _regenTimer) {
        _regenTimer = 0.0f;
        Regen();
    }
}

void RewardedOfferHolder::OfferAccepted(bool) {
    if (isCollected) return;
    CompleteAcceptance();
}

void RewardedOfferHolder::CompleteAcceptance() {
    // The flag is set first because Save below writes its current value, and because further
    // acceptances are refused while the offer shrinks.
    isCollected = true;
    _scaleTween.Kill();
    // The area stays on during the shrinking and is switched off by ShrinkDone. A grow tween still
    // running is killed above, so its GrowDone cannot switch the area on again afterwards.
    _scaleTween = engine::Tween::Scale(transform(), 0.0f, kScaleDuration)
                      .SetEase(engine::Ease::InBack)
                      .OnComplete(this, &RewardedOfferHolder::ShrinkDone);
    PreloadAd();
    Save();
}

void RewardedOfferHolder::ShrinkDone() { SetAreaActive(false); }
void RewardedOfferHolder::GrowDone() { SetAreaActive(true); }

void RewardedOfferHolder::Save() {
    SavableObject* s = _savableObject.get();
    if (!s) return;
    // The record is changed first and then handed on through the holder; if no holder exists, the
    // change stays in the object's own record.
    s->GetObjectSaveData()->SetGenericValue(kIsCollectedKey, isCollected);
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}

void RewardedOfferHolder::Regen() {
    // The saved flag stays as it is: it tells whether the offer was ever taken.
    isCollected = false;
    _scaleTween.Kill();
    // The offer counts as available from the start of the growth, but its area comes back only
    // when the scale has reached 1, so entries wait for the full size.
    _scaleTween = engine::Tween::Scale(transform(), 1.0f, kScaleDuration)
                      .SetEase(engine::Ease::InBack)
                      .OnComplete(this, &RewardedOfferHolder::GrowDone);
}

void RewardedOfferHolder::OnUserEnteredInteractionArea(engine::GameObject* user) { offerCollector = user; }

void RewardedOfferHolder::OnUserExitedInteractionArea(engine::GameObject*) { offerCollector = nullptr; }

void RewardedOfferHolder::SetAreaActive(bool value) {
    if (auto* area = interactionArea.get()) area->SetActive(value);
}

// ---- a pile of a resource ----

void ResourceRewardedOfferHolder::Initialize() {
    ResourceController* store = ResourceController::Instance();
    const ResourceInfo* info = store ? store->GetResourceInfo(resourceType) : nullptr;
    if (!info) {
        engine::Log::Error("ResourceRewardedOfferHolder => {} has no resource info; the offer {} is hidden",
                           engine::EnumName(resourceType), offerId);
        gameObject()->SetActive(false);
        return;
    }
    if (auto* h = header.get()) h->Initialize(info->resourceSprite, resourceAmount);
    if (engine::GameObject* pile = info->resourcePilePrefab.get())
        engine::Instantiate(pile, transform()->position(), engine::Quaternion::identity(), transform());
    ShowHeader(true);
    if (auto* p = panel.get()) p->Initialize(info->resourceSprite, resourceAmount);
    ShowPanel(false);
}

void ResourceRewardedOfferHolder::OnEnable() {
    RewardedOfferHolder::OnEnable();
    if (auto* p = panel.get()) p->RewardedOfferAccepted.Add(this, &ResourceRewardedOfferHolder::OnPanelAccepted);
}

void ResourceRewardedOfferHolder::OnDisable() {
    RewardedOfferHolder::OnDisable();
    if (auto* p = panel.get()) p->RewardedOfferAccepted.Remove(this, &ResourceRewardedOfferHolder::OnPanelAccepted);
}

void ResourceRewardedOfferHolder::OnUserEnteredInteractionArea(engine::GameObject* user) {
    RewardedOfferHolder::OnUserEnteredInteractionArea(user);
    ShowHeader(false);
    ShowPanel(true);
}

void ResourceRewardedOfferHolder::OnUserExitedInteractionArea(engine::GameObject* user) {
    RewardedOfferHolder::OnUserExitedInteractionArea(user);
    ShowHeader(true);
    ShowPanel(false);
}

void ResourceRewardedOfferHolder::OfferAccepted(bool) {
    if (isCollected) return;
    engine::GameObject* user = offerCollector.get();
    Collector* collector = user ? user->GetComponent<Collector>() : nullptr;
    engine::Ref<ResourceBag> bag = collector ? collector->resourceBag : engine::Ref<ResourceBag>();
    const ResourceType type = resourceType;
    const int amount = resourceAmount;
    // The payment copies the type, the amount and a reference to the bag instead of using this
    // offer, so it still works if the mover calls it after the offer has changed or gone. The
    // store is raised first; the bag's count follows only for resources kept in the bag.
    auto pay = [type, amount, bag] {
        ResourceController* store = ResourceController::Instance();
        if (!store) return;
        store->IncreaseResourceAmount(type, amount);
        if (store->IsStoredInResourceBag(type))
            if (ResourceBag* b = bag.get()) b->ChangeCurrentAmount(type, amount);
    };
    if (!user) engine::Log::Error("ResourceRewardedOfferHolder => offer {} taken with nobody in its area", offerId);
    auto* pools = Brindle::PoolManager::PoolManager::Instance();
    // The flight is only a show, and needs both a pool manager and a user. When a mover is found
    // it receives the payment as a callback, otherwise the payment runs at once, so one of the two
    // paths takes it on.
    engine::GameObject* moverObject =
        pools && user ? pools->Spawn(Brindle::PoolManager::Pools::Types::VisualResourceMover, transform()->position(),
                             engine::Quaternion::identity())
              : nullptr;
    VisualResourceMover* mover = moverObject ? moverObject->GetComponent<VisualResourceMover>() : nullptr;
    if (mover) {
        mover->Initialize(collector ? collector->gameObject() : user, resourceType, 0, pay);
    } else {
        // Nobody to fly to, or nothing to show the flight with: the reward is still paid.
        pay();
    }
    GameEventManager::Instance()->OfferAccepted(offerType, OfferAnalyticsId(resourceType), true);
    ShowPanel(false);
    CompleteAcceptance();
}

void ResourceRewardedOfferHolder::Regen() {
    RewardedOfferHolder::Regen();
    ShowHeader(true);
}

void ResourceRewardedOfferHolder::ShowPanel(bool show) {
    if (auto* p = panel.get()) p->gameObject()->SetActive(show);
}

void ResourceRewardedOfferHolder::ShowHeader(bool show) {
    if (auto* h = header.get()) h->gameObject()->SetActive(show);
}

// ---- a power-up ----

void PowerUpRewardedOfferHolder::Initialize() {
    if (auto* catalogue = PowerUpsDataManager::Instance()) powerUpData = catalogue->GetPowerUpDataByPowerUpID(powerUpID);
    if (!powerUpData)
        engine::Log::Error("PowerUpRewardedOfferHolder => {} has no catalogue record; the offer {} grants nothing",
                           engine::EnumName(powerUpID), offerId);
    if (!activateImmediately) ShowPanel(false);
}

void PowerUpRewardedOfferHolder::OnEnable() {
    RewardedOfferHolder::OnEnable();
    if (auto* p = panel.get()) p->RewardedOfferAccepted.Add(this, &PowerUpRewardedOfferHolder::OnPanelAccepted);
}

void PowerUpRewardedOfferHolder::OnDisable() {
    RewardedOfferHolder::OnDisable();
    if (auto* p = panel.get()) p->RewardedOfferAccepted.Remove(this, &PowerUpRewardedOfferHolder::OnPanelAccepted);
}

void PowerUpRewardedOfferHolder::OnUserEnteredInteractionArea(engine::GameObject* user) {
    RewardedOfferHolder::OnUserEnteredInteractionArea(user);
    if (activateImmediately) {
        // Taken and shrinking: an ad now could not pay.
        if (isCollected) return;
        // The ad callbacks can come after the offer has been destroyed, so they hold a Ref and
        // test it instead of capturing this.
        engine::Ref<PowerUpRewardedOfferHolder> self = this;
        GameAdvertisementManager::Instance()->HasRewarded([self] {
            // isCollected is tested again because the offer may have been taken between the
            // question and the answer; after the ad, OfferAccepted makes the same test.
            if (!self || self->isCollected) return;
            GameAdvertisementManager::Instance()->ShowRewarded([self] {
                if (self) self->OnImmediateAdWatched();
            });
        });
        return;
    }
    const PowerUpsController* controller = PowerUpsController::Instance();
    // The first use is free when the record allows it and the controller does not list the
    // power-up as activated; with no controller it counts as not yet used. GrantPowerUp is what
    // adds the id there.
    const bool isFree = powerUpData && powerUpData->isFreeForFirstUsage &&
                        !(controller && controller->IsPowerUpActivated(powerUpID));
    if (auto* p = panel.get()) {
        if (powerUpData) p->Initialize(*powerUpData, isFree);
        ShowPanel(true);
    }
}

void PowerUpRewardedOfferHolder::OnImmediateAdWatched() { OfferAccepted(true); }

void PowerUpRewardedOfferHolder::OnUserExitedInteractionArea(engine::GameObject* user) {
    RewardedOfferHolder::OnUserExitedInteractionArea(user);
    ShowPanel(false);
}

void PowerUpRewardedOfferHolder::OfferAccepted(bool withRw) {
    if (isCollected) return;
    AcceptPowerUp(withRw);
}

// Report, reward, panel and completion run in this order for both power-up kinds. It does not test
// isCollected itself, so callers must do so before.
void PowerUpRewardedOfferHolder::AcceptPowerUp(bool withRw) {
    GameEventManager::Instance()->OfferAccepted(OfferType::PowerUp, OfferAnalyticsId(powerUpID), withRw);
    GrantPowerUp();
    ShowPanel(false);
    CompleteAcceptance();
}

void PowerUpRewardedOfferHolder::GrantPowerUp() {
    if (!powerUpData) return;
    // The power-up is granted before the user is looked at, so someone who left the area during an
    // ad still receives it; only the flying item is missed.
    Brindle::EventManager::Get<PowerUpCollected>().Execute(powerUpID, powerUpData->duration);
    if (auto* controller = PowerUpsController::Instance()) controller->AddActivatedPowerUpId(powerUpID);
    engine::GameObject* user = offerCollector.get();
    engine::GameObject* prefab = powerUpItemPrefab.get();
    if (!prefab || !user) return;
    const engine::Vector3 origin = transform()->position();
    engine::GameObject* item =
        engine::Instantiate(prefab, origin + engine::Vector3(0, 1, 0), engine::Quaternion::identity());
    if (!item) return;
    engine::Ref<engine::GameObject> itemRef = item;
    engine::Ref<engine::Transform> target = user->transform();
    // From 1 unit above the offer the item moves for 0.5 s to a noisy point, and only then is
    // given its target; an item without a PowerUpVisualItem is destroyed there, as nothing would
    // take it further.
    engine::Tween::Move(item->transform(), Utility::GetUpDirectionWithNoise(origin, 3.0f, 5.0f), 0.5f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete(
            [itemRef, target] {
                engine::GameObject* i = itemRef.get();
                if (!i) return;
                if (auto* visual = i->GetComponent<PowerUpVisualItem>()) visual->Initialize(target.get());
                else engine::Destroy(i);
            },
            item);
}

void PowerUpRewardedOfferHolder::ShowPanel(bool show) {
    if (auto* p = panel.get()) p->gameObject()->SetActive(show);
}

// ---- a bigger backpack ----

void BagUpgradeRewardedOfferHolder::Initialize() {
    // The base part runs first because it finds powerUpData, which SetBackPackOffer then writes
    // the bag value into.
    PowerUpRewardedOfferHolder::Initialize();
    SetBackPackOffer();
}

void BagUpgradeRewardedOfferHolder::OnEnable() {
    PowerUpRewardedOfferHolder::OnEnable();
    // Heard while enabled; OfferAccepted below fires this event, so an acceptance reaches other
    // bag offers as well as this one.
    Brindle::EventManager::Get<BackPackChanged>().AddListener(this, &BagUpgradeRewardedOfferHolder::OnBackPackChanged);
}

void BagUpgradeRewardedOfferHolder::OnDisable() {
    PowerUpRewardedOfferHolder::OnDisable();
    Brindle::EventManager::Get<BackPackChanged>().RemoveListener(this,
                                                                 &BagUpgradeRewardedOfferHolder::OnBackPackChanged);
}

void BagUpgradeRewardedOfferHolder::SetBackPackOffer() {
    if (backpackTypeOrdered.empty()) {
        engine::Log::Error("BagUpgradeRewardedOfferHolder => offer {} lists no backpack types", offerId);
        return;
    }
    const GameSaveDataController* records = GameSaveDataController::Instance();
    const int n = records ? records->GetCollectedBagCapacityPowerUpAmount() : 0;
    const BackPackDataManager* catalogue = BackPackDataManager::Instance();
    // The shared record changes: every description with "{value}" shows the new step.
    if (powerUpData && catalogue) powerUpData->value = catalogue->GetBackPackIncreaseValue(n);
    const size_t count = backpackTypeOrdered.size();
    // The number of collected bag upgrades picks the type and wraps around: with 3 types, 2
    // upgrades give index 2, 3 give index 0 and 4 give index 1. A negative number is taken as 0.
    _currentBackPackType = backpackTypeOrdered[static_cast<size_t>(n < 0 ? 0 : n) % count];
    const BackPackOffer* offer = catalogue ? catalogue->GetBackPackOffer(_currentBackPackType) : nullptr;
    if (!offer) return;
    if (auto* label = _bagNameTmp.get()) label->SetText(offer->name);
    engine::GameObject* prefab = offer->backPackPrefab.get();
    if (!prefab) return;
    engine::GameObject* model = engine::Instantiate(prefab, transform());
    if (!model) return;
    // The new model takes over the place, rotation and size of the old one before that is
    // destroyed, so the pose passes on from model to model.
    if (engine::GameObject* old = backPackObject.get()) {
        engine::Transform* o = old->transform();
        model->transform()->SetLocalPosition(o->localPosition());
        model->transform()->SetLocalRotation(o->localRotation());
        model->transform()->SetLocalScale(o->localScale());
        engine::Destroy(old);
    }
    backPackObject = model;
    // The old turn is stopped since it drives the replaced model. Each 4 s loop adds 50 degrees to
    // the last, a steady 12.5 degrees a second without end.
    _backPackRotation.Kill();
    _backPackRotation = engine::Tween::LocalRotate(model->transform(), engine::Vector3(0, 50, 0), 4.0f,
                                                   engine::RotateMode::Beyond360)
                            .SetRelative()
                            .SetEase(engine::Ease::Linear)
                            .SetLoops(-1, engine::LoopType::Incremental);
}

void BagUpgradeRewardedOfferHolder::OfferAccepted(bool withRw) {
    if (isCollected) return;
    // The type is copied and the value reported before AcceptPowerUp, whose events can lead to the
    // next step being set up. Report and BackPackChanged thus name the bag that was given, not the
    // one offered next.
    const BackPackType given = _currentBackPackType;
    GameEventManager::Instance()->BackPackOfferAccepted(given, powerUpData ? powerUpData->value : 0,
                                                        OfferAnalyticsId(powerUpID));
    AcceptPowerUp(withRw);
    // Sent last, after the power-up is recorded and the offer is marked as taken, so listeners see
    // the finished state.
    Brindle::EventManager::Get<BackPackChanged>().Execute(given);
}
