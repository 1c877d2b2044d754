#pragma once
// A particle effect's timeline: play, stop, and what happens when it has run its course.
// Effects in pools play when their object is activated and deactivate that object when they
// finish, which hands them back to the pool.

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

class ParticleEffect : public Component {
 public:
  void Play();
  void Stop();
  bool IsPlaying() const { return _playing; }
  float Elapsed() const { return _elapsed; }
  float Duration() const { return _duration; }

  void DescribeFields(FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  float _duration = 1.0f;
  bool _looping = false;
  bool _playOnActivate = true;
  bool _deactivateWhenFinished = false;

  bool _playing = false;
  float _elapsed = 0;
};

}  // namespace engine
