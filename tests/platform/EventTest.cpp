#include "platform/event/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

struct Listener : EngineObject {
  Listener(Calls& calls, std::string name) : calls(calls), name(std::move(name)) {}
  void Hear(float delay) { calls.push_back(name + ":" + std::to_string(static_cast<int>(delay))); }
  void HearTwice(float delay) {
    calls.push_back(name + ":twice" + std::to_string(static_cast<int>(delay)));
  }

  Calls& calls;
  std::string name;
  Event<float>* event = nullptr;
  Listener* other = nullptr;
  void UnsubscribeOther(float) {
    calls.push_back(name + ":unsubscribes");
    event->Unsubscribe(other, &Listener::Hear);
  }
  void SubscribeOther(float) {
    calls.push_back(name + ":subscribes");
    event->Subscribe(other, &Listener::Hear);
  }
};

TEST(Event, CallsHandlersInSubscriptionOrderAndRemovesByIdentity) {
  Calls calls;
  Event<float> event;
  Listener a(calls, "a"), b(calls, "b");
  event.Subscribe(&b, &Listener::Hear);
  event.Subscribe(&a, &Listener::Hear);
  event.Subscribe(&a, &Listener::HearTwice);
  event.Raise(1);
  EXPECT_EQ(calls, (Calls{"b:1", "a:1", "a:twice1"}));

  calls.clear();
  event.Unsubscribe(&a, &Listener::Hear);       // the same object's other handler stays
  event.Unsubscribe(&b, &Listener::HearTwice);  // never subscribed: nothing happens
  event.Raise(2);
  EXPECT_EQ(calls, (Calls{"b:2", "a:twice2"}));
  EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(Event, ChangesDuringARaise) {
  Calls calls;
  Event<float> event;
  Listener first(calls, "first"), second(calls, "second"), late(calls, "late");
  first.event = &event;
  first.other = &second;
  event.Subscribe(&first, &Listener::UnsubscribeOther);
  event.Subscribe(&second, &Listener::Hear);
  event.Raise(1);
  EXPECT_EQ(calls, (Calls{"first:unsubscribes"})) << "an unsubscribed handler is not reached";

  calls.clear();
  Event<float> other;
  second.event = &other;
  second.other = &late;
  other.Subscribe(&second, &Listener::SubscribeOther);
  other.Raise(3);
  EXPECT_EQ(calls, (Calls{"second:subscribes"})) << "a new handler waits for the next raise";
  calls.clear();
  other.Unsubscribe(&second, &Listener::SubscribeOther);
  other.Raise(4);
  EXPECT_EQ(calls, (Calls{"late:4"}));
}

TEST(Event, DestroyedSubscribersAreSkipped) {
  Calls calls;
  Event<float> event;
  Listener kept(calls, "kept");
  auto gone = std::make_unique<Listener>(calls, "gone");
  event.Subscribe(gone.get(), &Listener::Hear);
  event.Subscribe(&kept, &Listener::Hear);
  gone.reset();
  event.Raise(5);
  EXPECT_EQ(calls, (Calls{"kept:5"}));
  EXPECT_EQ(event.SubscriberCount(), 1u);
}

}  // namespace
