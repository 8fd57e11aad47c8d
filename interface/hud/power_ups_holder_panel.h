#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class PowerUp;

// One running power-up on the HUD: its icon, the time left as mm:ss and a fill that empties with it.
class PowerUpInfoHolder : public engine::Component {
public:
    static constexpr float kSlideDuration = 1.0f;

    engine::Ref<engine::Image> powerUpIconImage;
    engine::Ref<engine::Text> remainingDurationText;
    engine::Ref<engine::RectTransform> powerUpInfoHolderItemsRect;
    engine::Ref<engine::Image> fillerImage;

    static void Describe(engine::Settings<PowerUpInfoHolder>& s);

    PowerUp* HoldedPowerUp() const { return _holdedPowerUp.get(); }
    // Slides the contents in from the left every time.
    void Initialize(PowerUp* powerUp);

    void LateUpdate() override;

private:
    void ShowRemaining();

    engine::Ref<PowerUp> _holdedPowerUp;
    engine::Tween _moveTween;
};

// The list of running power-ups: an entry comes with each activation of a timed power-up and goes when
// it expires; a power-up granted again while running keeps its entry.
class PowerUpsHolderPanel : public engine::Component {
public:
    engine::Ref<engine::Transform> powerUpInfosHolder;
    engine::Ref<PowerUpInfoHolder> powerUpInfoHolderPrefab;

    static void Describe(engine::Settings<PowerUpsHolderPanel>& s);

    void OnPowerUpActivated(engine::Ref<PowerUp> powerUp);
    void OnPowerUpExpired(engine::Ref<PowerUp> powerUp);
    // The entries, in order of creation.
    std::vector<PowerUpInfoHolder*> Holders() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<PowerUpInfoHolder>> _powerUpInfoHolders;
};

// "{0}/{1}" of population and capacity, shown only while there is capacity. Nothing in the game raises
// the population event yet, so the count keeps the look its scene gives it (hidden).
class PopulationIndicator : public engine::Component {
public:
    engine::Ref<engine::Text> populationAmountText;

    static void Describe(engine::Settings<PopulationIndicator>& s);

    void OnPopulationChanged(int amount, int capacity);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};
