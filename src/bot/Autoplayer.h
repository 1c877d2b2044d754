#pragma once
// The game's own player, for headless runs (--autoplay). It plays through the pointer alone, as
// a person would: it taps the level's tap image to start, holds a finger down and drags it to
// steer toward the nearest things to swallow and around the mines, taps the duel at a steady
// rate (or never, to lose it), and presses the end screens' buttons where they show on the
// screen, so a run tests the screens too. It looks at the scene only to see what a player sees.
//
// It plays a number of levels in a row, from whatever level is stored, and notes each finished
// level (LevelReport.h), in the log and, when asked, in a report file.

#include <memory>
#include <optional>
#include <vector>

#include "bot/LevelReport.h"
#include "bot/LevelWatch.h"
#include "bot/RoadWatch.h"
#include "platform/app/FrontEndOptions.h"
#include "platform/input/PointerQueue.h"
#include "platform/input/PointerSource.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine
class AbsorbRay;
class TapHandler;

namespace bot {

class Autoplayer final : public engine::PointerSource {
 public:
  // Without a report file (an empty path) the levels go to the log alone. `tapRate` is the
  // duel's taps a second; unset, `win` taps five times a second and the others never.
  Autoplayer(engine::Engine& engine, engine::AutoplayMode mode, int levels,
             const std::filesystem::path& reportFile = {},
             std::optional<float> tapRate = std::nullopt);

  engine::PointerState NextFrame(int frame) override;
  bool Finished() const override { return static_cast<int>(Records().size()) >= _levels; }

  // The levels finished so far, in order.
  const std::vector<LevelRecord>& Records() const { return _watch.Records(); }

 private:
  // What the player does on one level scene, from its load to the press that leaves it.
  struct Visit {
    engine::Ref<TapHandler> tap;
    double lastTapAt = -1;  // the last tap on this level: the start, the duel's or a button
    double nextDuelTapAt = -1;
  };

  void WaitToStart();
  void Steer();
  void TapSteadily();
  void EndScreen();
  void LetGo();

  // Taps the object where the pointer reaches it; false when it is nowhere on the screen.
  bool TapOn(const engine::SceneObject& object);
  // The level's tap area while it is shown, kept between frames.
  const TapHandler* ShownTapHandler();
  // A point where a press reaches no interface element, for steering.
  std::optional<engine::Vec2> OpenGround() const;
  RayReach ReachOf(const AbsorbRay& ray, engine::Vec2 machine) const;
  double Now() const;

  engine::Engine& _engine;
  engine::AutoplayMode _mode;
  int _levels;
  float _tapRate;  // 0: never taps the duel
  std::optional<ReportFile> _report;

  engine::PointerQueue _finger;
  bool _steering = false;  // the finger is held for steering
  engine::Vec2 _pressedAt{0.0f};
  float _machineAtPress = 0;
  float _aim = 0;  // where the finger takes the machine now, on its way to the target

  LevelWatch _watch;
  std::size_t _reported = 0;  // the records logged so far
  Visit _visit;
  RoadWatch _road;
  std::vector<Sighting> _seen;  // reused every frame
};

// The player for a headless run with --autoplay; nullptr, with the reason logged, when its
// report file cannot be written.
std::unique_ptr<engine::PointerSource> MakeAutoplayer(engine::Engine& engine,
                                                      const engine::FrontEndOptions& options);

}  // namespace bot
