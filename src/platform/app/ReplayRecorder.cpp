#include "platform/app/ReplayRecorder.h"

#include <cmath>

#include "platform/app/ReplayGame.h"

namespace engine {

namespace {
// Room for a long level at a fast screen's frame rate: recording takes nothing from the heap
// in the steady frame but the digest's text once a second.
constexpr std::size_t kReservedFrames = 8192;
}  // namespace

bool ReplayCheckDue(double now, double& nextCheck) {
  if (now < nextCheck) return false;
  nextCheck = std::floor(now) + 1;
  return true;
}

ReplayRecorder::ReplayRecorder(std::unique_ptr<ReplayGame> game, std::size_t kept,
                               Finished finished)
    : _game(std::move(game)), _kept(kept), _finished(std::move(finished)) {}

// The run is over: the level under way is handed on as far as it went.
ReplayRecorder::~ReplayRecorder() {
  EndLevel(true);
}

void ReplayRecorder::OnSceneBuilding(Engine& engine, int index) {
  EndLevel(false);
  if (index < 1) return;  // the boot scene, or a message in place of a level
  if (_kept > 0 && _levels.size() >= _kept) _levels.pop_front();
  Replay& level = _levels.emplace_back();
  level.gameVersion = GAME_VERSION;
  level.seed = engine.Settings().seed;
  level.level = _game->Level();
  level.scene = index;
  for (const auto& [key, value] : engine.GetPreferences().All())
    level.stored.emplace_back(key, value);
  level.carried = _game->Carried();
  level.reducedMotion = engine.Settings().reducedMotion;
  const Input& input = engine.GetInput();
  level.screen = {input.ScreenWidth(), input.ScreenHeight(), input.SafeArea()};
  level.engine = engine.Carried();
  level.frames.reserve(kReservedFrames);
  _recording = true;
  _nextCheck = std::floor(level.engine.now) + 1;
}

void ReplayRecorder::BeforeFrame(Engine& engine, float frameTime) {
  if (!_recording) return;
  Replay& level = _levels.back();
  if (!level.frames.empty() && ReplayCheckDue(engine.GetTime().Now(), _nextCheck)) {
    level.checks.push_back({level.frames.size() - 1, DigestOf(_game->Digest())});
  }
  if (std::string report = _game->Watch(); !report.empty()) level.report = std::move(report);
  const Input& input = engine.GetInput();
  const ReplayScreen screen{input.ScreenWidth(), input.ScreenHeight(), input.SafeArea()};
  if (!(screen == level.ScreenAt(level.frames.size()))) {
    level.screens.push_back({level.frames.size(), screen});
  }
  level.frames.push_back({frameTime, input.Pointer(), engine.Paused()});
}

void ReplayRecorder::EndLevel(bool cutShort) {
  if (!_recording) return;
  _recording = false;
  _levels.back().cutShort = cutShort;
  if (_finished) _finished(_levels.back());
}

std::string ReplayRecorder::Text() const {
  std::string text;
  for (const Replay& level : _levels) {
    if (_recording && &level == &_levels.back()) {
      Replay underWay = level;
      underWay.cutShort = true;
      text += FormatReplay(underWay);
    } else {
      text += FormatReplay(level);
    }
  }
  return text;
}

}  // namespace engine
