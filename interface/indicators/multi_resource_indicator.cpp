/*
 * Keeps one line per resource kind and reuses it on later updates. UpdateIndicator first refreshes
 * or makes a line for the kinds it is given, then goes over its lines again to switch off the
 * unwanted ones. Lines are hidden, not removed, so a returning kind gets its old place back.
 * ShowResourceIndicator fades the sign as a whole and leaves the lines alone.
 */
#include "interface/indicators/multi_resource_indicator.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "interface/currency/resource_sprites.h"
#include "interface/indicators/fade_rule.h"

ENGINE_REGISTER_COMPONENT(MultiResourceIndicator);

engine::CanvasGroup* MultiResourceIndicator::Group() {
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
    return _canvasGroup.get();
}

ResourceAmountHolder* MultiResourceIndicator::GetHolder(ResourceType type) const {
    for (const auto& [t, h] : _holders)
        if (t == type) return h.get();
    return nullptr;
}

std::vector<ResourceAmountHolder*> MultiResourceIndicator::Holders() const {
    std::vector<ResourceAmountHolder*> out;
    for (const auto& [t, h] : _holders)
        if (h) out.push_back(h.get());
    return out;
}

void MultiResourceIndicator::UpdateIndicator(const std::map<ResourceType, int>& amounts) {
    for (const auto& [type, amount] : amounts) {
        if (ResourceAmountHolder* h = GetHolder(type)) {
            h->UpdateResourceAmountHolder(amount, -1);
            h->gameObject()->SetActive(true);
            continue;
        }
        if (!resourceAmountHolderTemplate) continue;
        engine::Transform* parent =
            resourceAmountHoldersContainer ? resourceAmountHoldersContainer.get() : transform();
        engine::GameObject* copy = engine::Instantiate(resourceAmountHolderTemplate->gameObject(), parent, false);
        if (!copy) continue;
        auto* holder = copy->GetComponent<ResourceAmountHolder>();
        if (!holder) continue;
        holder->Initialize(ResourceSprites::Find(type), amount, -1);
        // GetHolder also returns null for an entry whose line is null. Dropping that entry keeps
        // one per kind, and the new line goes to the end.
        std::erase_if(_holders, [type](const auto& e) { return e.first == type; });
        _holders.emplace_back(type, holder);
    }
    for (const auto& [type, h] : _holders) {
        if (!h) continue;
        auto it = amounts.find(type);
        // With zeros shown, being in the map is enough, even for a negative amount.
        const bool keep = it != amounts.end() && (it->second > 0 || showZeroAmountResources);
        if (!keep) h->gameObject()->SetActive(false);
    }
}

void MultiResourceIndicator::ShowResourceIndicator(bool show) { SignFade::Apply(Group(), _fadeTween, show); }
