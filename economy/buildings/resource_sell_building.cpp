/*
 * Opens the shop when a collector steps up to the building and returns to the game panel on
 * leaving. Entry hands the collector to the shop panel and starts the cover animation, whose
 * completion shows the shop; exit plays the covers shut with no callback. One stored sequence
 * serves both directions, so each run replaces the one before. Unlocking the building, with or
 * without its growing animation, ends by refreshing the navigation obstacle.
 */
#include "economy/buildings/resource_sell_building.h"

#include "economy/collectables/collector.h"
#include "engine/core/type_info.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/ui/image.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "interface/panels/ui_manager.h"

ENGINE_REGISTER_COMPONENT(ResourceSellBuilding);

using Brindle::UIManager::PanelType;
using Brindle::UIManager::UIManager;

void ResourceSellBuilding::Describe(engine::Settings<ResourceSellBuilding>& s) {
    s.Inherit<Building>();
    s.Field("interactionArea", &ResourceSellBuilding::interactionArea);
    s.Field("leftCover", &ResourceSellBuilding::leftCover);
    s.Field("rightCover", &ResourceSellBuilding::rightCover);
    s.Field("fillImage", &ResourceSellBuilding::fillImage);
}

void ResourceSellBuilding::Awake() { _navMeshObstacle = GetComponent<engine::NavMeshObstacle>(); }

void ResourceSellBuilding::OnEnable() {
    if (auto* area = interactionArea.get()) {
        area->AddListeners(this, &ResourceSellBuilding::OnUserEntered, &ResourceSellBuilding::OnUserExited);
    }
}

void ResourceSellBuilding::OnDisable() {
    if (auto* area = interactionArea.get()) {
        area->RemoveListeners(this, &ResourceSellBuilding::OnUserEntered, &ResourceSellBuilding::OnUserExited);
    }
}

void ResourceSellBuilding::OnUserEntered(engine::GameObject* user) {
    Collector* collector = user ? user->GetComponent<Collector>() : nullptr;
    if (!collector) return;
    // Set before the animation starts, so the shop already knows its collector when the covers
    // finish opening.
    if (auto* shop = UIManager::Get<IShopPanel>(PanelType::Shop)) shop->SetCollector(collector);
    PlayCoverAnim(true, [this] { OnCoversOpened(); });
}

void ResourceSellBuilding::OnCoversOpened() {
    Brindle::EventManager::Get<PopUpPanelShown>().Execute();
    UIManager::Show(PanelType::Shop, true);
}

void ResourceSellBuilding::OnUserExited(engine::GameObject* user) {
    if (user && user->GetComponent<Collector>()) PlayCoverAnim(false, nullptr);
    UIManager::Show(PanelType::Game, false);
}

void ResourceSellBuilding::PlayCoverAnim(bool open, std::function<void()> onDone) {
    // Stops the previous run first; otherwise a quick exit would leave two sequences turning the
    // same covers.
    if (_coverOpenCloseSequence) _coverOpenCloseSequence.Kill(false);
    engine::Image* fill = fillImage.get();
    // Both directions start from an empty fill. Opening runs it from 0 to 1, while closing empties
    // it at once and its tween stays at 0.
    if (fill) fill->SetFillAmount(0.0f);
    auto seq = engine::Sequence::Create();
    seq.SetTarget(this);
    bool first = true;
    // The first part is appended and the others are joined to it, so fill and covers run side by
    // side whichever of them the building has.
    auto put = [&](const engine::Tween& t) {
        if (first)
            seq.Append(t);
        else
            seq.Join(t);
        first = false;
    };
    if (fill) put(engine::Tween::FillAmount(fill, open ? 1.0f : 0.0f, kFillDuration, this).SetEase(engine::Ease::Linear));
    // OutBack swings slightly past the open angle and settles; InBack pulls back a little before
    // closing.
    const engine::Ease coverEase = open ? engine::Ease::OutBack : engine::Ease::InBack;
    if (auto* left = leftCover.get())
        put(engine::Tween::LocalRotate(left, {0.0f, 0.0f, open ? kCoverAngle : 0.0f}, kCoverDuration).SetEase(coverEase));
    // Turned by the opposite sign of the left cover, so the two open away from each other.
    if (auto* right = rightCover.get())
        put(engine::Tween::LocalRotate(right, {0.0f, 0.0f, open ? -kCoverAngle : 0.0f}, kCoverDuration)
                .SetEase(coverEase));
    // The shop opens a full second after the player steps in, whatever parts the building has.
    if (first) seq.AppendInterval(kFillDuration);
    if (onDone) seq.OnComplete(std::move(onDone), this);
    // Kept so that the next call can stop this run.
    _coverOpenCloseSequence = seq;
}

// Without animation the scale is left alone. With it, the building grows from nothing and the
// obstacle is refreshed once full size is reached, so the carved area fits the final building.
void ResourceSellBuilding::Unlock(bool withAnim) {
    if (!withAnim) {
        RefreshCarving();
        return;
    }
    transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    engine::Tween::Scale(transform(), 1.0f, kUnlockDuration)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete(this, &ResourceSellBuilding::RefreshCarving);
}

// Switching carving off and on makes the obstacle cut the navigation mesh anew at its present
// size. A building without an obstacle skips this.
void ResourceSellBuilding::RefreshCarving() {
    if (auto* obstacle = _navMeshObstacle.get()) {
        obstacle->carving = false;
        obstacle->carving = true;
    }
}
