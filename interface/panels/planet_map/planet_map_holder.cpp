/*
 * Fills one planet card from the values handed to it and passes a tap on its move button to
 * PlanetSelectionController. Initialize sets up the whole card in one go, so ActivateTutorial and
 * SetMoveButtonInteractable are adjustments that have to come after it. The tap handler is
 * attached only while the card is enabled and sends the id that Initialize stored. References are
 * checked before use, so a card with parts missing still shows the rest.
 */
#include "interface/panels/planet_map/planet_map_holder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "interface/panels/planet_map/planet_civilization_holder.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet_data_entry.h"
#include "world/planet_selection/planet_selection_controller.h"

ENGINE_REGISTER_COMPONENT(PlanetMapHolder);

void PlanetMapHolder::Initialize(const PlanetDataEntry* data, int planetId, float fill, bool active, bool left) {
    _planetLevelId = planetId;
    if (data) {
        if (planetEmptyImage) planetEmptyImage->SetSprite(data->emptyPlanetSprite);
        if (planetFillImage) planetFillImage->SetSprite(data->fullPlanetSprite);
    }
    // Clamped ahead of all its uses: 1.3 becomes 1, which reads %100 and shows the civilization.
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (planetFillImage) planetFillImage->SetFillAmount(fill);
    // Cut, not rounded: 0.999 reads %99, so %100 is kept for a full planet.
    if (percentageText) percentageText->SetText(fmt::format("%{}", static_cast<int>(std::trunc(fill * 100.0f))));

    // The picture and the civilization go to opposite sides: with `left`, -175 for the items and
    // +325 for the civilization.
    if (itemsHolder) itemsHolder->SetAnchoredPosition({left ? -kItemsOffsetX : kItemsOffsetX, 0.0f});
    if (PlanetCivilizationHolder* civilization = civilizationHolder.get()) {
        if (auto* rect = civilization->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({left ? kCivilizationOffsetX : -kCivilizationOffsetX, kCivilizationOffsetY});
    }
    SetMoveButtonInteractable(active);

    if (PlanetCivilizationHolder* civilization = civilizationHolder.get()) {
        if (fill >= 1.0f) {
            // Set up first, so that its enable handler sees this planet.
            civilization->Initialize(planetId);
            civilization->gameObject()->SetActive(true);
        } else {
            civilization->gameObject()->SetActive(false);
        }
    }
    auto* levels = LevelManager::Instance();
    if (locationIndicator) locationIndicator->SetActive(levels && levels->CurrentLevelID() == planetId);
    // Hidden again by each Initialize, so an earlier ActivateTutorial is undone here.
    if (tutorialIndicator) tutorialIndicator->SetActive(false);
}

void PlanetMapHolder::ActivateTutorial() {
    if (tutorialIndicator) tutorialIndicator->SetActive(true);
}

void PlanetMapHolder::SetMoveButtonInteractable(bool value) {
    if (moveButton) moveButton->SetInteractable(value);
}

bool PlanetMapHolder::IsMoveButtonInteractable() const { return moveButton && moveButton->interactable(); }

void PlanetMapHolder::OnEnable() {
    if (moveButton) moveButton->onClick.Add(this, &PlanetMapHolder::OnMoveButtonClicked);
}

// Mirrors OnEnable, so that a disabled card no longer answers the button.
void PlanetMapHolder::OnDisable() {
    if (moveButton) moveButton->onClick.Remove(this, &PlanetMapHolder::OnMoveButtonClicked);
}

void PlanetMapHolder::OnMoveButtonClicked() {
    if (auto* selection = PlanetSelectionController::Instance()) selection->PlanetSelected(_planetLevelId);
}
