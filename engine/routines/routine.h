#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;
struct RoutineRecord;

// A waiting routine: a C++20 coroutine started by a component with StartRoutine and owned by it.
//
//     engine::Routine Blink(engine::Ref<Light> light) {   // parameters by value: they outlive the call
//         for (int i = 0; i < 3; ++i) {
//             co_await engine::Seconds(0.5f);
//             if (!light) co_return;                      // the light may be gone after a wait
//             light->Toggle();
//         }
//     }
//
// Rules (g++ 12): no capturing lambdas as coroutines, no reference parameters, no temporaries with
// destructors inside a co_await expression.
class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, nullptr); }

    // Awaiting a routine runs it as a child of the awaiting one, owned by the same component.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = nullptr;
    }
    Handle _handle;
};

enum class WaitKind { None, Frames, Seconds, SecondsRealtime, FixedStep, Until, Child };

// Waits for the next frame (after that frame's Update).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits for `count` frames; zero or less continues at once.
struct Frames {
    int count;
    explicit Frames(int n) : count(n) {}
    bool await_ready() const noexcept { return count <= 0; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled time, counted from the next frame; time scale 0 holds it.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of unscaled time.
struct SecondsRealtime {
    float seconds;
    explicit SecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the end of the next fixed step (after physics and its callbacks).
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the predicate holds. It is tested at once, then once a frame after Update.
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits while the predicate holds.
struct While {
    std::function<bool()> predicate;
    explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
