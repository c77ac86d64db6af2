#pragma once
// Timed routines: game behaviour written as C++20 coroutines that wait
// between steps.
//
//   Routine SlimeFarmHandler::GetGold() {
//       co_await Seconds(5);
//       ...
//       StartRoutine(GetGold());  // the next step is a fresh routine
//   }
//
// Starting a routine (Component::StartRoutine) runs its first step at once,
// inside the caller, up to its first wait. Later steps run at step 5 of the
// frame, or at step 10 for EndOfFrame(). A wait never resumes in the frame it
// began: Seconds(0) and NextFrame() resume on the next frame.
//
// Every awaitable has a constructor: g++ 12 miscompiles co_await on a
// brace-initialised aggregate temporary.

#include <coroutine>
#include <cstdint>
#include <exception>

namespace islet {

class RoutineScheduler;
struct RoutineEntry;
class Seconds;
class NextFrame;
class EndOfFrame;

enum class RoutineWait { None, Seconds, NextFrame, EndOfFrame };

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        RoutineWait wait = RoutineWait::None;
        double seconds = 0;
        std::exception_ptr fault;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { fault = std::current_exception(); }

        // A routine waits for the scheduler's waits only: any other awaitable would suspend it with
        // nothing to resume it, so it does not compile.
        Seconds await_transform(Seconds wait) noexcept;
        NextFrame await_transform(NextFrame wait) noexcept;
        EndOfFrame await_transform(EndOfFrame wait) noexcept;
        template <class Other>
        void await_transform(Other&&) = delete;

        // Frames come from a pool, so endless self-restarting routines allocate nothing in the steady state.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine (the scheduler takes it).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Waits this many seconds of scaled time (resumes on the first frame at which they have passed).
class Seconds {
public:
    explicit Seconds(double seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::Seconds;
        h.promise().seconds = seconds_;
    }
    void await_resume() const noexcept {}

private:
    double seconds_;
};

// Waits until the next frame's step 5.
class NextFrame {
public:
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::NextFrame; }
    void await_resume() const noexcept {}
};

// Waits until the end of this frame (step 10, after drawing and removals).
class EndOfFrame {
public:
    EndOfFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::EndOfFrame; }
    void await_resume() const noexcept {}
};

inline Seconds Routine::promise_type::await_transform(Seconds wait) noexcept {
    return wait;
}
inline NextFrame Routine::promise_type::await_transform(NextFrame wait) noexcept {
    return wait;
}
inline EndOfFrame Routine::promise_type::await_transform(EndOfFrame wait) noexcept {
    return wait;
}

}  // namespace islet
