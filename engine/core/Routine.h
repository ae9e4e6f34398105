#pragma once
// Resumable routines on C++20 coroutines. A routine is started by a component, runs up to
// its first wait at once, and is resumed once per frame (after the frame calls) when its
// wait is over. It ends when its body returns, when it is stopped, or when its owner is
// destroyed or its owner's object is deactivated.
//
//   engine::Routine Blink() {
//       while (true) { Toggle(); co_await engine::WaitSeconds(0.5f); }
//   }
//   _blink = StartRoutine(Blink());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Until };
    Kind kind = Kind::None;
    float seconds = 0.0f;
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    Handle Release() { return std::exchange(_h, {}); }

private:
    Handle _h;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
inline detail::WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0, {}}}; }
// Resume on the first frame on which this many seconds of scaled time have passed
// (stands still while paused).
inline detail::WaitAwaiter WaitSeconds(float s) { return {RoutineWait{RoutineWait::Kind::ScaledSeconds, s, {}}}; }
// The same on real time (runs on while paused).
inline detail::WaitAwaiter WaitRealSeconds(float s) { return {RoutineWait{RoutineWait::Kind::RealSeconds, s, {}}}; }
// Resume on the first frame on which the condition holds (tested once per frame).
//
// The condition is a named object of the routine, never a lambda written inside the co_await:
// GCC 12 destroys a temporary made in a co_await's operand twice, so a lambda that captures
// anything that owns memory would free it twice. Copying from a named object is safe:
//   auto loaded = [this, op] { return op->Done(); };
//   co_await engine::WaitUntil(loaded);
template <class Condition>
detail::WaitAwaiter WaitUntil(Condition& cond) {
    return {RoutineWait{RoutineWait::Kind::Until, 0, std::function<bool()>(cond)}};
}
template <class Condition>
    requires(!std::is_lvalue_reference_v<Condition>)
detail::WaitAwaiter WaitUntil(Condition&& cond) = delete;  // a temporary: see above

// Identifies a started routine. Stopping one that has ended, or a default handle, does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
