#include "platform/physics/Contacts.h"

#include <algorithm>

#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

namespace engine {

namespace {

// The collider behind a contact point's side: a collider object's own, or the child of a
// body's compound that the point names.
ColliderProxy* ColliderAt(const Participant& participant, int childIndex) {
  if (participant.collider != nullptr) return participant.collider;
  const BodyProxy& body = *participant.body;
  if (!body.compound) return body.solids.empty() ? nullptr : body.solids.front();
  if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= body.solids.size()) return nullptr;
  return body.solids[static_cast<std::size_t>(childIndex)];
}

bool Live(const Ref<Collider>& collider) {
  const Collider* target = collider.Get();
  return target != nullptr && target->IsActiveAndEnabled();
}

}  // namespace

// Room for a busy level's contacts, so that a step with more of them than ever before does not
// grow the lists during play.
Contacts::Contacts() {
  constexpr std::size_t kExpected = 512;
  _touches.reserve(kExpected);
  _touching.reserve(kExpected);
  _nowTouching.reserve(kExpected);
  _reports.reserve(kExpected);
}

void Contacts::Collect(btCollisionDispatcher& dispatcher) {
  _touches.clear();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    const auto* p = static_cast<const Participant*>(manifold.getBody0()->getUserPointer());
    const auto* q = static_cast<const Participant*>(manifold.getBody1()->getUserPointer());
    if (p == nullptr || q == nullptr) continue;
    // Every point of a manifold names the same two colliders: a compound body has one
    // manifold for each of its children.
    const btManifoldPoint* touching = nullptr;
    btScalar deepest = 0;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold.getContactPoint(j);
      deepest = std::min(deepest, point.getDistance());
      if (point.getDistance() < kTouchDistance) touching = &point;
    }
    if (deepest < -kWakeDepth) WakeIfPushed(*p, *q);
    if (touching == nullptr) continue;
    ColliderProxy* a = ColliderAt(*p, touching->m_index0);
    ColliderProxy* b = ColliderAt(*q, touching->m_index1);
    if (a == nullptr || b == nullptr) continue;
    if (a->serial > b->serial) std::swap(a, b);
    _touches.push_back({std::uint64_t{a->serial} << 32 | b->serial, a, b});
  }
  std::sort(_touches.begin(), _touches.end(),
            [](const Touch& x, const Touch& y) { return x.key < y.key; });
  _touches.erase(std::unique(_touches.begin(), _touches.end(),
                             [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                 _touches.end());

  _nowTouching.clear();
  for (const Touch& touch : _touches) {
    _nowTouching.push_back(touch.key);
    if (!std::binary_search(_touching.begin(), _touching.end(), touch.key)) {
      Begin(*touch.a, *touch.b);
    }
  }
  std::swap(_touching, _nowTouching);
}

// Bullet wakes a sleeping body for what touches it through the simulation, but not for a
// static collider that its transform moves into the body; a body resting on such a collider
// (the moving road) stays asleep.
void Contacts::WakeIfPushed(const Participant& p, const Participant& q) {
  for (const auto& [sleeper, pusher] : {std::pair{&p, &q}, std::pair{&q, &p}}) {
    const bool pusherStatic = pusher->body == nullptr && !pusher->trigger;
    if (pusherStatic && sleeper->collider == nullptr && sleeper->body->dynamic &&
        !sleeper->body->rigid->isActive()) {
      sleeper->body->rigid->activate();
    }
  }
}

// The pair filter has already left out the pairs that give no report (PhysicsState.h).
void Contacts::Begin(ColliderProxy& a, ColliderProxy& b) {
  const bool trigger = a.isTrigger || b.isTrigger;
  AddReports(a, b, trigger);
  AddReports(b, a, trigger);
}

// To the collider's object and its body's, naming the peer's collider object for a trigger and
// the peer's body object for a collision. A receiver hears of each other object once a step.
void Contacts::AddReports(const ColliderProxy& self, const ColliderProxy& peer, bool trigger) {
  SceneObject& other =
      !trigger && peer.body != nullptr ? peer.body->body->Object() : peer.collider->Object();
  SceneObject& own = self.collider->Object();
  SceneObject* bodyObject = self.body != nullptr ? &self.body->body->Object() : nullptr;
  for (SceneObject* receiver : {&own, bodyObject != &own ? bodyObject : nullptr}) {
    if (receiver == nullptr) continue;
    const bool known = std::any_of(_reports.begin(), _reports.end(), [&](const Report& report) {
      return report.trigger == trigger && report.receiver == receiver && report.other == &other;
    });
    if (!known) _reports.push_back({receiver, &other, self.collider, peer.collider, trigger});
  }
}

void Contacts::Deliver() {
  for (const Report& report : _reports) {
    for (std::size_t i = 0;; ++i) {
      if (!Live(report.mine) || !Live(report.theirs)) break;
      SceneObject* receiver = report.receiver.Get();
      SceneObject* other = report.other.Get();
      if (receiver == nullptr || other == nullptr || i >= receiver->Components().size()) break;
      Component& component = *receiver->Components()[i];
      if (!component.IsActiveAndEnabled()) continue;
      if (report.trigger) {
        component.OnTriggerEnter(*other);
      } else {
        component.OnCollision(*other);
      }
    }
  }
  _reports.clear();
}

}  // namespace engine
