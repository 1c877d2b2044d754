#pragma once
// A restartable handle for one routine of its owner component.
//
//   CustomCoroutine<float> _generating{this, &RoadGenerator::RoadGenerating};
//   _generating.Start(_levelDuration);   // stops a run in progress first
//
// At most one run is alive at a time. When a run ends by itself the handle clears itself, then
// raises Finished; a stopped run raises nothing. The handle does not watch its owner: if the
// owner's object is deactivated or destroyed the run ends without the handle knowing, and it
// keeps reporting IsProcessing until the next Start or Stop.

#include <cstring>

#include "platform/event/Event.h"
#include "platform/scene/Component.h"

class CustomCoroutineBase {
 public:
  virtual ~CustomCoroutineBase() = default;
  CustomCoroutineBase(const CustomCoroutineBase&) = delete;
  CustomCoroutineBase& operator=(const CustomCoroutineBase&) = delete;

  bool IsProcessing() const { return static_cast<bool>(_coroutine); }

  // Ends the run in progress, if any, without raising Finished.
  void Stop() {
    if (!_coroutine) return;
    _owner->StopRoutine(_coroutine);
    _coroutine = {};
  }

 protected:
  explicit CustomCoroutineBase(engine::Component* owner) : _owner(owner) {}

  engine::Component* _owner;  // owns this handle, so it outlives it
  engine::RoutineHandle _coroutine;
};

template <class... Args>
class CustomCoroutine final : public CustomCoroutineBase {
 public:
  template <class Owner>
  CustomCoroutine(Owner* owner, engine::Routine (Owner::*routine)(Args...))
      : CustomCoroutineBase(owner) {
    using Method = engine::Routine (Owner::*)(Args...);
    static_assert(sizeof(Method) <= sizeof(_routine));
    std::memcpy(_routine, &routine, sizeof(Method));
    _invoke = [](engine::Component* target, const std::byte* stored, Args... args) {
      Method method;
      std::memcpy(&method, stored, sizeof(Method));
      return (static_cast<Owner*>(target)->*method)(args...);
    };
  }

  // Subscribers of the natural end of a run, called in subscription order.
  engine::Event<> Finished;

  void Start(Args... args) {
    Stop();
    // The handle is stored before the first step runs, so that the routine, or anything it
    // calls, sees this run as the one in progress.
    _coroutine = _owner->PrepareRoutine(Process(args...));
    _owner->RunPreparedRoutine(_coroutine);
  }

 private:
  // Holds copies of the arguments given to Start for as long as the run lasts.
  engine::Routine Process(Args... args) {
    co_await _invoke(_owner, _routine, args...);
    _coroutine = {};
    Finished.Raise();
  }

  alignas(void*) std::byte _routine[2 * sizeof(void*)];
  engine::Routine (*_invoke)(engine::Component*, const std::byte*, Args...);
};
