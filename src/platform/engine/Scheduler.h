#pragma once
// Runs the routines of every component. Each started routine owns a slot that records the
// component it runs for, the innermost coroutine of its chain of nested routines and what that
// coroutine waits for. The frame loop resumes the waiting slots at fixed points of the frame.
//
// A routine may be stopped at any moment, also while it runs (a hook that it calls deactivates
// its own object, say): the slot is then only marked, and the chain is destroyed as soon as it
// returns control, so that a running coroutine is never destroyed under its own feet.

#include <cstdint>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/EngineObject.h"

namespace engine {

class Time;

class Scheduler {
 public:
  explicit Scheduler(const Time& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Takes the routine into a slot without running it yet; Run then runs its first step. The
  // two halves let a caller store the handle before the first step can see it.
  RoutineHandle Prepare(ObjectId owner, Routine routine);
  void Run(RoutineHandle handle);
  RoutineHandle Start(ObjectId owner, Routine routine);
  // Makes room in the table of routines by owner for every object the registry holds, so that
  // starting routines in play never grows it; called when a scene is loaded.
  void CoverAllOwners();

  void Stop(RoutineHandle handle);
  void StopAllOf(ObjectId owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const;

  // The frame loop's resume points.
  void ResumeAfterPhysicsStep();
  void ResumeFrameAndTimeWaits();

  // Called by the awaiters of a routine that is about to suspend.
  void WaitForFrame(std::uint32_t slot, std::coroutine_handle<> waiting);
  void WaitForSeconds(std::uint32_t slot, std::coroutine_handle<> waiting, float seconds);
  void WaitForPhysicsStep(std::uint32_t slot, std::coroutine_handle<> waiting);
  void Finish(std::uint32_t slot);
  // Names the coroutine of the chain that runs next, once the running one has suspended.
  void Continue(std::uint32_t slot, std::coroutine_handle<> next);

 private:
  enum class Wait : std::uint8_t { None, Frame, Seconds, PhysicsStep };

  struct Slot {
    Routine::Handle root;
    std::coroutine_handle<> waiting;  // innermost coroutine of the chain
    std::coroutine_handle<> next;     // set while control passes along the chain
    ObjectId owner;
    std::uint32_t generation = 1;
    Wait wait = Wait::None;
    bool inUse = false;
    bool executing = false;
    bool finished = false;
    bool stopRequested = false;
    double wakeTime = 0;
    std::uint64_t waitFrame = 0;  // frame count, or physics pass, at which the wait began
    std::uint32_t nextFree = 0;
  };

  // An entry of the start-ordered list; stale once its slot's generation has moved on.
  struct ActiveEntry {
    std::uint32_t slot;
    std::uint32_t generation;
  };

  void Resume(std::uint32_t slot);
  void Release(std::uint32_t slot);
  template <class Ready>
  void ResumeWhere(Ready ready);
  void CompactActive();

  const Time& _time;
  std::vector<Slot> _slots;              // slot 0 is never used
  std::vector<ActiveEntry> _active;      // slots in use, in the order they were started
  std::vector<std::uint32_t> _perOwner;  // running routines by the owner's object slot
  std::uint32_t _firstFree = 0;
  std::uint64_t _physicsPasses = 0;
  std::size_t _running = 0;
  bool _activeHasGaps = false;
};

}  // namespace engine
