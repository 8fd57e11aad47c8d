/*
 * Sends a gear out of the building to the buyer when a level is sold. The creator hears
 * UpgradeApplied from the UpgradeBuilding on its own object, clones the prefab, activates it,
 * gives it the buyer and the new level, and starts a jump tween. While the tween moves the gear,
 * its Update returns at once; when the jump completes, SetCanMove(true) hands the movement over
 * and the gear chases the buyer until it arrives and is destroyed. Activation comes before
 * Initialize because Awake fills the material list that Initialize colours.
 */
#include "economy/buildings/upgrade/gear_upgrade_visual_item.h"

#include <algorithm>

#include "actors/player/player_upgrade_particle_controller.h"
#include "economy/buildings/upgrade/upgrade_building.h"
#include "economy/collectables/collector.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"

ENGINE_REGISTER_COMPONENT(GearUpgradeVisualItem);
ENGINE_REGISTER_COMPONENT(GearUpgradeVisualItemCreator);

void GearUpgradeVisualItem::Describe(engine::Settings<GearUpgradeVisualItem>& s) {
    s.Field("levelUpgradeColorsData", &GearUpgradeVisualItem::levelUpgradeColorsData);
    s.Field("meshRenderer", &GearUpgradeVisualItem::meshRenderer);
    s.Field("moveSpeed", &GearUpgradeVisualItem::moveSpeed);
}

void GearUpgradeVisualItem::Awake() {
    if (auto* r = meshRenderer.get()) _materials = r->materials();
}

void GearUpgradeVisualItem::Initialize(engine::GameObject* objectToMove, int upgradeLevel) {
    _objectToMove = objectToMove;
    ChangeVisualsByUpgradeLevel(upgradeLevel);
}

void GearUpgradeVisualItem::ChangeVisualsByUpgradeLevel(int level) {
    if (!levelUpgradeColorsData || levelUpgradeColorsData->upgradeColorsByLevel.empty()) return;
    // A level past the table wears its last colours rather than none.
    const auto& table = levelUpgradeColorsData->upgradeColorsByLevel;
    // Clamps both ends: level -1 takes row 0, and level 2 with a one-row table gives min(2, 0) =
    // 0. An empty table has already returned above, so size() - 1 cannot wrap round.
    const size_t i = level < 0 ? 0 : std::min(static_cast<size_t>(level), table.size() - 1);
    ApplyLevelColors(_materials, table[i], gameObject()->name());
}

void GearUpgradeVisualItem::Update() {
    if (!_canMove) return;
    engine::GameObject* target = _objectToMove.get();
    if (!target) {
        // The buyer is gone: the gear has nowhere to go.
        engine::Destroy(gameObject());
        return;
    }
    // Aims one unit above the buyer's origin and is worked out anew each frame, so the gear
    // follows a buyer who walks on.
    const engine::Vector3 goal = target->transform()->position() + engine::Vector3{0, 1, 0};
    const engine::Vector3 here = transform()->position();
    const engine::Vector3 step = engine::Vector3::MoveTowards(here, goal, moveSpeed * engine::Time::deltaTime());
    transform()->SetPosition(step);
    // Measured from the new position, so the gear arrives in the same frame that brings it within
    // 0.3 units.
    if (engine::Vector3::Distance(step, goal) > kArrivalDistance) return;
    if (auto* particles = target->GetComponent<PlayerUpgradeParticleController>()) particles->PlayUpgradeParticle();
    _canMove = false;
    engine::Destroy(gameObject());
}

void GearUpgradeVisualItemCreator::Describe(engine::Settings<GearUpgradeVisualItemCreator>& s) {
    s.Field("upgradeVisualItemPrefab", &GearUpgradeVisualItemCreator::upgradeVisualItemPrefab);
    s.Field("creationPoint", &GearUpgradeVisualItemCreator::creationPoint);
    s.Field("jumpPoint", &GearUpgradeVisualItemCreator::jumpPoint);
    s.Field("jumpHeight", &GearUpgradeVisualItemCreator::jumpHeight);
}

void GearUpgradeVisualItemCreator::Awake() { _upgradeBuilding = GetComponent<UpgradeBuilding>(); }

void GearUpgradeVisualItemCreator::OnEnable() {
    if (auto* b = _upgradeBuilding.get()) b->UpgradeApplied.Add(this, &GearUpgradeVisualItemCreator::OnUpgradeApplied);
}

void GearUpgradeVisualItemCreator::OnDisable() {
    if (auto* b = _upgradeBuilding.get())
        b->UpgradeApplied.Remove(this, &GearUpgradeVisualItemCreator::OnUpgradeApplied);
}

void GearUpgradeVisualItemCreator::OnUpgradeApplied(int level, engine::Ref<Collector> collector) {
    const engine::GameObject* prefab = upgradeVisualItemPrefab.get();
    if (!prefab || !collector) return;
    const engine::Vector3 from = creationPoint ? creationPoint->position() : transform()->position();
    engine::GameObject* gear = engine::Instantiate(prefab, from, engine::Quaternion::identity());
    gear->SetActive(true);
    auto* item = gear->GetComponent<GearUpgradeVisualItem>();
    if (!item) return;
    item->Initialize(collector->gameObject(), level);
    // Without a jump point the gear jumps up and comes down where it started.
    const engine::Vector3 to = jumpPoint ? jumpPoint->position() : from;
    // The callback holds a Ref and looks it up when it runs, since the gear may be gone before the
    // one-second jump ends.
    engine::Ref<GearUpgradeVisualItem> ref(item);
    engine::Tween::Jump(gear->transform(), to, jumpHeight, 1, kJumpDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete(
            [ref] {
                if (auto* g = ref.get()) g->SetCanMove(true);
            },
            gear);
}
