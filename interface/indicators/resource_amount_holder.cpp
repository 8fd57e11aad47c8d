/*
 * Fills one line of a sign, with icon and text both optional. Initialize sets the two, later
 * updates only the text: 4 with capacity -1 reads "4", with capacity 0 "4/0".
 */
#include "interface/indicators/resource_amount_holder.h"

#include <fmt/format.h>

#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(ResourceAmountHolder);

void ResourceAmountHolder::Initialize(const engine::AssetRef<engine::Sprite>& resourceSprite, int amount,
                                      int capacity) {
    if (resourceImage) resourceImage->SetSprite(resourceSprite);
    UpdateResourceAmountHolder(amount, capacity);
}

void ResourceAmountHolder::UpdateResourceAmountHolder(int amount, int capacity) {
    if (!resourceAmountText) return;
    resourceAmountText->SetText(capacity < 0 ? fmt::format("{}", amount) : fmt::format("{}/{}", amount, capacity));
}
