#pragma once

#include "engine/core/object.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/haptics/game_vibration_manager.h"

// A rewarded ad asked for by a panel or a row: when one is ready a success haptic plays and it shows;
// `watched` runs when it was watched, `failed` when it did not pay, `unavailable` when none was ready.
// An owner gone before the answer hears nothing.
template <class T>
void ShowRewardedFor(T* owner, void (T::*watched)(), void (T::*unavailable)() = nullptr, void (T::*failed)() = nullptr) {
    GameAdvertisementManager* ads = GameAdvertisementManager::Instance();
    if (!ads) return;
    engine::Ref<T> self(owner);
    auto call = [self](void (T::*member)()) {
        if (T* me = self.get(); me && member) (me->*member)();
    };
    ads->HasRewarded(
        [self, call, watched, failed] {
            GameAdvertisementManager* ads = GameAdvertisementManager::Instance();
            if (!ads || !self) return;
            if (GameVibrationManager* haptics = GameVibrationManager::Instance()) haptics->Vibrate(VibrationType::Success);
            ads->ShowRewarded([call, watched] { call(watched); }, [call, failed] { call(failed); });
        },
        [call, unavailable] { call(unavailable); });
}
