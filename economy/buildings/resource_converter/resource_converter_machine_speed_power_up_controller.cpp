/*
 * Runs a timed speed boost on a resource converter in exchange for a rewarded ad. Stepping into
 * the interaction area shows the ad button, a click leads through the ad callbacks to
 * OfferAccepted, and Update then counts the time down until ExpirePowerUp restores the base
 * period. A boost found in the loaded record joins the same countdown without an ad. The time left
 * is handed to the machine, whose save record carries it across restarts.
 */
#include "economy/buildings/resource_converter/resource_converter_machine_speed_power_up_controller.h"

#include <cmath>

#include <fmt/format.h>

#include "economy/areas/interaction_area.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/ui/text.h"
#include "framework/utility/utility.h"
#include "interface/widgets/rewarded_button.h"
#include "services/ads/game_advertisement_manager.h"
#include "services/analytics/game_event_manager.h"

ENGINE_REGISTER_COMPONENT(ResourceConverterMachineSpeedPowerUpController);

using Self = ResourceConverterMachineSpeedPowerUpController;

// The countdown, the active flag and the save timer are absent here because they are runtime
// state; the time left persists through the machine's record instead.
void Self::Describe(engine::Settings<Self>& s) {
    s.Field("speedIncreaseMultiplier", &Self::speedIncreaseMultiplier);
    s.Field("duration", &Self::duration);
    s.Field("interactionArea", &Self::interactionArea);
    s.Field("converterModel", &Self::converterModel);
    s.Field("speedUpParticles", &Self::speedUpParticles);
    s.Field("shakeAmount", &Self::shakeAmount);
    s.Field("shakeSpeed", &Self::shakeSpeed);
    s.Field("speedIncreaseButton", &Self::speedIncreaseButton);
    s.Field("speedIncreaserDurationTextOnRwButton", &Self::speedIncreaserDurationTextOnRwButton);
    s.Field("speedIncreaseMultiplierTextOnRwButton", &Self::speedIncreaseMultiplierTextOnRwButton);
    s.Field("remainingTimeIndicator", &Self::remainingTimeIndicator);
    s.Field("speedIncreaseMultiplierTextOnIndicator", &Self::speedIncreaseMultiplierTextOnIndicator);
    s.Field("remainingTimeTextOnIndicator", &Self::remainingTimeTextOnIndicator);
}

namespace {
// Formats without padding zeros, so 2.5 reads "2.5" where std::to_string would give "2.500000".
std::string Plain(float v) { return fmt::format("{}", v); }
}  // namespace

// Finds the machine that OnEnable subscribes to, and hides the button and indicator until an area
// entry, an accepted offer or a loaded boost shows them.
void Self::Awake() {
    _resourceConverterMachine = GetComponent<ResourceConverterMachine>();
    ShowButton(false);
    if (auto* r = remainingTimeIndicator.get()) r->SetActive(false);
}

void Self::OnEnable() {
    // This has to be in place before the record finishes loading, or a saved boost would not
    // resume.
    if (auto* m = _resourceConverterMachine.get()) m->SaveDataLoadingCompleted.Add(this, &Self::OnSaveDataLoadingCompleted);
    if (auto* a = interactionArea.get()) {
        a->AddListeners(this, &Self::OnUserEntered, &Self::OnUserExited);
    }
    if (auto* b = speedIncreaseButton.get()) b->ButtonClicked.Add(this, &Self::OnButtonClicked);
}

void Self::OnDisable() {
    if (auto* m = _resourceConverterMachine.get())
        m->SaveDataLoadingCompleted.Remove(this, &Self::OnSaveDataLoadingCompleted);
    if (auto* a = interactionArea.get()) {
        a->RemoveListeners(this, &Self::OnUserEntered, &Self::OnUserExited);
    }
    if (auto* b = speedIncreaseButton.get()) b->ButtonClicked.Remove(this, &Self::OnButtonClicked);
}

void Self::ShowButton(bool show) {
    if (auto* b = speedIncreaseButton.get()) b->gameObject()->SetActive(show);
}

void Self::OnUserEntered(engine::GameObject*) {
    // A running boost offers no second ad.
    if (_speedUpActive) {
        ShowButton(false);
        return;
    }
    if (auto* t = speedIncreaserDurationTextOnRwButton.get()) t->SetText(fmt::format("For {}sec.", Plain(duration)));
    if (auto* t = speedIncreaseMultiplierTextOnRwButton.get())
        t->SetText(fmt::format("    x{}\nSpeed", Plain(speedIncreaseMultiplier)));
    ShowButton(true);
    if (auto* b = speedIncreaseButton.get()) {
        // The state is refreshed before IsLoadingActive is read. While the ad is loading the
        // duration text is blanked, and the next entry writes it again.
        b->UpdateButtonState();
        if (b->IsLoadingActive())
            if (auto* t = speedIncreaserDurationTextOnRwButton.get()) t->SetText("");
    }
}

void Self::OnUserExited(engine::GameObject*) { ShowButton(false); }

