#pragma once
// Game time as the frame loop advances it. Inside a physics step the frame time reads as the
// step length, so that code written against DeltaTime() works in both kinds of hook.

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float kDefaultPhysicsStep = 0.02f;
  static constexpr float kDefaultMaxFrameTime = 0.1f;

  // Seconds that the current frame (or physics step) advances the game by.
  float DeltaTime() const { return _inPhysicsStep ? _physicsStep : _frameTime; }
  float FrameTime() const { return _frameTime; }
  // Seconds the frame lasted on the wall clock (clamped like the frame time), also while the
  // engine is paused and the game's frame time is 0: for the interface that moves in a pause.
  float RealFrameTime() const { return _realFrameTime; }
  float PhysicsStep() const { return _physicsStep; }
  float MaxFrameTime() const { return _maxFrameTime; }
  bool InPhysicsStep() const { return _inPhysicsStep; }

  // Game time at the start of the current frame, in seconds.
  double Now() const { return _now; }
  std::uint64_t FrameCount() const { return _frameCount; }

  void SetPhysicsStep(float seconds) { _physicsStep = seconds; }
  void SetMaxFrameTime(float seconds) { _maxFrameTime = seconds; }

  // Frame loop only.
  void BeginFrame(float frameTime, float realFrameTime) {
    _frameTime = frameTime;
    _realFrameTime = realFrameTime;
    _now += frameTime;
    ++_frameCount;
  }
  void SetInPhysicsStep(bool inStep) { _inPhysicsStep = inStep; }
  // A replay takes the clock up where the recorded game had it.
  void SetClock(double now, std::uint64_t frameCount) {
    _now = now;
    _frameCount = frameCount;
  }

 private:
  float _frameTime = 0;
  float _realFrameTime = 0;
  float _physicsStep = kDefaultPhysicsStep;
  float _maxFrameTime = kDefaultMaxFrameTime;
  double _now = 0;
  std::uint64_t _frameCount = 0;
  bool _inPhysicsStep = false;
};

}  // namespace engine
