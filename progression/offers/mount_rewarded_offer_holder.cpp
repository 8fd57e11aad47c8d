/*
 * Brings a mount offer into play once the dome covers it, and hands the mount over after an ad. A
 * dome-growth event registers the offer with the scheduler, whose FixedUpdate picks the registered
 * offer nearest to the player and calls Init. Init queues a game sequence; when its turn comes,
 * MountMoveInit, OnMountArrived and OnCameraBack follow one another, linked by tweens and a camera
 * callback. _isInitFinish is false from Init until OnCameraBack and blocks both the ad and the
 * acceptance meanwhile. SequenceCompleteCallback gives the camera's turn back, whether the
 * sequence finished or was abandoned.
 */
#include "progression/offers/mount_rewarded_offer_holder.h"

#include <algorithm>
#include <cmath>

#include "actors/player/player.h"
#include "economy/areas/interaction_area.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "framework/sequences/game_sequence.h"
#include "framework/sequences/game_sequence_controller.h"
#include "progression/powerups/power_up.h"
#include "progression/powerups/power_ups_controller.h"
#include "progression/powerups/power_ups_data_manager.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/analytics/game_event_manager.h"
#include "services/remote_config/game_data_manager.h"
#include "world/camera/camera_controller.h"
#include "world/dome/dome.h"
#include "world/flow/game_manager.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet.h"
#include "world/rendering/curved_world_manager.h"

ENGINE_REGISTER_COMPONENT(MountRewardedOfferHolder);
ENGINE_REGISTER_COMPONENT(MountRewardedManager);

const int MountRewardedOfferHolder::Move = engine::Animator::StringToHash(MountRewardedOfferHolder::kMoveParameter);

namespace {

constexpr float kCameraMoveDuration = 1.0f;
constexpr float kRealTimeDelay = 1.0f;
constexpr float kMoveDelay = 1.0f;
constexpr float kBendDuration = 0.5f;
constexpr float kBendBackDuration = 1.0f;
constexpr float kBendThreshold = 5.0f;
const engine::Vector3 kCameraOffset{0.0f, 15.0f, -8.0f};

// The reference for bending the world: the current planet's own value when it can be reached,
// otherwise the curve in force now, or 0 without a CurvedWorldManager.
float PlanetCurve() {
    if (LevelManager* levels = LevelManager::Instance())
        if (Planet* planet = levels->CurrentPlanet())
            if (const PlanetDataEntry* data = planet->GetPlanetDataEntry()) return data->curveAmount;
    CurvedWorldManager* bend = CurvedWorldManager::Instance();
    return bend ? bend->CurveAmount() : 0.0f;
}

engine::Animator* AnimatorOf(engine::Transform* t) { return t ? t->gameObject()->GetComponent<engine::Animator>() : nullptr; }

}  // namespace

// ---- the offer ----

void MountRewardedOfferHolder::Awake() {
    RewardedOfferHolder::Awake();
    if (auto* v = visuals.get()) v->SetActive(false);
    if (auto* m = mountTransform.get()) m->gameObject()->SetActive(false);
}

void MountRewardedOfferHolder::OnEnable() {
    RewardedOfferHolder::OnEnable();
    Brindle::EventManager::Get<DomeSizeIncreased>().AddListener(this, &MountRewardedOfferHolder::OnDomeSizeIncreased);
}

void MountRewardedOfferHolder::OnDisable() {
    RewardedOfferHolder::OnDisable();
    Brindle::EventManager::Get<DomeSizeIncreased>().RemoveListener(this,
                                                                   &MountRewardedOfferHolder::OnDomeSizeIncreased);
    if (auto* manager = MountRewardedManager::Instance()) manager->RemoveMountRewardedToList(this);
    if (_sequenceRunning) AbandonSequence();
}

// isInDome latches on the first growth that covers the offer, so later growths return at once and
// cannot register it twice.
void MountRewardedOfferHolder::OnDomeSizeIncreased(engine::Ref<Dome> dome) {
    if (isInDome || !dome) return;
    if (!dome->IsInsideDome(transform()->position(), growRadiusOffset)) return;
    isInDome = true;
    if (auto* manager = MountRewardedManager::Instance()) {
        manager->AddMountRewardedToList(this);
    } else {
        engine::Log::Error("MountRewardedOfferHolder => no MountRewardedManager; offer {} is never sent in", offerId);
    }
}

