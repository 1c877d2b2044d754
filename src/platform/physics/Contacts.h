#pragma once
// Contacts between colliders: which pairs touch after a step, which of them began to touch in
// it, and the reports that go to their objects. For the physics world only.

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsProxies.h"
#include "platform/scene/EngineObject.h"

namespace engine {

class SceneObject;

class Contacts {
 public:
  // Points of a manifold farther apart than this do not touch. A little above zero, so that a
  // resting contact, whose distance wavers about zero, never ends and begins again.
  static constexpr float kTouchDistance = 0.005f;
  // A static collider moved this far into a sleeping body wakes it.
  static constexpr float kWakeDepth = 0.01f;

  // Reads the dispatcher's manifolds and prepares the reports of the contacts that began. Run it
  // right after the step, while every proxy still stands for its collider.
  void Collect(btCollisionDispatcher& dispatcher);
  // Runs the hooks. They may change anything: each hook first checks that both colliders
  // still exist and are active and enabled.
  void Deliver();

  Contacts();

 private:
  struct Touch {
    std::uint64_t key;
    ColliderProxy* a;
    ColliderProxy* b;
  };
  struct Report {
    Ref<SceneObject> receiver;
    Ref<SceneObject> other;
    Ref<Collider> mine;
    Ref<Collider> theirs;
    bool trigger;
  };

  static void WakeIfPushed(const Participant& p, const Participant& q);
  void Begin(ColliderProxy& a, ColliderProxy& b);
  void AddReports(const ColliderProxy& self, const ColliderProxy& peer, bool trigger);

  std::vector<Touch> _touches;           // this step's, sorted by key
  std::vector<std::uint64_t> _touching;  // keys of the pairs that touched after the last step
  std::vector<std::uint64_t> _nowTouching;
  std::vector<Report> _reports;
};

}  // namespace engine
