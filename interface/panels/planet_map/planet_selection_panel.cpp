/*
 * Builds a vertical stack of planet cards from the level order, the dome fill ratios and the
 * planet catalogue each time the panel is enabled. Build clears the previous cards, starts a
 * fade-in, creates and initializes one card per planet, handles the first-opening tutorial, and
 * finally shifts the holder to the current planet. Along the way it fills a map from planet id to
 * civilization holder, which the timer and re-initialize calls use to reach the right card.
 * Disabling stops the fade but keeps the cards until the next Build.
 */
#include "interface/panels/planet_map/planet_selection_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "interface/panels/planet_map/planet_civilization_holder.h"
#include "interface/panels/planet_map/planet_map_holder.h"
#include "world/flow/level_manager.h"
#include "world/planet/planet_data_manager.h"
#include "world/records/game_save_data_controller.h"
#include "world/records/planet_save_manager.h"

ENGINE_REGISTER_COMPONENT(PlanetSelectionPanel);

void PlanetSelectionPanel::Awake() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    // The fade in Build works on a canvas group, so one is added when the object has none.
    if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
}

void PlanetSelectionPanel::OnEnable() { Build(); }

void PlanetSelectionPanel::OnDisable() {
    _isActive = false;
    _fadeTween.Kill();
}

void PlanetSelectionPanel::Clear() {
    // The objects are destroyed while the references still lead to them; only then are the
    // containers emptied.
    for (const auto& card : _planetMapHolders)
        if (card) engine::Destroy(card->gameObject());
    if (_comingSoonHolder) engine::Destroy(_comingSoonHolder.get());
    _planetMapHolders.clear();
    _comingSoonHolder.reset();
    _civilizationHolders.clear();
}

PlanetCivilizationHolder* PlanetSelectionPanel::CivilizationHolder(int planetId) const {
    auto it = _civilizationHolders.find(planetId);
    return it == _civilizationHolders.end() ? nullptr : it->second.get();
}