void MountRewardedOfferHolder::Init() {
    // Closes an offer that already stands and is sent in a second time. Its interaction area stays
    // on, so this flag is what holds back the ad.
    _isInitFinish = false;
    _sequenceQueued = true;
    // The closure may run after other sequences, so it holds a Ref that tests false once the
    // holder is destroyed, not a bare this.
    engine::Ref<MountRewardedOfferHolder> self = this;
    GameSequenceController::AddNewGameSequence(std::make_shared<GameSequence>(
        [self] {
            if (!self) return;
            self->_sequenceQueued = false;
            // Put away while it waited: give the camera's turn back at once.
            if (!self->gameObject()->activeInHierarchy() || !self->enabled()) {
                self->SequenceCompleteCallback.Raise();
                return;
            }
            self->MountMoveInit();
        },
        engine::Ref<ISequenceable>(this)));
}

void MountRewardedOfferHolder::MountMoveInit() {
    // From here on OnDisable has to end the sequence; before this point the queued closure does
    // it.
    _sequenceRunning = true;
    if (auto* catalogue = PowerUpsDataManager::Instance()) _powerUpData = catalogue->GetPowerUpDataByPowerUpID(powerUpID);
    engine::Transform* mount = mountTransform.get();
    if (mount) mount->gameObject()->SetActive(true);
    if (AnimatorOf(mount)) {
        // A repeated arrival must not leave two calls pending. The animator is looked up again
        // after the delay because the mount may be gone by then.
        _animatorDelay.Kill();
        _animatorDelay = engine::Tween::DelayedCall(
                             kRealTimeDelay,
                             [this] {
                                 if (auto* a = AnimatorOf(mountTransform.get())) a->SetBool(Move, true);
                             },
                             this)
                             .SetIgnoreTimeScale(true);
    }
    const engine::Vector3 here = transform()->position();
    if (auto* camera = CameraController::Instance()) camera->MoveToPoint(here + kCameraOffset, kCameraMoveDuration);
    if (mount) {
        const engine::Vector3 start = comeDirection ? comeDirection->position() : mount->position();
        engine::Quaternion look = engine::Quaternion::LookRotation(here - start);
        // Clearing z generally leaves the quaternion shorter than one, hence the normalized call
        // before it is used as a rotation.
        look.z = 0.0f;
        mount->SetRotation(look.normalized());
        mount->SetPosition(start);
    }
    SetCurveWorld(here);
    Brindle::EventManager::Get<MountOfferSequenceCallback>().Execute(true);
    if (!mount) {
        OnMountArrived();
        return;
    }
    _mountMove.Kill();
    // Speed-based, so the third argument is units per second: 6 units at 15 take about 0.4 s,
    // after the 1 s delay. A zero or negative speed is replaced by 1.
    _mountMove = engine::Tween::Move(mount, here, speed > 0.0f ? speed : 1.0f)
                     .SetSpeedBased()
                     .SetEase(engine::Ease::OutSine)
                     .SetDelay(kMoveDelay)
                     .OnComplete(this, &MountRewardedOfferHolder::OnMountArrived);
}

// Lowers the curve by the distance from the pivot to the point. With a curve of 30, a point 12
// away gives 18, and one 50 away is clamped to 30 and gives 0, so the result cannot go negative.
// At a distance of 5 or less, or on a planet whose curve is 5 or less, nothing changes.
void MountRewardedOfferHolder::SetCurveWorld(engine::Vector3 point) {
    CurvedWorldManager* bend = CurvedWorldManager::Instance();
    if (!bend) return;
    const float curve = PlanetCurve();
    const float d = std::min(engine::Vector3::Distance(bend->PivotPosition(), point), curve);
    if (d > kBendThreshold) bend->SetCurveAmount(curve - d, kBendDuration);
}

