/*
 * Queues callbacks and runs them from the frame loop's AfterUpdate. Posts from the main thread go
 * into the engine system's own list with a due frame and a due time; posts from other threads go
 * into a process-wide list that needs no engine access. AfterUpdate empties both, the system's own
 * due items first.
 */
#include "services/vendor/vendor_callbacks.h"

#include <algorithm>

#include "engine/core/log.h"

namespace vendor {
namespace {

std::mutex& ForeignMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Foreign() {
    static std::vector<std::function<void()>> items;
    return items;
}
std::thread::id& MainThread() {
    static std::thread::id id;
    return id;
}

}  // namespace

// Until this has run, OnMainThread() takes every caller for the main thread, so it must happen
// before another thread posts.
VendorCallbacks::VendorCallbacks() {
    // Made on the main thread, with the first answer posted there.
    MainThread() = std::this_thread::get_id();
}

VendorCallbacks::~VendorCallbacks() {
    std::lock_guard lock(ForeignMutex());
    Foreign().clear();  // answers for this engine's run that it will not see
}

void VendorCallbacks::Prepare() {
    if (engine::Engine* e = engine::Engine::TryCurrent()) e->System<VendorCallbacks>();
}

bool VendorCallbacks::OnMainThread() {
    return MainThread() == std::thread::id() || MainThread() == std::this_thread::get_id();
}

// Moves `callback` away only when it returns true; on false the caller still holds it and queues
// it itself.
bool VendorCallbacks::PostFromOtherThread(std::function<void()>& callback) {
    if (OnMainThread()) return false;
    std::lock_guard lock(ForeignMutex());
    Foreign().push_back(std::move(callback));
    return true;
}

void VendorCallbacks::Post(std::function<void()> callback, int frames) {
    if (PostFromOtherThread(callback)) return;
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) {
        engine::Log::Warning("A vendor answer was dropped: no frame loop runs to deliver it");
        return;
    }
    e->System<VendorCallbacks>().Add(std::move(callback), std::max(frames, 1), 0.0);
}

void VendorCallbacks::PostAfterRealtime(std::function<void()> callback, double seconds) {
    if (PostFromOtherThread(callback)) return;
    engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) {
        engine::Log::Warning("A vendor answer was dropped: no frame loop runs to deliver it");
        return;
    }
    e->System<VendorCallbacks>().Add(std::move(callback), 1, std::max(seconds, 0.0));
}

void VendorCallbacks::Add(std::function<void()> callback, int frames, double seconds) {
    const engine::TimeState& t = engine::Engine::Current().time();
    std::lock_guard lock(_mutex);
    // Both limits must be met: posted at frame 100 with 2 frames and 0 seconds, an item is due at
    // frame 102.
    _items.push_back({std::move(callback), t.frameCount + frames, t.unscaledTime + seconds, _next++});
}

void VendorCallbacks::AfterUpdate() {
    const engine::TimeState& t = engine::Engine::Current().time();
    std::vector<Item> due;
    {
        std::lock_guard lock(_mutex);
        // Items still waiting move to the front and due ones to the back, where they are cut off.
        // The lock ends with this block because a callback may post again, and Add() takes the
        // same non-recursive mutex.
        auto split = std::stable_partition(_items.begin(), _items.end(), [&](const Item& i) {
            return !(i.dueFrame <= t.frameCount && i.dueTime <= t.unscaledTime);
        });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(_items.end()));
        _items.erase(split, _items.end());
    }
    std::vector<std::function<void()>> foreign;
    {
        std::lock_guard lock(ForeignMutex());
        // Swapping empties the shared list in one step, so other threads are not held up while the
        // callbacks run.
        foreign.swap(Foreign());
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    // An answer may post the next one; it waits for a later frame.
    for (Item& item : due) item.callback();
    for (auto& callback : foreign) callback();
}

// Counts only the system's own list; answers from other threads are not included.
size_t VendorCallbacks::pending() const {
    std::lock_guard lock(_mutex);
    return _items.size();
}

}  // namespace vendor
