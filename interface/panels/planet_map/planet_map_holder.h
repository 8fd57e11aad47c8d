#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "interface/panels/planet_map/planet_civilization_holder.h"
struct PlanetDataEntry;

// One planet's card on the planet map: its picture filled as far as its dome has grown, the way to
// fly there, and its civilization once the planet is full.
class PlanetMapHolder : public engine::Component {
public:
    static constexpr float kItemsOffsetX = 175.0f;
    static constexpr float kCivilizationOffsetX = 325.0f;
    static constexpr float kCivilizationOffsetY = 125.0f;

    engine::Ref<engine::Image> planetEmptyImage;
    engine::Ref<engine::Image> planetFillImage;
    engine::Ref<engine::Text> percentageText;
    engine::Ref<engine::Button> moveButton;
    engine::Ref<engine::RectTransform> itemsHolder;
    engine::Ref<PlanetCivilizationHolder> civilizationHolder;
    engine::Ref<engine::GameObject> locationIndicator;
    engine::Ref<engine::GameObject> tutorialIndicator;

    static void Describe(engine::Settings<PlanetMapHolder>& s) {
        s.Field("planetEmptyImage", &PlanetMapHolder::planetEmptyImage);
        s.Field("planetFillImage", &PlanetMapHolder::planetFillImage);
        s.Field("percentageText", &PlanetMapHolder::percentageText);
        s.Field("moveButton", &PlanetMapHolder::moveButton);
        s.Field("itemsHolder", &PlanetMapHolder::itemsHolder);
        s.Field("civilizationHolder", &PlanetMapHolder::civilizationHolder);
        s.Field("locationIndicator", &PlanetMapHolder::locationIndicator);
        s.Field("tutorialIndicator", &PlanetMapHolder::tutorialIndicator);
    }

    // `data` may be null (a planet of the order missing from the catalogue): the card then has no pictures.
    void Initialize(const PlanetDataEntry* data, int planetId, float fill, bool active, bool left);
    void ActivateTutorial();
    void SetMoveButtonInteractable(bool value);
    bool IsMoveButtonInteractable() const;

    int PlanetLevelId() const { return _planetLevelId; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMoveButtonClicked();

    int _planetLevelId = 0;
};
