#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/core/vector.h"
#include "framework/events/shared_interfaces.h"
#include "progression/offers/rewarded_offer_holder.h"
#include "progression/powerups/power_up_id.h"

class Dome;
class PowerUp;

// A mount for an ad. It is not on the planet from the start: once the dome has grown over it, the
// scheduler picks it and a short camera sequence shows the mount walking in; only then can it be taken.
class MountRewardedOfferHolder : public RewardedOfferHolder, public ISequenceable {
public:
    static constexpr const char* kMoveParameter = "move";
    static const int Move;

    bool isInDome = false;
    PowerUpID powerUpID = PowerUpID::MountDino1;
    engine::Ref<engine::GameObject> visuals;
    engine::Ref<engine::Transform> comeDirection;
    engine::Ref<engine::Transform> mountTransform;
    float speed = 15.0f;
    float growRadiusOffset = 0.0f;

    static void Describe(engine::Settings<MountRewardedOfferHolder>& s) {
        s.Inherit<RewardedOfferHolder>();
        s.Field("isInDome", &MountRewardedOfferHolder::isInDome);
        s.Field("powerUpID", &MountRewardedOfferHolder::powerUpID);
        s.Field("visuals", &MountRewardedOfferHolder::visuals);
        s.Field("comeDirection", &MountRewardedOfferHolder::comeDirection);
        s.Field("mountTransform", &MountRewardedOfferHolder::mountTransform);
        s.Field("speed", &MountRewardedOfferHolder::speed);
        s.Field("growRadiusOffset", &MountRewardedOfferHolder::growRadiusOffset);
    }

    MountRewardedOfferHolder() { offerType = OfferType::PowerUp; }

    bool IsInitFinished() const { return _isInitFinish; }
    // Called by the scheduler: queues the arrival sequence.
    void Init();
    void MountMoveInit();
    void SetCurveWorld(engine::Vector3 point);
    void PowerUpActivationActions();
    void OfferAccepted(bool withRw) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Initialize() override {}
    void OnUserEnteredInteractionArea(engine::GameObject* user) override;

private:
    void OnDomeSizeIncreased(engine::Ref<Dome> dome);
    void OnAdWatched();
    void OnMountArrived();
    void OnCameraBack();
    // Ends a sequence cut short (the holder going away mid-way) so the camera queue moves on.
    void AbandonSequence();

    std::shared_ptr<PowerUpData> _powerUpData;
    bool _isInitFinish = false;
    bool _sequenceQueued = false;
    bool _sequenceRunning = false;
    engine::Tween _mountMove;
    engine::Tween _animatorDelay;
    engine::Tween _cameraDelay;
};

// Sends the mount offers in, one at a time, on a counter of physics steps: the first after
// MountRewardedFirstShowTime, each later one MountRewardedRegenTime after a hover-board ride ends.
class MountRewardedManager : public engine::Component {
public:
    static void Describe(engine::Settings<MountRewardedManager>&) {}

    static MountRewardedManager* Instance();

    void AddMountRewardedToList(MountRewardedOfferHolder* holder);
    void RemoveMountRewardedToList(MountRewardedOfferHolder* holder);

    bool IsCounting() const { return _doCount; }
    bool IsFirstShown() const { return _isFirstShown; }
    float Counter() const { return _counter; }
    size_t RegisteredCount() const { return _mountRewardedList.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnPowerUpActivated(engine::Ref<PowerUp> powerUp);
    void OnPowerUpExpired(engine::Ref<PowerUp> powerUp);
    void DropDeadHolders();

    std::vector<engine::Ref<MountRewardedOfferHolder>> _mountRewardedList;
    bool _isFirstShown = false;
    bool _doCount = false;
    float _counter = 0.0f;
};
