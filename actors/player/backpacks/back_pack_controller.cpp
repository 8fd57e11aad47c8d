/*
 * Swaps the backpack model: the old copy goes first, and a null template leaves the back bare.
 * Without a placeholder the copy hangs on this object's own transform.
 */
#include "actors/player/backpacks/back_pack_controller.h"

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(BackPackController);

void BackPackController::ChangeBackPack(const engine::GameObject* backPackTemplate) {
    if (_currentBackPack) engine::Destroy(_currentBackPack.get());
    _currentBackPack = nullptr;
    if (!backPackTemplate) return;
    engine::Transform* parent = backPackPlaceHolder ? backPackPlaceHolder.get() : transform();
    _currentBackPack = engine::Instantiate(backPackTemplate, parent, false);
}
