#pragma once
// Routines: long actions of a component written as C++20 coroutines.
//
//   Routine Blink() {
//     while (true) {
//       co_await WaitSeconds{0.5f};
//       ToggleLight();
//     }
//   }
//
// A routine waits with co_await on WaitFrame, WaitSeconds, WaitPhysicsStep or on another
// Routine, which then runs nested until it ends. A Routine object is lazy: nothing runs until a
// component starts it (Component::StartRoutine), and the scheduler then runs its first step at
// once, inside the starting call.

#include <cstdint>
#include <utility>

#include "platform/routine/Coroutine.h"
#include "platform/routine/FramePool.h"

namespace engine {

class Scheduler;

// Names one started routine; reads as finished once the routine ends or is stopped.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;

  explicit operator bool() const { return slot != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // A finished routine hands control back to the one that waited on it through the scheduler,
  // not by a direct resume, so chains of routines need no tail calls (WebAssembly lacks them).
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Scheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::coroutine_handle<> continuation;  // the routine waiting on this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) { FramePool::Release(frame, size); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  // Awaiting a routine runs it nested: its first step starts at once, and the waiting routine
  // resumes right after it ends.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  void await_suspend(Handle waiting) noexcept;
  void await_resume() const noexcept {}

  // Hands the coroutine frame over to the scheduler.
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Routine(Handle handle) : _handle(handle) {}
  void Destroy() {
    if (_handle) _handle.destroy();
    _handle = {};
  }

  Handle _handle;
};

// Resumes in the next frame, after the every-frame hooks.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}
};

// Resumes in the first frame at which this much game time has passed since the wait began.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}
};

// Resumes right after the next physics step (its simulation and contact hooks).
struct WaitPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
