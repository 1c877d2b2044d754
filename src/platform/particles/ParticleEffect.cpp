/*
 * Each Simulate call ages and moves the particles already out, then emits what the timeline owes,
 * then checks whether the run has finished. Enabling joins the particle system's list and may
 * start the timeline; disabling leaves the list and drops the particles. Play, Stop and Simulate
 * work together through the flags _playing, _burstDue and _awaitingFinish.
 */
#include "platform/particles/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

}  // namespace

void ParticleEffect::DescribeFields(FieldVisitor& fields) {
  fields.Field("_duration", _duration);
  fields.Field("_looping", _looping);
  fields.Field("_playOnActivate", _playOnActivate);
  fields.Field("_deactivateWhenFinished", _deactivateWhenFinished);
  fields.Field("_maxParticles", _maxParticles, Range{1, 10000});  // the room taken at creation
  fields.Field("_burstCount", _burstCount);
  fields.Field("_rateOverTime", _rateOverTime);
  fields.Field("_lifetime", _lifetime);
  fields.Field("_startSpeed", _startSpeed);
  fields.Field("_spreadAngle", _spreadAngle);
  fields.Field("_gravityModifier", _gravityModifier);
  fields.Field("_startSize", _startSize);
  fields.Field("_endSize", _endSize);
  fields.Field("_startColour", _startColour);
  fields.Field("_endColour", _endColour);
}

// The particles' room is taken once, so playing never allocates.
void ParticleEffect::OnCreate() {
  // A negative cap would turn into a huge size in the casts here and in Emit.
  _maxParticles = std::max<std::int32_t>(_maxParticles, 0);
  _particles.reserve(static_cast<std::size_t>(_maxParticles));
}

// Particles of an earlier run stay out; a pending finish is cancelled, so the new run is not cut
// off by the deactivation.
void ParticleEffect::Play() {
  _playing = true;
  _burstDue = true;
  _awaitingFinish = false;
  _elapsed = 0;
  _emitCarry = 0;
}

void ParticleEffect::Stop() {
  _playing = false;
  _burstDue = false;
}

void ParticleEffect::OnEnable() {
  ParticleSystem::Of(GetEngine()).Effects().Add(*this);
  if (_playOnActivate) Play();
}

void ParticleEffect::OnDisable() {
  ParticleSystem::Of(GetEngine()).Effects().Remove(*this);
  Stop();
  _awaitingFinish = false;
  _particles.clear();
}

float ParticleEffect::SizeAt(float age) const {
  return Lerp(_startSize, _endSize, _lifetime > 0 ? age / _lifetime : 1.0f);
}

// glm::mix does not clamp as Lerp does, so the share is clamped here.
Vec4 ParticleEffect::ColourAt(float age) const {
  return glm::mix(_startColour, _endColour, Clamp01(_lifetime > 0 ? age / _lifetime : 1.0f));
}

void ParticleEffect::Simulate(float deltaTime, Random& random) {
  deltaTime *= _speed;
  const float fall = kGravity * _gravityModifier * deltaTime;
  for (std::size_t i = 0; i < _particles.size();) {
    Particle& particle = _particles[i];
    particle.age += deltaTime;
    if (particle.age >= _lifetime) {
      // The last particle fills the gap and i stays put, so that one is aged too; the order is not
      // kept.
      particle = _particles.back();
      _particles.pop_back();
      continue;
    }
    particle.velocity.y -= fall;
    particle.position += particle.velocity * deltaTime;
    ++i;
  }

  if (_playing) {
    if (_burstDue) {
      _burstDue = false;
      Emit(_burstCount, random);
    }
    _elapsed += deltaTime;
    // At 30 a second and frames of 1/60 s, each frame adds 0.5, so one particle leaves every
    // second frame.
    _emitCarry += std::max(_rateOverTime, 0.0f) * deltaTime;
    const int owed = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(owed);
    Emit(owed, random);
    if (_elapsed >= _duration) {
      // The overshoot carries over: 0.53 s into a 0.5 s loop becomes 0.03. A zero duration would
      // make fmod give NaN, so that run ends instead.
      if (_looping && _duration > 0) {
        _elapsed = std::fmod(_elapsed, _duration);
        _burstDue = true;
      } else {
        _playing = false;
        _awaitingFinish = true;
      }
    }
  }

  if (_awaitingFinish && _particles.empty()) {
    _awaitingFinish = false;
    // Comes last because deactivating can run OnDisable, which clears the particles.
    if (_deactivateWhenFinished) Object().SetActive(false);
  }
}

// New particles start at the object and leave in a random direction of the cone, spread evenly
// over its cap.
void ParticleEffect::Emit(int count, Random& random) {
  const SceneObject& object = Object();
  const Vec3 origin = object.Position();
  const Quat rotation = object.Rotation();
  // A cap's area grows evenly with the cosine, so the cosine is drawn, not the angle: at 60
  // degrees, a draw of 0.5 gives 0.75, a tilt of about 41 degrees.
  const float cosSpread = std::cos(glm::radians(std::clamp(_spreadAngle, 0.0f, 180.0f)));
  // Particles that find no room are dropped, not owed later.
  const auto room = static_cast<std::size_t>(_maxParticles);
  for (int i = 0; i < count && _particles.size() < room; ++i) {
    const float cosTilt = Lerp(1.0f, cosSpread, random.Value());
    const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
    const float turn = random.Range(0.0f, glm::two_pi<float>());
    const Vec3 direction(sinTilt * std::cos(turn), sinTilt * std::sin(turn), cosTilt);
    const float speed = random.Range(_startSpeed.x, _startSpeed.y);
    _particles.push_back({origin, rotation * direction * speed, 0.0f});
  }
}

}  // namespace engine
