#pragma once

#include <map>
#include <vector>

#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "interface/panels/panel.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

class PlanetCivilizationHolder;
class PlanetMapHolder;

// The planet map: a card per planet of the level order, from the first at the bottom up, one
// kCardSpacing apart, with a coming-soon card above the last. Rebuilt every time it opens.
class PlanetSelectionPanel : public Brindle::UIManager::Panel {
public:
    static constexpr float kFadeSeconds = 1.0f;
    // Vertical distance between two cards; the holder is moved so that the current planet's card shows.
    static constexpr float kCardSpacing = 900.0f;

    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::GameObject> planetMapHolderTemplate;
    engine::Ref<engine::GameObject> comingSoonHolderTemplate;
    engine::Ref<engine::RectTransform> planetMapsHolder;

    static void Describe(engine::Settings<PlanetSelectionPanel>& s) {
        s.Inherit<Brindle::UIManager::Panel>();
        s.Field("background", &PlanetSelectionPanel::background);
        s.Field("planetMapHolderTemplate", &PlanetSelectionPanel::planetMapHolderTemplate);
        s.Field("comingSoonHolderTemplate", &PlanetSelectionPanel::comingSoonHolderTemplate);
        s.Field("planetMapsHolder", &PlanetSelectionPanel::planetMapsHolder);
    }

    // Drives the planet's civilization card; a planet without one is ignored.
    void UpdateCivilizationTimer(int planetId, float civilizationTimer, float civilizationLevelDuration,
                                 bool isLevelCompleted);
    void ReInitializeCivilizationHolder(int planetId);
    // True from the end of the set-up until the panel closes.
    bool IsActive() const { return _isActive; }

    // The cards of this opening, in level order (the coming-soon card is not among them).
    const std::vector<engine::Ref<PlanetMapHolder>>& Cards() const { return _planetMapHolders; }
    PlanetCivilizationHolder* CivilizationHolder(int planetId) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    void Clear();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Tween _fadeTween;
    std::vector<engine::Ref<PlanetMapHolder>> _planetMapHolders;
    engine::Ref<engine::GameObject> _comingSoonHolder;
    std::map<int, engine::Ref<PlanetCivilizationHolder>> _civilizationHolders;
    bool _isActive = false;
};
