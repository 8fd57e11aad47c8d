#pragma once

#include "engine/core/object.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/haptics/game_vibration_manager.h"

namespace rewarded_ad_flow {

template <class T>
void Run(T* owner, bool hapticWhenReady, void (T::*watched)(), void (T::*unavailable)(), void (T::*failed)()) {
    GameAdvertisementManager* ads = GameAdvertisementManager::Instance();
    if (!ads) return;
    engine::Ref<T> self(owner);
    auto call = [self](void (T::*member)()) {
        if (T* me = self.get(); me && member) (me->*member)();
    };
    ads->HasRewarded(
        [self, call, hapticWhenReady, watched, failed] {
            GameAdvertisementManager* ads = GameAdvertisementManager::Instance();
            if (!ads || !self) return;
            if (hapticWhenReady) GameVibrationManager::Instance()->Vibrate(VibrationType::Success);
            ads->ShowRewarded([call, watched] { call(watched); }, [call, failed] { call(failed); });
        },
        [call, unavailable] { call(unavailable); });
}

}  // namespace rewarded_ad_flow

// A rewarded ad asked for by a panel or a row: when one is ready a success haptic plays and it shows;
// `watched` runs when it was watched, `failed` when it did not pay, `unavailable` when none was ready.
// An owner gone before the answer hears nothing.
template <class T>
void ShowRewardedFor(T* owner, void (T::*watched)(), void (T::*unavailable)() = nullptr, void (T::*failed)() = nullptr) {
    rewarded_ad_flow::Run<T>(owner, true, watched, unavailable, failed);
}

// The same without the haptic when the ad is ready, and with nothing done when none is ready or it does
// not pay: the world panels over buildings and offers ask this way.
template <class T>
void ShowRewardedQuietlyFor(T* owner, void (T::*watched)()) {
    rewarded_ad_flow::Run<T>(owner, false, watched, nullptr, nullptr);
}
