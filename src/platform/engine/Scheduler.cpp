#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace engine {

namespace {
// Game time is a sum of float frame times; a wait of exactly 1 s over ten frames of 0.1 s must
// not slip by a frame because of rounding.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void Routine::await_suspend(Handle waiting) noexcept {
  promise_type& child = _handle.promise();
  child.scheduler = waiting.promise().scheduler;
  child.slot = waiting.promise().slot;
  child.continuation = waiting;
  child.scheduler->Continue(child.slot, _handle);
}

void Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  if (promise.continuation) {
    promise.scheduler->Continue(promise.slot, promise.continuation);
  } else {
    promise.scheduler->Finish(promise.slot);
  }
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error(std::string("a routine threw: ") + error.what());
  } catch (...) {
    Log::Error("a routine threw an unknown exception");
  }
  std::terminate();
}

void WaitFrame::await_suspend(Routine::Handle waiting) const {
  waiting.promise().scheduler->WaitForFrame(waiting.promise().slot, waiting);
}

void WaitSeconds::await_suspend(Routine::Handle waiting) const {
  waiting.promise().scheduler->WaitForSeconds(waiting.promise().slot, waiting, seconds);
}

void WaitPhysicsStep::await_suspend(Routine::Handle waiting) const {
  waiting.promise().scheduler->WaitForPhysicsStep(waiting.promise().slot, waiting);
}

Scheduler::Scheduler(const Time& time) : _time(time) {
  _slots.resize(1);
  _slots.reserve(256);
  _active.reserve(256);
}

Scheduler::~Scheduler() {
  StopAll();
}

RoutineHandle Scheduler::Prepare(ObjectId owner, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  std::uint32_t index = _firstFree;
  if (index != 0) {
    _firstFree = _slots[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(_slots.size());
    _slots.emplace_back();
  }
  Slot& slot = _slots[index];
  slot.root = root;
  slot.waiting = root;
  slot.owner = owner;
  slot.inUse = true;
  slot.wait = Wait::None;
  root.promise().scheduler = this;
  root.promise().slot = index;
  _active.push_back({index, slot.generation});
  ++_running;
  if (owner.index >= _perOwner.size()) CoverAllOwners();
  ++_perOwner[owner.index];
  return {index, slot.generation};
}

void Scheduler::CoverAllOwners() {
  if (_perOwner.size() < EngineObject::SlotCount()) _perOwner.resize(EngineObject::SlotCount(), 0);
}

void Scheduler::Run(RoutineHandle handle) {
  if (IsRunning(handle) && !_slots[handle.slot].executing) Resume(handle.slot);
}

RoutineHandle Scheduler::Start(ObjectId owner, Routine routine) {
  const RoutineHandle handle = Prepare(owner, std::move(routine));
  Run(handle);
  return IsRunning(handle) ? handle : RoutineHandle{};
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  if (handle.slot == 0 || handle.slot >= _slots.size()) return false;
  const Slot& slot = _slots[handle.slot];
  return slot.inUse && slot.generation == handle.generation && !slot.finished &&
         !slot.stopRequested;
}

std::size_t Scheduler::RunningCount() const {
  return _running;
}

void Scheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Slot& slot = _slots[handle.slot];
  if (slot.executing) {
    slot.stopRequested = true;  // destroyed when it hands control back
    slot.wait = Wait::None;
  } else {
    Release(handle.slot);
  }
}

void Scheduler::StopAllOf(ObjectId owner) {
  // Most components run no routine; they need no walk of the list.
  if (owner.index >= _perOwner.size() || _perOwner[owner.index] == 0) return;
  for (std::size_t i = 0; i < _active.size(); ++i) {
    const ActiveEntry entry = _active[i];
    const Slot& slot = _slots[entry.slot];
    if (slot.generation == entry.generation && slot.inUse && slot.owner == owner) {
      Stop({entry.slot, entry.generation});
    }
  }
}

void Scheduler::StopAll() {
  for (std::size_t i = 0; i < _active.size(); ++i) Stop({_active[i].slot, _active[i].generation});
  CompactActive();
}

