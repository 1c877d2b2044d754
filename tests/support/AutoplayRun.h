#pragma once
// The game as its own player plays it, headless on a phone-sized screen, one fixed frame at a
// time: the player is asked for the pointer before each frame, as the headless front end asks.

#include <filesystem>
#include <functional>

#include "bot/Autoplayer.h"
#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"

namespace test {

class AutoplayRun {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  AutoplayRun(engine::Engine& engine, engine::AutoplayMode mode, int levels,
              const std::filesystem::path& reportFile = {},
              std::optional<float> tapRate = std::nullopt)
      : _engine(engine), _player(engine, mode, levels, reportFile, tapRate) {
    _engine.GetInput().SetScreen(1080, 1920, {0, 0, 1080, 1920});
  }

  // Loads the scene list and the boot scene; false if either is missing.
  bool Boot() { return _engine.LoadSceneList() && _engine.LoadSceneNow(0); }

  void Frame() {
    _engine.GetInput().SetPointer(_player.NextFrame(_frame++));
    _engine.RunFrame(kFrame);
  }
  // Plays until the condition holds; false if it does not within the time.
  bool PlayUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Play(float seconds) {
    PlayUntil([] { return false; }, seconds);
  }

  bot::Autoplayer& Player() { return _player; }

 private:
  engine::Engine& _engine;
  bot::Autoplayer _player;
  int _frame = 0;
};

inline GameStatesManager* Manager() {
  return GameStatesManager::Instance.Get();
}
inline bool InState(GameState state) {
  return Manager() != nullptr && Manager()->State() == state;
}

}  // namespace test