void PlanetSelectionPanel::Build() {
    if (background) background->SetAnchoredPosition({0.0f, 0.0f});
    Clear();
    // A fade left running would go on changing the alpha that is set to 0 below.
    _fadeTween.Kill();
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        group->SetAlpha(0.0f);
        _fadeTween = engine::Tween::Fade(group, 1.0f, kFadeSeconds, this).SetEase(engine::Ease::InOutSine);
    }

    auto* levels = LevelManager::Instance();
    auto* records = PlanetSaveManager::Instance();
    auto* gameRecords = GameSaveDataController::Instance();
    const PlanetDataManager* catalogue = PlanetDataManager::Instance();
    // Without a holder the cards go directly under the panel, and the shift to the current planet
    // at the end is skipped.
    engine::Transform* holder = planetMapsHolder ? planetMapsHolder.get() : transform();
    const int currentId = levels ? levels->CurrentLevelID() : 0;
    // Positions in the order stand for ids: the current card and the one after it are found by index.
    int currentIndex = -1;
    const std::vector<Brindle::LevelManager::LevelOrderIndex> order =
        levels ? levels->LevelOrder() : std::vector<Brindle::LevelManager::LevelOrderIndex>{};
    // With no level manager the order is empty and the index stays -1; the same happens when the
    // current id is not in the order. The tutorial is then left out and the holder rests at 0.
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].LevelID == currentId) currentIndex = static_cast<int>(i);

    PlanetMapHolder* currentCard = nullptr;
    bool currentLockedForTutorial = false;
    // Starts full so that the first planet counts as following a completed one. Fills of 1.0, 0.4
    // and 0.0 hand Initialize true, true and false.
    float previousFill = 1.0f;
    for (size_t i = 0; i < order.size(); ++i) {
        const int planetId = order[i].LevelID;
        engine::GameObject* object =
            planetMapHolderTemplate ? engine::Instantiate(planetMapHolderTemplate.get(), holder) : nullptr;
        PlanetMapHolder* card = object ? object->GetComponent<PlanetMapHolder>() : nullptr;
        // Every planet uses the same template, so one failure ends the loop instead of logging the
        // error for each planet.
        if (!card) {
            engine::Log::Error("PlanetSelectionPanel: the card template has no PlanetMapHolder; the map is empty");
            if (object) engine::Destroy(object);
            break;
        }
        // The first planet at the bottom, each next one a card higher.
        if (auto* rect = object->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0.0f, kCardSpacing * static_cast<float>(i)});
        object->SetActive(true);
        const float fill = records ? records->GetDomeFillRatio(planetId) : 0.0f;
        const PlanetDataEntry* data = catalogue ? catalogue->GetPlanetDataEntryByPlanetId(planetId) : nullptr;
        card->Initialize(data, planetId, fill, previousFill >= 1.0f, i % 2 == 1);
        previousFill = fill;
        _planetMapHolders.emplace_back(card);
        // Planets whose card has no civilization holder get no entry, and CivilizationHolder then
        // returns null for them.
        if (card->civilizationHolder) _civilizationHolders[planetId] = card->civilizationHolder;

        // The current card comes up one pass before the next one, so the record still says "not
        // opened" when both are handled.
        if (gameRecords && !gameRecords->IsPlanetSelectionPanelFirstTimeOpened()) {
            // The current card is held back only to point at the next planet; the last planet has none.
            const bool hasNext = currentIndex >= 0 && currentIndex + 1 < static_cast<int>(order.size());
            if (static_cast<int>(i) == currentIndex && hasNext) {
                card->SetMoveButtonInteractable(false);
                currentLockedForTutorial = true;
            } else if (currentIndex >= 0 && static_cast<int>(i) == currentIndex + 1) {
                card->ActivateTutorial();
                // Recorded only when a next card was there to point at; an opening on the last
                // planet leaves the tutorial for a later one.
                gameRecords->SetPlanetSelectionPanelFirstTimeOpened();
            }
        }
        if (static_cast<int>(i) == currentIndex) currentCard = card;
    }

    // The map is left only through a move button: when no other card offers one, the current card's
    // stays usable, and it flies the player back.
    if (currentCard && currentLockedForTutorial) {
        // This has to wait until all cards exist, since a card after the current one may be the
        // one with a usable move button.
        bool anyOther = false;
        for (const auto& card : _planetMapHolders)
            if (card && card.get() != currentCard && card->IsMoveButtonInteractable()) anyOther = true;
        if (!anyOther) currentCard->SetMoveButtonInteractable(true);
    }

    if (comingSoonHolderTemplate) {
        engine::GameObject* comingSoon = engine::Instantiate(comingSoonHolderTemplate.get(), holder);
        // Takes the slot after the last card: with three cards at 0, 900 and 1800 it sits at 2700.
        if (auto* rect = comingSoon->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0.0f, kCardSpacing * static_cast<float>(_planetMapHolders.size())});
        comingSoon->SetActive(true);
        _comingSoonHolder = comingSoon;
    }
    // Cancels the current card's own offset: index 2 puts the card at 1800 and the holder at
    // -1800, so the card lands at 0. An index of -1 is treated as 0.
    if (planetMapsHolder)
        planetMapsHolder->SetAnchoredPosition({0.0f, -kCardSpacing * static_cast<float>(std::max(currentIndex, 0))});
    _isActive = true;
}

void PlanetSelectionPanel::UpdateCivilizationTimer(int planetId, float civilizationTimer,
                                                   float civilizationLevelDuration, bool isLevelCompleted) {
    // A card that is hidden in the hierarchy is not updated.
    if (PlanetCivilizationHolder* card = CivilizationHolder(planetId))
        if (card->gameObject()->activeInHierarchy())
            card->UpdateUI(civilizationTimer, civilizationLevelDuration, isLevelCompleted);
}

void PlanetSelectionPanel::ReInitializeCivilizationHolder(int planetId) {
    if (PlanetCivilizationHolder* card = CivilizationHolder(planetId)) card->Initialize(planetId);
}
