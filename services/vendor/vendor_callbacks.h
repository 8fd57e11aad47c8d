#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine.h"

namespace vendor {

// Vendor answers delivered on the main thread by the frame loop, never inside the call that caused
// them. Any thread may post; the answers run after the frame's updates, in the order posted once due.
// An answer posted from another thread runs on the next frame (its delay is not honoured), and the
// posting thread touches nothing of the engine; call Prepare() on the main thread before handing work
// to another thread.
class VendorCallbacks : public engine::EngineSystem {
public:
    VendorCallbacks();
    ~VendorCallbacks() override;
    // Makes the frame loop's queue on the main thread.
    static void Prepare();

    // Runs `callback` `frames` frames from now (at least one). Dropped, with a warning, when no engine runs.
    static void Post(std::function<void()> callback, int frames = 1);
    // Runs `callback` once `seconds` of unscaled time have passed (and at least one frame).
    static void PostAfterRealtime(std::function<void()> callback, double seconds);

    void AfterUpdate() override;
    // Answers still waiting (tests).
    size_t pending() const;

private:
    struct Item {
        std::function<void()> callback;
        int64_t dueFrame;
        double dueTime;
        uint64_t order;
    };
    void Add(std::function<void()> callback, int frames, double seconds);
    static bool OnMainThread();
    static bool PostFromOtherThread(std::function<void()>& callback);

    mutable std::mutex _mutex;
    std::vector<Item> _items;
    uint64_t _next = 0;
};

}  // namespace vendor
