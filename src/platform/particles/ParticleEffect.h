#pragma once
// A particle effect: a timeline that emits particles while it plays, and the particles it has
// emitted. Effects in pools play when their object is activated and deactivate that object once
// they have finished (the timeline is over and no particle is left), which hands them back to
// the pool.
//
// Particles leave the object's position in a cone around its forward (+z) and then live in the
// world on their own: they keep their speed, fall by gravity and change size and colour from
// start to end over their life. The particle system (ParticleSystem.h) moves them late in the
// frame; the renderer draws them as quads facing the camera.
//
//   {"type": "ParticleEffect", "_duration": 0.5, "_burstCount": 24, "_lifetime": 0.6,
//    "_startSpeed": [3, 6], "_spreadAngle": 180, "_gravityModifier": 1,
//    "_startSize": 0.4, "_endSize": 0.1, "_startColour": "#FFD166", "_endColour": "#E6394600"}

#include <vector>

#include "platform/render/Drawable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

class Random;

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float age = 0;
};

class ParticleEffect : public Drawable {
 public:
  // Starts the timeline again from the beginning; the burst leaves at the next update.
  void Play();
  // Ends the emission; particles already out live on.
  void Stop();
  bool IsPlaying() const { return _playing; }
  // Plays the timeline and moves the particles at this share of the game's pace (1: as made).
  void SetSpeed(float speed) { _speed = speed; }
  float Elapsed() const { return _elapsed; }
  float Duration() const { return _duration; }

  const std::vector<Particle>& Particles() const { return _particles; }
  float Lifetime() const { return _lifetime; }
  // Size and colour of a particle of the given age.
  float SizeAt(float age) const;
  Vec4 ColourAt(float age) const;

  // Advances the timeline and the particles; the particle system calls it once a frame.
  void Simulate(float deltaTime, Random& random);

  void DescribeFields(FieldVisitor& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Emit(int count, Random& random);

  float _duration = 1.0f;
  bool _looping = false;
  bool _playOnActivate = true;
  bool _deactivateWhenFinished = false;
  std::int32_t _maxParticles = 100;
  std::int32_t _burstCount = 0;  // at the start of every run (and loop)
  float _rateOverTime = 0;       // particles a second while playing
  float _lifetime = 1.0f;
  Vec2 _startSpeed{1.0f, 2.0f};  // range, world units a second
  float _spreadAngle = 25.0f;    // half the cone's angle in degrees; 180 is every way
  float _gravityModifier = 0;    // times the world's gravity
  float _startSize = 0.3f;
  float _endSize = 0.1f;
  Vec4 _startColour{1.0f, 0xD1 / 255.0f, 0x66 / 255.0f, 1.0f};         // #FFD166
  Vec4 _endColour{0xE6 / 255.0f, 0x39 / 255.0f, 0x46 / 255.0f, 0.0f};  // #E63946, faded out

  bool _playing = false;
  bool _burstDue = false;
  bool _awaitingFinish = false;  // the run ended by itself; finished once no particle is left
  float _speed = 1;
  float _elapsed = 0;
  float _emitCarry = 0;  // the part of a particle owed by the rate
  std::vector<Particle> _particles;
};

}  // namespace engine