void MountRewardedOfferHolder::OnMountArrived() {
    if (auto* a = AnimatorOf(mountTransform.get())) a->SetBool(Move, false);
    if (auto* v = visuals.get()) v->SetActive(true);
    if (auto* bend = CurvedWorldManager::Instance()) bend->SetCurveAmount(PlanetCurve(), kBendBackDuration);
    _cameraDelay.Kill();
    _cameraDelay = engine::Tween::DelayedCall(
                       kRealTimeDelay,
                       [this] {
                           // Without a camera there is no callback to wait for, so the sequence is
                           // closed directly and its turn still given back.
                           if (auto* camera = CameraController::Instance()) {
                               engine::Ref<MountRewardedOfferHolder> self = this;
                               camera->MoveToFollowPosition(kCameraMoveDuration, [self] {
                                   if (self) self->OnCameraBack();
                               });
                           } else {
                               OnCameraBack();
                           }
                       },
                       this)
                       .SetIgnoreTimeScale(true);
}

void MountRewardedOfferHolder::OnCameraBack() {
    // The camera's callback can arrive after AbandonSequence, which kills the tweens but not a
    // camera move under way. Without this check completion would be raised twice.
    if (!_sequenceRunning) return;
    // Cleared before the events go out, so a listener that disables the holder does not make
    // OnDisable abandon a sequence already ending.
    _sequenceRunning = false;
    Brindle::EventManager::Get<MountOfferSequenceCallback>().Execute(false);
    if (auto* camera = CameraController::Instance()) camera->SetCanFollow(true, 0.0f);
    SequenceCompleteCallback.Raise();
    SetAreaActive(true);
    _isInitFinish = true;
}

// Leaves _isInitFinish false, so an offer cut short cannot be accepted. The tweens are killed
// first so that none of their callbacks acts on a closed sequence.
void MountRewardedOfferHolder::AbandonSequence() {
    _sequenceRunning = false;
    _mountMove.Kill();
    _animatorDelay.Kill();
    _cameraDelay.Kill();
    Brindle::EventManager::Get<MountOfferSequenceCallback>().Execute(false);
    if (auto* camera = CameraController::Instance()) camera->SetCanFollow(true, 0.0f);
    SequenceCompleteCallback.Raise();
}

void MountRewardedOfferHolder::OnUserEnteredInteractionArea(engine::GameObject* user) {
    offerCollector = user;
    // An offer still arriving (or sent in again) could not pay for the ad: none is shown.
    if (!_isInitFinish || isCollected) return;
    engine::Ref<MountRewardedOfferHolder> self = this;
    // Asks whether an ad is ready, then shows it. The holder may be destroyed or sent in again
    // before an answer comes, so the callbacks check anew, and only the second leads to the grant.
    GameAdvertisementManager::Instance()->HasRewarded([self] {
        if (!self || !self->_isInitFinish) return;
        GameAdvertisementManager::Instance()->ShowRewarded([self] {
            if (self) self->OnAdWatched();
        });
    });
}

void MountRewardedOfferHolder::OnAdWatched() { OfferAccepted(true); }

// Checks the state itself because an ad can end after the offer was sent in again, and a caller
// can get here without an ad.
void MountRewardedOfferHolder::OfferAccepted(bool withRw) {
    if (!_isInitFinish || isCollected) return;
    GameEventManager::Instance()->OfferAccepted(OfferType::PowerUp, OfferAnalyticsId(powerUpID), withRw);
    PowerUpActivationActions();
    CompleteAcceptance();
}

// Announces the mount with the duration looked up in MountMoveInit. Without that data, or outside
// the dome, nothing is raised.
void MountRewardedOfferHolder::PowerUpActivationActions() {
    if (!_powerUpData || !isInDome) return;
    Brindle::EventManager::Get<PowerUpCollected>().Execute(powerUpID, _powerUpData->duration);
    if (auto* controller = PowerUpsController::Instance()) controller->AddActivatedPowerUpId(powerUpID);
}

// ---- the scheduler ----

namespace {

engine::Ref<MountRewardedManager>& InstanceRef() {
    static engine::Ref<MountRewardedManager> instance;
    return instance;
}

}  // namespace

MountRewardedManager* MountRewardedManager::Instance() { return InstanceRef().get(); }

void MountRewardedManager::Awake() {
    if (MountRewardedManager* active = Instance(); active && active != this) {
        engine::Destroy(gameObject());
        return;
    }
    InstanceRef() = this;
}

