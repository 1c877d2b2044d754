#pragma once
// The event handlers an object has subscribed, removed again when the object is destroyed.
//
// A component keeps one as a member and subscribes through it; nothing else is needed:
//
//   class RoadMovement final : public engine::Component {
//     ...
//     engine::Subscriptions _subscriptions;
//   };
//
//   void RoadMovement::OnFirstFrame() {
//     GameStatesManager* manager = GameStatesManager::Require(*this);
//     if (!manager) return;
//     _subscriptions.Subscribe(manager->OnStartLevel, this, &RoadMovement::StartMovement);
//   }
//
// The removal happens in the member's destructor, which runs when the engine deletes the
// component, in the end-of-frame pass that runs its OnDestroy; it covers a component that was
// never created and an engine object that is no component just as well. The records hold
// their events weakly, as events hold their subscribers: an event whose owner is already gone
// (a scene unloads its objects in any order) is skipped, never followed.
//
// Any Event<Args...> works, and one member serves every event of its object. Handlers
// subscribed by hand are left alone, and one subscribed here may still be unsubscribed by hand.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/event/Event.h"

namespace engine {

class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions();

  // Subscribes subscriber's method to the event and records it for removal.
  template <class C, class... Args>
  void Subscribe(Event<Args...>& event, C* subscriber,
                 std::type_identity_t<void (C::*)(Args...)> method) {
    _records.push_back({event._anchor.Id(), event.Add(subscriber, method)});
  }

 private:
  struct Record {
    ObjectId event;
    std::uint32_t token;
  };

  std::vector<Record> _records;
};

}  // namespace engine
