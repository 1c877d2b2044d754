#pragma once
// A multicast event whose handlers are member functions of engine objects.
//
//   beat.Subscribe(&listener, &Listener::Hear);
//   beat.Raise(0.5f);
//   beat.Unsubscribe(&listener, &Listener::Hear);
//
// Handlers are called in the order in which they subscribed. A handler is known by its object
// and member function, so the same pair subscribed twice is called twice and one Unsubscribe
// removes one of them (the earliest). Handlers hold their object weakly: a destroyed subscriber
// is skipped and dropped.
//
// Changes during a raise: a handler subscribed while the event is being raised is first called
// by the next raise; a handler unsubscribed while the event is being raised is not called again,
// even if the running raise has not reached it yet. Raises may nest.
//
// Components do not pair Subscribe with Unsubscribe by hand: they subscribe through a
// Subscriptions member (Subscriptions.h), which removes their handlers when they are destroyed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/scene/EngineObject.h"

namespace engine {

class Subscriptions;

// The part of every event that a Subscriptions record reaches without knowing its arguments.
// Each event holds a weak handle slot of its own, so that a record can tell whether its event
// still exists: the object that owns an event may be destroyed before its subscribers.
class EventBase {
 public:
  EventBase() = default;
  EventBase(const EventBase&) = delete;
  EventBase& operator=(const EventBase&) = delete;

 protected:
  ~EventBase() = default;

 private:
  friend class Subscriptions;

  struct Anchor final : EngineObject {
    explicit Anchor(EventBase& owner) : event(owner) {}
    EventBase& event;
  };

  // Removes the handler numbered `token`, if it is still held.
  virtual void RemoveSubscription(std::uint32_t token) = 0;

  Anchor _anchor{*this};
};

template <class... Args>
class Event final : public EventBase {
 public:
  template <class C>
  void Subscribe(C* subscriber, void (C::*method)(Args...)) {
    Add(subscriber, method);
  }

  template <class C>
  void Unsubscribe(C* subscriber, void (C::*method)(Args...)) {
    const Handler wanted = MakeHandler(subscriber, method);
    for (Handler& handler : _handlers) {
      if (!handler.removed && handler.SameAs(wanted)) {
        Remove(handler);
        break;
      }
    }
    Compact();
  }

  void Raise(Args... args) {
    ++_raising;
    const std::size_t count = _handlers.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Handler handler = _handlers[i];  // a copy: handlers may subscribe during the call
      if (handler.removed) continue;
      EngineObject* target = EngineObject::Resolve(handler.target);
      if (target == nullptr) {
        Remove(_handlers[i]);
        continue;
      }
      handler.invoke(target, handler.method, args...);
    }
    --_raising;
    Compact();
  }

  // The handlers the event holds. A destroyed subscriber's handler is held until a raise drops
  // it, so the count also shows whether a subscriber removed its handlers when it went.
  std::size_t SubscriberCount() const {
    std::size_t count = 0;
    for (const Handler& handler : _handlers) count += handler.removed ? 0 : 1;
    return count;
  }

  // Calls visit(subscriber) for the object of every live handler, in the order in which a
  // raise calls them: lets a tool name who answers the event.
  template <class Visit>
  void ForEachSubscriber(Visit&& visit) const {
    for (const Handler& handler : _handlers) {
      if (handler.removed) continue;
      if (EngineObject* target = EngineObject::Resolve(handler.target)) visit(*target);
    }
  }

 private:
  friend class Subscriptions;
  // Room for a member function pointer of any class (two words on the usual ABIs).
  using MethodStorage = std::byte[2 * sizeof(void*)];

  struct Handler {
    ObjectId target;
    void (*invoke)(EngineObject*, const std::byte*, Args...);
    alignas(void*) MethodStorage method;
    std::uint32_t token = 0;
    bool removed = false;

    bool SameAs(const Handler& other) const {
      return target == other.target && invoke == other.invoke &&
             std::memcmp(method, other.method, sizeof(MethodStorage)) == 0;
    }
  };

  template <class C>
  static Handler MakeHandler(C* subscriber, void (C::*method)(Args...)) {
    using Method = void (C::*)(Args...);
    static_assert(sizeof(Method) <= sizeof(MethodStorage));
    Handler handler{};
    handler.target = subscriber->Id();
    handler.invoke = [](EngineObject* target, const std::byte* stored, Args... args) {
      Method m;
      std::memcpy(&m, stored, sizeof(Method));
      (static_cast<C*>(target)->*m)(args...);
    };
    std::memcpy(handler.method, &method, sizeof(Method));
    return handler;
  }

  // Numbers each handler, so that a Subscriptions record can find its own one again.
  template <class C>
  std::uint32_t Add(C* subscriber, void (C::*method)(Args...)) {
    static_assert(std::is_base_of_v<EngineObject, C>, "subscribers are engine objects");
    Handler handler = MakeHandler(subscriber, method);
    handler.token = ++_lastToken;
    _handlers.push_back(handler);
    return handler.token;
  }

  void RemoveSubscription(std::uint32_t token) override {
    for (Handler& handler : _handlers) {
      if (!handler.removed && handler.token == token) {
        Remove(handler);
        break;
      }
    }
    Compact();
  }

  void Remove(Handler& handler) {
    handler.removed = true;
    _hasRemoved = true;
  }

  void Compact() {
    if (_raising > 0 || !_hasRemoved) return;
    _hasRemoved = false;
    std::erase_if(_handlers, [](const Handler& handler) { return handler.removed; });
  }

  std::vector<Handler> _handlers;
  std::uint32_t _lastToken = 0;
  int _raising = 0;
  bool _hasRemoved = false;
};

}  // namespace engine
