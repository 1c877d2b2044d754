/*
 * Tells each recorded event that still exists to drop its handler; records of destroyed events are
 * skipped.
 */
#include "platform/event/Subscriptions.h"

namespace engine {

Subscriptions::~Subscriptions() {
  for (const Record& record : _records) {
    if (EngineObject* anchor = EngineObject::Resolve(record.event)) {
      static_cast<EventBase::Anchor*>(anchor)->event.RemoveSubscription(record.token);
    }
  }
}

}  // namespace engine
