#pragma once
// Components shared by the benchmarks and the allocation probe: the cheapest stand-ins for the
// kinds of behaviour a level is made of.

#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60.0f;

// A per-frame hook doing the least a real one does: read the clock, nudge the transform.
class Mover : public engine::Component {
 public:
  void OnFrame() override {
    engine::SceneObject& object = Object();
    object.SetLocalPosition(object.LocalPosition() +
                            engine::Vec3{0.0f, 0.0f, _speed * GetTime().DeltaTime()});
  }

 private:
  float _speed = 1.0f;
};

// No per-frame hook at all; the frame loop should cost next to nothing for it.
class Idle : public engine::Component {};

// Adds the given number of components, alternately movers and idle ones.
inline void AddFiller(engine::SceneObject& object, int count) {
  for (int i = 0; i < count; ++i) {
    if (i % 2 == 0) {
      object.AddComponent<Mover>();
    } else {
      object.AddComponent<Idle>();
    }
  }
}

// Sums what an event hands it, so that the handler does not vanish.
class Listener : public engine::Component {
 public:
  void OnBeat(float value) { _total += value; }
  float Total() const { return _total; }

 private:
  float _total = 0;
};

}  // namespace bench
