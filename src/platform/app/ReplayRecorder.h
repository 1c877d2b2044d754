#pragma once
// Records each level as a replay (Replay.h) while the game is played: the front end adds it to
// the engine before the boot scene loads and shows it every frame's input just before the frame
// runs. A level begins when its scene is built and ends when the next scene is; the one under
// way when the run ends (the recorder goes with its engine) is kept as cut short.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/Replay.h"
#include "platform/engine/Engine.h"

namespace engine {

class ReplayGame;

class ReplayRecorder final : public EngineSystem {
 public:
  using Finished = std::function<void(const Replay&)>;
  // Hands the text of the kept levels to the player: the browser downloads it.
  using Saver = std::function<void(const std::string& text)>;

  // Keeps the last `kept` levels, the one under way among them (0: every level); `finished`, if
  // given, is handed each level as it ends, and the one under way when the run ends.
  ReplayRecorder(std::unique_ptr<ReplayGame> game, std::size_t kept, Finished finished = {});
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // The engine's recorder, or nullptr when the run records nothing.
  static ReplayRecorder* Of(const Engine& engine) { return engine.GetSystem<ReplayRecorder>(); }

  // The input is set for the frame, which is `frameTime` long and about to run.
  void BeforeFrame(Engine& engine, float frameTime);
  void OnSceneBuilding(Engine& engine, int index) override;

  // Where the player can save the kept levels (the settings panel's "Save replay").
  void SetSaver(Saver saver) { _saver = std::move(saver); }
  bool CanSave() const { return static_cast<bool>(_saver); }
  void Save() const {
    if (_saver) _saver(Text());
  }

  // The kept levels as the text of one replay file, oldest first; the one under way, if any,
  // as cut short where it stands.
  std::string Text() const;
  const std::deque<Replay>& Levels() const { return _levels; }

 private:
  void EndLevel(bool cutShort);

  std::unique_ptr<ReplayGame> _game;
  std::size_t _kept;
  Finished _finished;
  Saver _saver;
  std::deque<Replay> _levels;
  bool _recording = false;  // the last of _levels is under way
  double _nextCheck = 0;    // the game time of the next digest
};

// Whether the digest is due before a frame: once a second of game time, after the first frame.
bool ReplayCheckDue(double now, double& nextCheck);

}  // namespace engine
