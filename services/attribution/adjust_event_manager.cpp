/*
 * Looks up the token for an event id, tracks it with the attribution vendor and keeps the ids
 * already sent in a saved record. Awake claims the single live slot and loads the record, Start
 * runs the day-one check against it, and OnDestroy frees the slot. A send changes the record in
 * memory before handing it to the store, so IsAdjustEventSent sees it at once.
 */
#include "services/attribution/adjust_event_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "framework/save/save_manager.h"
#include "services/game_state.h"
#include "services/vendor/vendor_registry.h"

ENGINE_REGISTER_COMPONENT(AdjustEventManager);
ENGINE_REGISTER_RECORD(AdjustEventsSaveData, "AdjustEventsSaveData");

namespace {

engine::Ref<AdjustEventManager>& Live() {
    static engine::Ref<AdjustEventManager> instance;
    return instance;
}

}  // namespace

AdjustEventManager* AdjustEventManager::Instance() {
    if (AdjustEventManager* live = Live().get()) return live;
    static AdjustEventManager standBy;
    return &standBy;
}

void AdjustEventManager::Awake() {
    // A second manager leaves the slot and the stored record alone. Start and OnDestroy compare
    // the slot with this, so a duplicate neither runs the check nor frees the slot of the live
    // manager.
    if (AdjustEventManager* live = Live().get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    Live() = this;
    if (auto* store = Brindle::SaveManager::SaveManager::Instance())
        _saveData = store->LoadSaveData<AdjustEventsSaveData>(kSaveId).ValueOrNew();
}

void AdjustEventManager::Start() {
    if (Live().get() == this) CheckDayOneRetention();
}

void AdjustEventManager::OnDestroy() {
    if (Live().get() == this) Live().reset();
}

bool AdjustEventManager::IsAdjustEventSent(AdjustEventId id) const {
    const auto& sent = _saveData->sentAdjustEvents;
    return std::find(sent.begin(), sent.end(), id) != sent.end();
}

void AdjustEventManager::SendOneTimeAdjustEvent(AdjustEventId id) {
    auto entry = std::find_if(adjustEventTokens.begin(), adjustEventTokens.end(),
                              [id](const AdjustEventIdTokenEntry& e) { return e.adjustEventId == id; });
    if (entry == adjustEventTokens.end()) return;
    vendor::VendorRegistry::Attribution().TrackEvent(entry->token);
    // A repeated send is tracked again, but its id is not added to the list twice.
    if (!IsAdjustEventSent(id)) _saveData->sentAdjustEvents.push_back(id);
    if (auto* store = Brindle::SaveManager::SaveManager::Instance()) store->SaveData(kSaveId, _saveData);
    engine::Log::Info("One Time Adjust Event Sent => {}!", engine::EnumName(id));
}

void AdjustEventManager::CheckDayOneRetention() {
    const std::optional<engine::DateTime> firstEnter = game_state::ApplicationFirstEnterTime();
    if (!firstEnter || firstEnter->isZero()) return;
    const engine::DateTime now = engine::Clock::Now();
    const engine::DateTime todayMidnight(now.ticks() - now.ticks() % engine::DateTime::kTicksPerDay);
    // From the first-enter moment, time of day included, to today's midnight, in whole days toward zero.
    const int64_t wholeDays = (todayMidnight - *firstEnter).ticks / engine::DateTime::kTicksPerDay;
    // With a first enter on Monday 15:00, Tuesday gives 9 hours and so 0 days, Wednesday 33 hours
    // and so 1, Thursday 57 hours and so 2. A player who doesn't start the game on the day that
    // gives 1 never gets the event.
    if (wholeDays == 1 && !IsAdjustEventSent(AdjustEventId::D1Ret)) SendOneTimeAdjustEvent(AdjustEventId::D1Ret);
}
