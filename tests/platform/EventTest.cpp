/*
 * Checks who hears a raised event, and in what order, when handlers come and go before or during
 * the raise. Test objects subscribe their methods to an `Event`, each call adds a line to a shared
 * `Calls` list, and the tests compare that list with the expected one. Some objects subscribe
 * directly and leave the event to notice when they are gone; others subscribe through a
 * `Subscriptions` member, which takes their handlers out as they are destroyed. The list is held
 * by reference, so it is declared before the objects that write to it.
 */
#include "platform/event/Event.h"

#include "platform/event/Subscriptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
  // Both pointers stay null until a test sets them, and must be set before a raise reaches
  // `UnsubscribeOther` or `SubscribeOther`, which follow them unchecked.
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

  Calls answering;
  event.ForEachSubscriber([&](EngineObject& subscriber) {
    // The cast holds because this test subscribes nothing but `Listener` objects.
    answering.push_back(static_cast<Listener&>(subscriber).name);
  });
  EXPECT_EQ(answering, (Calls{"b", "a"})) << "the subscribers in the order a raise calls them";
}

TEST(Event, ChangesDuringARaise) {
  Calls calls;
  Event<float> event;
  Listener first(calls, "first"), second(calls, "second"), late(calls, "late");
  first.event = &event;
  first.other = &second;
  event.Subscribe(&first, &Listener::UnsubscribeOther);
  event.Subscribe(&second, &Listener::Hear);
  // Both handlers are subscribed when the raise begins, but the first removes the second before
  // its turn, so `second:1` must not appear.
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
  // With the subscribing handler gone, the next raise reaches just the handler added during the
  // last one. Left in place, it would subscribe `late` a second time.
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
  // `Listener` does not unsubscribe when destroyed, so the event still has its entry here and must
  // pass over it without calling into freed memory. The count is read after the raise.
  gone.reset();
  event.Raise(5);
  EXPECT_EQ(calls, (Calls{"kept:5"}));
  EXPECT_EQ(event.SubscriberCount(), 1u);
}

// Subscribes through its Subscriptions member, to events of two signatures.
struct Member : EngineObject {
  Member(Calls& calls, Event<float>& timed, Event<>& plain) : calls(calls) {
    // Subscribing in the constructor puts the member ahead of handlers added after it is made,
    // which the expected call orders below rely on.
    subscriptions.Subscribe(timed, this, &Member::Hear);
    subscriptions.Subscribe(plain, this, &Member::Poke);
  }
  void Hear(float) { calls.push_back("member"); }
  void Poke() { calls.push_back("member:poke"); }

  Calls& calls;
  Subscriptions subscriptions;
};

TEST(Subscriptions, RemoveTheirOwnHandlersWhenTheirObjectGoes) {
  Calls calls;
  Event<float> timed;
  Event<> plain;
  Listener other(calls, "other");
  auto member = std::make_unique<Member>(calls, timed, plain);
  timed.Subscribe(&other, &Listener::Hear);
  timed.Raise(1);
  plain.Raise();
  EXPECT_EQ(calls, (Calls{"member", "other:1", "member:poke"}));

  member.reset();
  EXPECT_EQ(timed.SubscriberCount(), 1u) << "removed at once, not left for a raise to drop";
  EXPECT_EQ(plain.SubscriberCount(), 0u);
  calls.clear();
  timed.Raise(2);
  EXPECT_EQ(calls, (Calls{"other:2"}));
}

TEST(Subscriptions, AnEventThatWentFirstIsNeverFollowed) {
  Calls calls;
  std::optional<Event<float>> timed(std::in_place);
  Event<> plain;
  auto member = std::make_unique<Member>(calls, *timed, plain);
  // A new event in the same place, numbering its handlers from the start again.
  timed.emplace();
  Listener late(calls, "late");
  timed->Subscribe(&late, &Listener::Hear);

  // The old subscription and `late` share an event address and a handler number, so a removal
  // going by those two alone would take out `late`.
  member.reset();
  EXPECT_EQ(timed->SubscriberCount(), 1u) << "the new event is not the one subscribed to";
  timed->Raise(3);
  EXPECT_EQ(calls, (Calls{"late:3"}));
}

TEST(Subscriptions, AnObjectDeletedDuringARaiseIsNotCalledLaterInIt) {
  // Deletes the object held by `victim` from inside a raise. The tests' order is deleter, member,
  // after, so the member goes just before its turn.
  struct Deleter : EngineObject {
    std::unique_ptr<Member>* victim = nullptr;
    void Hear(float) { victim->reset(); }
  };
  Calls calls;
  Event<float> timed;
  Event<> plain;
  Deleter deleter;
  timed.Subscribe(&deleter, &Deleter::Hear);
  auto member = std::make_unique<Member>(calls, timed, plain);
  Listener after(calls, "after");
  timed.Subscribe(&after, &Listener::Hear);
  deleter.victim = &member;
  timed.Raise(4);
  EXPECT_EQ(calls, (Calls{"after:4"}));
  // The deleter and `after` remain; the member's handler went with it, in the middle of the raise.
  EXPECT_EQ(timed.SubscriberCount(), 2u);
}

}  // namespace
