#include "platform/particles/ParticleEffect.h"

#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace engine {

void ParticleEffect::DescribeFields(FieldVisitor& fields) {
  fields.Field("_duration", _duration);
  fields.Field("_looping", _looping);
  fields.Field("_playOnActivate", _playOnActivate);
  fields.Field("_deactivateWhenFinished", _deactivateWhenFinished);
}

void ParticleEffect::Play() {
  _playing = true;
  _elapsed = 0;
}

void ParticleEffect::Stop() { _playing = false; }

void ParticleEffect::OnEnable() {
  if (_playOnActivate) Play();
}

void ParticleEffect::OnDisable() { Stop(); }

void ParticleEffect::OnFrame() {
  if (!_playing) return;
  _elapsed += GetTime().DeltaTime();
  if (_looping || _elapsed < _duration) return;
  _playing = false;
  if (_deactivateWhenFinished) Object().SetActive(false);
}

}  // namespace engine
