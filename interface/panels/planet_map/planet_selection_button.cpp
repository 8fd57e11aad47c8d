/*
 * Shows or hides a button by a flag in the game record and raises a transition event when it is
 * tapped. Enabling hides the button, then a delayed routine calls Refresh, which shows it if the
 * flag is on; SetPlanetMapActivated writes the flag and applies it at once to the enabled buttons.
 * Refresh asks whether a civilization can level up, while the controller's event can start the
 * indicator later. Both paths share one endless sequence, which is killed before a restart and on
 * hiding.
 */
#include "interface/panels/planet_map/planet_selection_button.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/events/game_events.h"
#include "services/haptics/game_vibration_manager.h"
#include "world/civilization/planet_civilization_controller.h"
#include "world/records/game_save_data_controller.h"

ENGINE_REGISTER_COMPONENT(PlanetSelectionButton);

void PlanetSelectionButton::SetPlanetMapActivated(bool activated) {
    auto* records = GameSaveDataController::Instance();
    if (!records) {
        engine::Log::Error("The planet map cannot be switched: no game record in the scene");
        return;
    }
    // The flag is set before the loop because Refresh reads it back and returns early while it is
    // off.
    records->gameSaveData().isPlanetSelectionButtonActivated = activated;
    records->SaveGameData();
    for (PlanetSelectionButton* b : engine::Engine::Current().FindObjectsOfType<PlanetSelectionButton>()) {
        // A disabled button catches up by itself: its OnEnable hides it and the routine rereads
        // the flag.
        if (!b->enabled()) continue;
        if (activated)
            b->Refresh();
        else
            b->HideButton();
    }
}

bool PlanetSelectionButton::IsPlanetMapActivated() {
    auto* records = GameSaveDataController::Instance();
    return records && records->gameSaveData().isPlanetSelectionButtonActivated;
}

bool PlanetSelectionButton::IsShown() const {
    return _image && _image->enabled() && _button && _button->interactable();
}

bool PlanetSelectionButton::IsIndicatorAnimating() const { return _indicatorSequence.IsActive(); }

void PlanetSelectionButton::Awake() {
    _button = GetComponent<engine::Button>();
    _image = GetComponent<engine::Image>();
}

void PlanetSelectionButton::OnEnable() {
    if (_button) _button->onClick.Add(this, &PlanetSelectionButton::OnClicked);
    ListenToCivilization();
    // Hidden until the routine has read the flag, so a button whose map is off does not flash up.
    HideButton();
    StartRoutine(ShowWhenActivated());
}

void PlanetSelectionButton::OnDisable() {
    if (_button) _button->onClick.Remove(this, &PlanetSelectionButton::OnClicked);
    if (_listensToCivilization) {
        if (auto* civilization = PlanetCivilizationController::Instance())
            civilization->CivilizationCanLevelUp.Remove(this, &PlanetSelectionButton::OnCivilizationCanLevelUp);
        // Cleared even when the controller is already gone, so that the next OnEnable can
        // subscribe again.
        _listensToCivilization = false;
    }
    _indicatorSequence.Kill();
}

void PlanetSelectionButton::HideButton() {
    if (_image) _image->SetEnabled(false);
    if (_button) _button->SetInteractable(false);
    _indicatorSequence.Kill();
    if (civilizationLevelUpIndicator) civilizationLevelUpIndicator->SetActive(false);
}

engine::Routine PlanetSelectionButton::ShowWhenActivated() {
    co_await engine::Seconds(kShowDelay);
    // The civilization may have woken after this button.
    ListenToCivilization();
    Refresh();
}

void PlanetSelectionButton::ListenToCivilization() {
    // Both OnEnable and the delayed routine come here. The flag prevents a second subscription,
    // and it stays false while there is no controller, so the later call can retry.
    if (_listensToCivilization) return;
    if (auto* civilization = PlanetCivilizationController::Instance()) {
        civilization->CivilizationCanLevelUp.Add(this, &PlanetSelectionButton::OnCivilizationCanLevelUp);
        _listensToCivilization = true;
    }
}

void PlanetSelectionButton::Refresh() {
    if (!IsPlanetMapActivated()) return;
    if (_image) _image->SetEnabled(true);
    if (_button) _button->SetInteractable(true);
    CheckIndicator(true);
}

void PlanetSelectionButton::OnClicked() {
    GameVibrationManager::Instance()->Vibrate(VibrationType::LightImpact);
    Brindle::EventManager::Get<PlanetSelectionTransitionStarted>().Execute();
}

void PlanetSelectionButton::OnCivilizationCanLevelUp() {
    // Interactable stands for shown here: HideButton clears it and Refresh sets it, so the event
    // cannot start the indicator on a hidden button.
    if (!_button || !_button->interactable()) return;
    // The event comes every frame while a civilization is ready: restarting each time would hold the
    // animation on its first frame.
    if (IsIndicatorAnimating()) return;
    CheckIndicator(false);
}

void PlanetSelectionButton::CheckIndicator(bool checkCanLevelUp) {
    _indicatorSequence.Kill();
    engine::GameObject* indicator = civilizationLevelUpIndicator.get();
    if (!indicator) return;
    // A sequence killed in mid-shake can leave the indicator tilted, so the rotation is reset
    // before the next start.
    indicator->transform()->SetLocalRotation(engine::Quaternion::identity());
    indicator->SetActive(false);
    if (checkCanLevelUp) {
        auto* civilization = PlanetCivilizationController::Instance();
        if (!civilization || !civilization->CanAnyCivilizationLevelUp()) return;
    }
    StartIndicator();
}

void PlanetSelectionButton::StartIndicator() {
    engine::GameObject* indicator = civilizationLevelUpIndicator.get();
    if (!indicator) return;
    indicator->SetActive(true);
    engine::Transform* t = indicator->transform();
    _indicatorSequence = engine::Sequence::Create();
    // One loop with the default settings takes 4.5 s: 0.25 growing, 1 shaking, 0.25 shrinking and
    // 3 waiting. It repeats until killed, so IsIndicatorAnimating stays true through the wait as
    // well.
    _indicatorSequence.Append(engine::Tween::Scale(t, kIndicatorScaleUp, kIndicatorScaleSeconds))
        .Append(engine::Tween::ShakeRotation(t, indicatorShakeDuration, engine::Vector3(0, 0, indicatorShakeStrength),
                                             indicatorVibrato, kIndicatorShakeRandomness, true,
                                             engine::ShakeRandomness::Harmonic))
        .Append(engine::Tween::Scale(t, 1.0f, kIndicatorScaleSeconds))
        .AppendInterval(indicatorWaitDuration)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(indicator);
}
