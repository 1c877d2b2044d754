#pragma once
// A level as a player plays it, headless: booted from the scene list on a phone-sized screen,
// with a pointer script as the finger (by default the tap that starts the level and a sweep
// across the road until the final segment), one fixed frame at a time. The level is the one the
// stored progress names (the first unless told), so the boot scene picks its scene as in play.
// The tests, the benchmarks and the allocation probe share it, so they all measure the same run.

#include <string>
#include <utility>
#include <vector>

#include "core/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerScript.h"

namespace test {

// The level scenes of the game's scene list: 1 to N - 1.
inline int LevelSceneCount() {
  engine::Engine engine(engine::EngineSettings{GAME_DATA_DIR, 1});
  return engine.LoadSceneList() ? engine.SceneCount() - 1 : 0;
}

class LevelRun {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  // The screen the scripts are written for; another size gets the same moves scaled to it.
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;

  explicit LevelRun(engine::Engine& engine, std::string script = "tools/scripts/sweep.txt",
                    int width = kWidth, int height = kHeight)
      : _engine(engine), _script(std::move(script)), _width(width), _height(height), _pointer({}) {}

  // Plays `level` instead of the first; before Start.
  void SetLevel(int level) { _level = level; }

  // Loads the scene list, the boot scene and the script; false with `error` set.
  bool Start(std::string& error) {
    std::vector<engine::PointerCommand> commands;
    if (!engine::LoadPointerScript(_engine.Settings().dataDir / _script, commands, error)) {
      return false;
    }
    const engine::Vec2 scale(static_cast<float>(_width) / kWidth,
                             static_cast<float>(_height) / kHeight);
    for (engine::PointerCommand& command : commands) command.position *= scale;
    _pointer = engine::ScriptedPointer(std::move(commands));
    _engine.GetInput().SetScreen(
        _width, _height, {0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)});
    if (_level > 0) _engine.GetPreferences().SetInt(LevelManager::LevelKey, _level);
    if (!_engine.LoadSceneList() || !_engine.LoadSceneNow(0)) {
      error = "the boot scene could not be loaded";
      return false;
    }
    return true;
  }

  void Frame() {
    _engine.GetInput().SetPointer(_pointer.NextFrame(_frame++));
    _engine.RunFrame(kFrame);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  int FrameNumber() const { return _frame; }

 private:
  engine::Engine& _engine;
  std::string _script;
  int _width;
  int _height;
  engine::ScriptedPointer _pointer;
  int _frame = 0;
  int _level = 0;  // the stored one: on a fresh store, the first
};

}  // namespace test