void Self::OnButtonClicked(bool online) {
    if (!online) return;
    GameAdvertisementManager* ads = GameAdvertisementManager::Instance();
    if (!ads) return;
    // The ad callbacks can run long after this click has returned, so they hold a Ref and resolve
    // it at the last moment instead of keeping a raw this.
    engine::Ref<Self> self(this);
    // Two steps: ask whether a rewarded ad is available, then show it. The boost starts from the
    // inner callback, and the manager is looked up again because time may have passed.
    ads->HasRewarded([self] {
        auto* ads = GameAdvertisementManager::Instance();
        if (!ads) return;
        ads->ShowRewarded([self] {
            if (auto* me = self.get()) me->OfferAccepted();
        });
    });
}

void Self::OfferAccepted() {
    ResourceConverterMachine* m = _resourceConverterMachine.get();
    // An acceptance during a running boost is ignored, so the time left is not refilled and the
    // event is not sent twice.
    if (!m || _speedUpActive) return;
    GameEventManager::Instance()->OfferAccepted(
        OfferType::PowerUp, fmt::format("ConverterSpeedUp_{}_{}", engine::EnumName(m->toResourceType), m->converterId),
        true);
    ShowButton(false);
    if (auto* r = remainingTimeIndicator.get()) r->SetActive(true);
    _speedUpActive = true;
    _remainingDuration = duration;
    // conversionFrequency is a period in seconds, so dividing it speeds the machine up: 0.9 with a
    // multiplier of 3 gives 0.3. The division starts from the base value each time, so boosts do
    // not compound.
    m->SetConversionFrequency(m->conversionFrequency / speedIncreaseMultiplier);
    if (auto* p = speedUpParticles.get()) p->SetActive(true);
    _saveTimer = 0.0f;
    // Passing true stores the full duration at once, so a restart right after the ad keeps the
    // reward.
    m->SetRemainingDurationForSpeedPowerUp(_remainingDuration, true);
}

// Resumes a saved boost with the time that was left, for example 20 s of an original 60, not with
// the full duration. A value of zero or less leaves the machine at its base period.
void Self::OnSaveDataLoadingCompleted(ResourceConverterSaveData record) {
    ResourceConverterMachine* m = _resourceConverterMachine.get();
    if (!m) return;
    _remainingDuration = record.remainingDurationForSpeedPowerUp;
    if (_remainingDuration <= 0.0f) return;
    _speedUpActive = true;
    m->SetConversionFrequency(m->conversionFrequency / speedIncreaseMultiplier);
    if (auto* p = speedUpParticles.get()) p->SetActive(true);
    if (auto* r = remainingTimeIndicator.get()) r->SetActive(true);
}

void Self::Update() {
    if (!_speedUpActive) return;
    ResourceConverterMachine* m = _resourceConverterMachine.get();
    if (!m) return;
    const float dt = engine::Time::deltaTime();
    _remainingDuration -= dt;
    // Checked before saving and shaking, so a finished boost does not write a negative time or
    // move the model again.
    if (_remainingDuration <= 0.0f) {
        ExpirePowerUp();
        return;
    }
    // With nothing waiting, the time left is saved once per kIdleSaveInterval rather than every
    // frame. With input waiting, the machine gets the new value each frame with the save flag off.
    if (m->ResourceAmountToBeConverting() <= 0) {
        _saveTimer += dt;
        if (_saveTimer >= kIdleSaveInterval) {
            _saveTimer = 0.0f;
            m->SetRemainingDurationForSpeedPowerUp(_remainingDuration, true);
        }
    } else {
        m->SetRemainingDurationForSpeedPowerUp(_remainingDuration, false);
    }
    if (auto* model = converterModel.get()) {
        // Both axes use the same sine, so the model swings along a straight diagonal: with
        // shakeAmount 0.1, x stays within 0.1 and z within 0.05 of the local origin. The position
        // is absolute, so the model must rest at local zero.
        const float s = std::sin(engine::Time::time() * shakeSpeed);
        model->SetLocalPosition({shakeAmount * s, 0.0f, shakeAmount * 0.5f * s});
    }
    if (auto* t = remainingTimeTextOnIndicator.get()) t->SetText(Utility::ConvertSecondsToMinSecString(_remainingDuration));
    if (auto* t = speedIncreaseMultiplierTextOnIndicator.get())
        t->SetText(fmt::format("x{}", static_cast<int>(speedIncreaseMultiplier)));
}

void Self::ExpirePowerUp() {
    // Cleared first, so Update returns early from the next frame on.
    _speedUpActive = false;
    _remainingDuration = 0.0f;
    if (auto* m = _resourceConverterMachine.get()) m->SetConversionFrequency(m->conversionFrequency);
    if (auto* model = converterModel.get()) model->SetLocalPosition({0, 0, 0});
    if (auto* p = speedUpParticles.get()) p->SetActive(false);
    _saveTimer = 0.0f;
    if (auto* r = remainingTimeIndicator.get()) r->SetActive(false);
    // Storing zero keeps the next load from resuming a boost that has run out.
    if (auto* m = _resourceConverterMachine.get()) m->SetRemainingDurationForSpeedPowerUp(0.0f, true);
}