void Scheduler::WaitForFrame(std::uint32_t slot, std::coroutine_handle<> waiting) {
  Slot& s = _slots[slot];
  s.waiting = waiting;
  s.wait = Wait::Frame;
  s.waitFrame = _time.FrameCount();
}

void Scheduler::WaitForSeconds(std::uint32_t slot, std::coroutine_handle<> waiting, float seconds) {
  Slot& s = _slots[slot];
  s.waiting = waiting;
  s.wait = Wait::Seconds;
  s.waitFrame = _time.FrameCount();
  s.wakeTime = _time.Now() + static_cast<double>(seconds) - kTimeTolerance;
}

void Scheduler::WaitForPhysicsStep(std::uint32_t slot, std::coroutine_handle<> waiting) {
  Slot& s = _slots[slot];
  s.waiting = waiting;
  s.wait = Wait::PhysicsStep;
  s.waitFrame = _physicsPasses;
}

void Scheduler::Finish(std::uint32_t slot) {
  _slots[slot].finished = true;
}

void Scheduler::Continue(std::uint32_t slot, std::coroutine_handle<> next) {
  _slots[slot].next = next;
}

void Scheduler::ResumeAfterPhysicsStep() {
  // Waits that begin during this pass belong to the next step.
  const std::uint64_t pass = ++_physicsPasses;
  ResumeWhere(
      [&](const Slot& slot) { return slot.wait == Wait::PhysicsStep && slot.waitFrame < pass; });
}

void Scheduler::ResumeFrameAndTimeWaits() {
  const std::uint64_t frame = _time.FrameCount();
  const double now = _time.Now();
  ResumeWhere([&](const Slot& slot) {
    if (slot.waitFrame >= frame) return false;
    return slot.wait == Wait::Frame || (slot.wait == Wait::Seconds && now >= slot.wakeTime);
  });
}

template <class Ready>
void Scheduler::ResumeWhere(Ready ready) {
  // Routines started during the pass are appended and are not resumed in it.
  const std::size_t count = _active.size();
  for (std::size_t i = 0; i < count; ++i) {
    const ActiveEntry entry = _active[i];
    const Slot& slot = _slots[entry.slot];
    if (slot.generation != entry.generation || !slot.inUse || slot.executing) continue;
    if (ready(slot)) Resume(entry.slot);
  }
  CompactActive();
}

// Runs the chain until it waits or ends: a routine that starts a nested one, or ends and hands
// back to the one waiting on it, names the coroutine to run next instead of resuming it. The
// slot table may grow while a routine runs, so the slot is looked up anew each turn.
void Scheduler::Resume(std::uint32_t index) {
  _slots[index].wait = Wait::None;
  _slots[index].executing = true;
  std::coroutine_handle<> next = _slots[index].waiting;
  while (next) {
    _slots[index].next = {};
    next.resume();
    next = _slots[index].stopRequested ? std::coroutine_handle<>{} : _slots[index].next;
  }
  Slot& slot = _slots[index];
  slot.executing = false;
  if (slot.finished || slot.stopRequested) Release(index);
}

void Scheduler::Release(std::uint32_t index) {
  Routine::Handle root;
  {
    Slot& slot = _slots[index];
    root = slot.root;
    --_perOwner[slot.owner.index];
    const std::uint32_t nextGeneration = slot.generation + 1;
    slot = Slot{};
    slot.generation = nextGeneration;
    slot.nextFree = _firstFree;
    _firstFree = index;
    --_running;
    _activeHasGaps = true;
  }
  // Destroying the chain runs the destructors of its locals, which may start or stop routines.
  if (root) root.destroy();
}

void Scheduler::CompactActive() {
  if (!_activeHasGaps) return;
  _activeHasGaps = false;
  std::erase_if(_active, [&](const ActiveEntry& entry) {
    const Slot& slot = _slots[entry.slot];
    return slot.generation != entry.generation || !slot.inUse;
  });
}

}  // namespace engine
