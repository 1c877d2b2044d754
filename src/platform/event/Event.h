#pragma once
// A multicast event whose handlers are member functions of engine objects.
//
//   manager.OnStartLevel.Subscribe(this, &RoadMovement::StartMovement);
//   manager.OnStartLevel.Unsubscribe(this, &RoadMovement::StartMovement);
//
// Handlers are called in the order in which they subscribed. A handler is known by its object
// and member function, so the same pair subscribed twice is called twice and one Unsubscribe
// removes one of them (the earliest). Handlers hold their object weakly: a destroyed subscriber
// is skipped and dropped.
//
// Changes during a raise: a handler subscribed while the event is being raised is first called
// by the next raise; a handler unsubscribed while the event is being raised is not called again,
// even if the running raise has not reached it yet. Raises may nest.

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/scene/EngineObject.h"

namespace engine {

template <class... Args>
class Event {
 public:
  template <class C>
  void Subscribe(C* subscriber, void (C::*method)(Args...)) {
    static_assert(std::is_base_of_v<EngineObject, C>, "subscribers are engine objects");
    _handlers.push_back(MakeHandler(subscriber, method));
  }

  template <class C>
  void Unsubscribe(C* subscriber, void (C::*method)(Args...)) {
    const Handler wanted = MakeHandler(subscriber, method);
    for (Handler& handler : _handlers) {
      if (!handler.removed && handler.SameAs(wanted)) {
        handler.removed = true;
        _hasRemoved = true;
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
        _handlers[i].removed = true;
        _hasRemoved = true;
        continue;
      }
      handler.invoke(target, handler.method, args...);
    }
    --_raising;
    Compact();
  }

  std::size_t SubscriberCount() const {
    std::size_t count = 0;
    for (const Handler& handler : _handlers) {
      count += !handler.removed && EngineObject::Resolve(handler.target) != nullptr ? 1 : 0;
    }
    return count;
  }

 private:
  // Room for a member function pointer of any class (two words on the usual ABIs).
  using MethodStorage = std::byte[2 * sizeof(void*)];

  struct Handler {
    ObjectId target;
    void (*invoke)(EngineObject*, const std::byte*, Args...);
    alignas(void*) MethodStorage method;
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

  void Compact() {
    if (_raising > 0 || !_hasRemoved) return;
    _hasRemoved = false;
    std::erase_if(_handlers, [](const Handler& handler) { return handler.removed; });
  }

  std::vector<Handler> _handlers;
  int _raising = 0;
  bool _hasRemoved = false;
};

}  // namespace engine
