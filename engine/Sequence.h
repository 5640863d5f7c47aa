#pragma once
// Timed sequences as C++20 coroutines owned by a component. A sequence runs at once up to its
// first co_await; `co_await wait(s)` resumes once s seconds of game clock have passed,
// `co_await nextFrame()` after the next frame's updates. Sequences resume after `update` and
// before `lateUpdate`, stop while the time scale is 0 (the clock stands still), and end when their
// object is deactivated or destroyed.

#include "engine/Time.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace gk {

class Component;

class Sequence {
public:
    struct promise_type {
        double wakeAt = 0.0;         // game clock at which a wait ends
        long long wakeFrame = 0;     // earliest frame in which it may resume
        const Time* clock = nullptr; // the owning engine's time, set when a component starts it

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Rethrown to whoever resumed it: the engine's guard logs it and the sequence ends.
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The game clock and frame a waiting sequence counts from: its own engine's.
inline double clockNow(const Sequence::promise_type& p) { return p.clock ? p.clock->time : 0.0; }
inline long long clockFrame(const Sequence::promise_type& p) { return p.clock ? p.clock->frameCount : 0; }

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wakeAt = clockNow(h.promise()) + seconds;
        h.promise().wakeFrame = clockFrame(h.promise()) + 1;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wakeAt = 0.0;
        h.promise().wakeFrame = clockFrame(h.promise()) + 1;
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
inline NextFrame nextFrame() { return NextFrame{}; }

} // namespace gk
