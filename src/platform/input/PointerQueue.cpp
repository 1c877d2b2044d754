#include "platform/input/PointerQueue.h"

namespace engine {

void PointerQueue::Push(bool press) {
  // A press while pressed (or a release while up) changes nothing.
  const bool last = _count > 0 ? _changes[(_first + _count - 1) % kCapacity].press : _held;
  if (press == last) return;
  if (_count == kCapacity) {
    // Changes alternate, so dropping the oldest two keeps the queue a valid sequence.
    _first = (_first + 2) % kCapacity;
    _count -= 2;
  }
  _changes[(_first + _count) % kCapacity] = {press, _position};
  ++_count;
}

PointerState PointerQueue::NextFrame() {
  PointerState state;
  state.position = _position;
  if (_count > 0) {
    const Change change = _changes[_first];
    _first = (_first + 1) % kCapacity;
    --_count;
    state.down = change.press;
    state.released = !change.press;
    state.position = change.position;  // where it happened; frames without a change, where it is
    _held = change.press;
  }
  state.held = _held;
  return state;
}

}  // namespace engine
