#pragma once

#include <functional>

#include "economy/areas/interaction_area.h"
#include "economy/buildings/building.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"
#include "engine/tween/tween.h"
#include "framework/events/shared_interfaces.h"

class Collector;
namespace engine {
class Image;
class NavMeshObstacle;
}  // namespace engine

// What the shop panel offers the sell building: the collector whose bag the player sells from.
class IShopPanel {
public:
    virtual ~IShopPanel() = default;
    virtual void SetCollector(Collector* collector) = 0;
};

// The planet's shop: stepping in swings its covers open while a bar fills for a second, then the shop
// panel opens over the HUD; stepping out closes the covers and brings the HUD back.
class ResourceSellBuilding : public Building, public IUnlockable {
public:
    static constexpr float kFillDuration = 1.0f;
    static constexpr float kCoverDuration = 0.5f;
    static constexpr float kCoverAngle = 120.0f;
    static constexpr float kUnlockDuration = 0.5f;

    engine::Ref<InteractionArea> interactionArea;
    engine::Ref<engine::Transform> leftCover;
    engine::Ref<engine::Transform> rightCover;
    engine::Ref<engine::Image> fillImage;

    static void Describe(engine::Settings<ResourceSellBuilding>& s);

    ResourceSellBuilding() { buildingId = ::BuildingId::ResourceSell; }

    void PlayCoverAnim(bool open, std::function<void()> onDone);
    void Unlock(bool withAnim) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUserEntered(engine::GameObject* user);
    void OnUserExited(engine::GameObject* user);
    void OnCoversOpened();
    void RefreshCarving();

    engine::Sequence _coverOpenCloseSequence;
    engine::Ref<engine::NavMeshObstacle> _navMeshObstacle;
};
