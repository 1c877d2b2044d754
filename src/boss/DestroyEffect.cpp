/*
 * Looks up the object's particle effect once, at creation, and plays it from a routine that waits
 * out the delay first.
 */
#include "boss/DestroyEffect.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void DestroyEffect::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_delay", _delay, engine::Range{0, 600});
}

void DestroyEffect::OnCreate() {
  _effect = GetComponent<engine::ParticleEffect>();
  if (!_effect) {
    engine::Log::Error("DestroyEffect on \"" + Object().Path() +
                       "\": no particle effect on its object");
  }
}

void DestroyEffect::PlayEffect() {
  StartRoutine(PlayWithDelay(_delay));
}

engine::Routine DestroyEffect::PlayWithDelay(float delay) {
  co_await engine::WaitSeconds{delay};
  // Fetched only after the wait; without an effect, already logged at creation, the routine just
  // ends.
  if (engine::ParticleEffect* effect = _effect.Get()) effect->Play();
}