void MountRewardedManager::OnDestroy() {
    // A duplicate destroyed by Awake comes through here too and must not clear the first manager's
    // entry.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void MountRewardedManager::OnEnable() {
    Brindle::EventManager::Get<PowerUpActivated>().AddListener(this, &MountRewardedManager::OnPowerUpActivated);
    Brindle::EventManager::Get<PowerUpExpired>().AddListener(this, &MountRewardedManager::OnPowerUpExpired);
}

void MountRewardedManager::OnDisable() {
    Brindle::EventManager::Get<PowerUpActivated>().RemoveListener(this, &MountRewardedManager::OnPowerUpActivated);
    Brindle::EventManager::Get<PowerUpExpired>().RemoveListener(this, &MountRewardedManager::OnPowerUpExpired);
}

// Only an offer joining an empty list starts the count; a later one neither resets it nor restarts
// a count that an arrival or a ride has stopped. Dead entries are dropped first, or they would
// make the list look occupied.
void MountRewardedManager::AddMountRewardedToList(MountRewardedOfferHolder* holder) {
    DropDeadHolders();
    if (_mountRewardedList.empty()) {
        _counter = 0.0f;
        _doCount = true;
    }
    _mountRewardedList.emplace_back(holder);
}

// Emptying the list also forgets that an offer was shown, so the next one to register waits for
// the first-show time again.
void MountRewardedManager::RemoveMountRewardedToList(MountRewardedOfferHolder* holder) {
    std::erase_if(_mountRewardedList,
                  [holder](const engine::Ref<MountRewardedOfferHolder>& h) { return !h || h.get() == holder; });
    if (_mountRewardedList.empty()) {
        _counter = 0.0f;
        _isFirstShown = false;
        _doCount = false;
    }
}

void MountRewardedManager::DropDeadHolders() {
    std::erase_if(_mountRewardedList, [](const engine::Ref<MountRewardedOfferHolder>& h) { return !h; });
}

void MountRewardedManager::OnPowerUpActivated(engine::Ref<PowerUp> powerUp) {
    if (powerUp && powerUp->GetPowerUpID() == PowerUpID::HoverBoard) _doCount = false;
}

// The count starts over from zero instead of resuming where the ride stopped it. It also runs with
// an empty list; FixedUpdate then finds no offer and begins another interval.
void MountRewardedManager::OnPowerUpExpired(engine::Ref<PowerUp> powerUp) {
    if (!powerUp || powerUp->GetPowerUpID() != PowerUpID::HoverBoard) return;
    _counter = 0.0f;
    _doCount = true;
}

// The limit is tested before the step is added, so the offer goes out one step after the counter
// passes it: with a limit of 0.04 and steps of 0.02 the counter reads 0.02, 0.04, 0.06, and the
// fourth step sends. Without a GameDataManager the limits are 180 s for the first offer and 300 s
// for later ones.
void MountRewardedManager::FixedUpdate() {
    if (!_doCount) return;
    const GameDataManager* data = GameDataManager::Instance();
    const float limit = data ? (_isFirstShown ? data->MountRewardedRegenTime() : data->MountRewardedFirstShowTime())
                             : (_isFirstShown ? 300.0f : 180.0f);
    if (_counter <= limit) {
        _counter += engine::Time::fixedDeltaTime();
        return;
    }
    DropDeadHolders();
    MountRewardedOfferHolder* nearest = nullptr;
    float best = 0.0f;
    const GameManager* game = GameManager::Instance();
    const Player* player = game ? game->GetPlayer() : nullptr;
    const engine::Vector3 from = player ? player->transform()->position() : engine::Vector3{};
    for (const auto& ref : _mountRewardedList) {
        MountRewardedOfferHolder* h = ref.get();
        if (!h || !h->isInDome) continue;
        // Squared distances sort like real ones without the root. The strict comparison below
        // leaves a tie with the offer registered first.
        const float d = (h->transform()->position() - from).sqrMagnitude();
        if (!nearest || d < best) {
            nearest = h;
            best = d;
        }
    }
    if (!nearest) {
        _counter = 0.0f;
        engine::Log::Info("No active mountRewardedAvailable");
        return;
    }
    // The offer stays in the list and can be chosen again. Counting stops until a hover-board ride
    // ends, or until the list empties and a new offer registers.
    nearest->Init();
    _isFirstShown = true;
    _doCount = false;
}
