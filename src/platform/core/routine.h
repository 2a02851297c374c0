#pragma once
// Time-sliced routines as C++20 coroutines. A component starts one with
// StartCoroutine(SomeRoutine()); inside, co_await one of the waits below.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// Waits a number of seconds of scaled time (never less than one frame).
struct WaitForSeconds {
  float seconds = 0;  // s of scaled time
};
// Waits a number of seconds of real time; runs on at time scale 0.
struct WaitForSecondsRealtime {
  float seconds = 0;  // s of real time
};
// Waits for the routine phase of the next frame.
struct WaitForNextFrame {};
// Waits for the end of the current frame, after every after-frame hook.
struct WaitForEndOfFrame {};

struct RoutineHandle {
  uint64_t id = 0;  // no unit: 0 names no routine
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

class Routine {
 public:
  enum class Wait { None, Frame, Seconds, Realtime, EndOfFrame, Child };

  struct promise_type {
    Wait wait = Wait::None;  // no unit: what the routine waits for
    double until = 0;      // s of scaled or real time at which the wait ends
    int frame = 0;         // no unit: frame in which the routine suspended
    uint64_t child = 0;    // no unit: id of the routine this one waits for
    std::exception_ptr error;  // no unit: what the routine threw, if anything

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitForSecondsRealtime w);
    Awaiter await_transform(WaitForNextFrame);
    Awaiter await_transform(WaitForEndOfFrame);

    // co_await another routine: it runs as a routine of the same component
    // and this one goes on once it has finished.
    struct ChildAwaiter {
      promise_type* parent;  // no unit
      uint64_t child;  // no unit: id of the awaited routine
      bool await_ready() const noexcept;
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine child);
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // The scheduler takes ownership of the coroutine frame.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;  // no unit: empty once released
};

}  // namespace engine
