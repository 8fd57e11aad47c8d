/*
 * Gives access to the single hub and keeps the subscriber records of the payload-less event.
 * Record and Forget allow a live GameObject one record per event; Execute first drops the records
 * and handlers of subscribers that are destroyed or inactive, then raises callback.
 */
#include "framework/events/event_manager.h"

#include <algorithm>
#include <utility>

namespace Brindle::EventManager {

EventHub& Hub() {
    static EventHub* const hub = new EventHub();  // lives to the end of the process on purpose
    return *hub;
}

bool AEvent<>::Record(engine::GameObject* subscriber, std::function<void(engine::Event<>&)> removeHandler) {
    // True means the caller may go on: a subscriber that is not live counts as none and leaves no
    // record.
    if (!IsLive(subscriber)) return true;
    for (const SubscriberRecord& r : _subscriberHandlerDictionary)
        if (r.subscriber.object() == subscriber) return false;
    _subscriberHandlerDictionary.push_back({engine::Ref<engine::GameObject>(subscriber), std::move(removeHandler)});
    return true;
}

bool AEvent<>::Forget(engine::GameObject* subscriber) {
    if (!IsLive(subscriber)) return true;
    for (auto it = _subscriberHandlerDictionary.begin(); it != _subscriberHandlerDictionary.end(); ++it) {
        if (it->subscriber.object() == subscriber) {
            _subscriberHandlerDictionary.erase(it);
            return true;
        }
    }
    // Reached just for a live subscriber without a record.
    return false;
}

void AEvent<>::Execute() {
    const auto live = [](const SubscriberRecord& r) {
        const engine::GameObject* go = r.subscriber.get();
        return go && go->activeInHierarchy();
    };
    if (!std::all_of(_subscriberHandlerDictionary.begin(), _subscriberHandlerDictionary.end(), live)) {
        // Subscribers destroyed or out of the active hierarchy lose their handler for good.
        std::vector<SubscriberRecord> gone;
        std::vector<SubscriberRecord> kept;
        for (SubscriberRecord& r : _subscriberHandlerDictionary) {
            (live(r) ? kept : gone).push_back(std::move(r));
        }
        // Replaced before the removals run, so the list already holds only live subscribers by
        // then.
        _subscriberHandlerDictionary = std::move(kept);
        for (SubscriberRecord& r : gone) r.removeHandler(callback);
    }
    callback.Raise();
}

}  // namespace Brindle::EventManager
