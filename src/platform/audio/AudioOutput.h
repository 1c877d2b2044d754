#pragma once
// Where the audio system's voices sound: a fixed number of voices that each play one clip at a
// time. OpenAlOutput is the real one; tests put in their own.

#include "platform/audio/Synth.h"

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  virtual int VoiceCount() const = 0;
  // Takes a copy of the samples; the clip's number for Start.
  virtual int AddClip(const SoundClip& clip) = 0;
  virtual void Start(int voice, int clip, float gain, float pitch) = 0;
  virtual void Set(int voice, float gain, float pitch) = 0;
  virtual void Stop(int voice) = 0;
  // Whether the voice still sounds; one whose clip ended by itself reads false.
  virtual bool Sounding(int voice) = 0;

  // Whether what starts now is heard now: false while paused, and in a browser until the
  // player's first touch or click has let sound start.
  virtual bool Running() const = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Called inside the handler of a touch or click: a browser lets sound start only there.
  virtual void OnUserGesture() {}
};

}  // namespace engine
