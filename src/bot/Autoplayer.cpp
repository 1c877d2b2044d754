#include "bot/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "absorb/AbsorbRay.h"
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerMovementController.h"
#include "player/UpgradeManager.h"
#include "ui/MenusManager.h"
#include "ui/TapHandler.h"

namespace bot {

namespace {

// A player looks at a fresh level a moment before the first tap.
constexpr double kStartPause = 0.5;
// A duel tapped about as fast as a determined player taps.
constexpr float kWinningTapRate = 5;
// An end screen is read before its button is pressed.
constexpr double kReadPause = 0.5;
// A tap that changed nothing (lost in a load, say) is tried again after this.
constexpr double kRetryAfter = 1.0;
// A drag held at its limit this close to where it takes the machine is let go, to press again
// from there and go on.
constexpr float kAtDragLimit = 0.05f;
// How fast the finger carries the machine across the road, in world units a second: a sudden
// swerve swings the machine's sprung body, and the ray with it, far out to the side.
constexpr float kSteerSpeed = 7;

}  // namespace

Autoplayer::Autoplayer(engine::Engine& engine, engine::AutoplayMode mode, int levels,
                       const std::filesystem::path& reportFile, std::optional<float> tapRate)
    : _engine(engine),
      _mode(mode),
      _levels(levels),
      _tapRate(mode == engine::AutoplayMode::Lose
                   ? 0.0f
                   : tapRate.value_or(mode == engine::AutoplayMode::Win ? kWinningTapRate : 0.0f)),
      _watch(engine) {
  if (!reportFile.empty()) _report.emplace(reportFile);
  _seen.reserve(512);
}

engine::PointerState Autoplayer::NextFrame(int) {
  if (_watch.Look()) {
    LetGo();
    _visit = Visit{};
    _road.Survey(_engine);
  }
  const GameStatesManager* manager = GameStatesManager::Instance.Get();
  if (manager == nullptr) {
    LetGo();  // between scenes, or the boot scene
    return _finger.NextFrame();
  }
  switch (manager->State()) {
    case GameState::MainMenu:
      WaitToStart();
      break;
    case GameState::Gameplay:
      Steer();
      break;
    case GameState::PrepareBossFight:
      LetGo();
      break;
    case GameState::BossFight:
      LetGo();
      TapSteadily();
      break;
    case GameState::Finish:
      LetGo();
      EndScreen();
      break;
  }
  return _finger.NextFrame();
}

void Autoplayer::WaitToStart() {
  const bool tapped = _visit.lastTapAt >= 0;
  const double since = Now() - (tapped ? _visit.lastTapAt : _watch.ArrivedAt());
  if (since < (tapped ? kRetryAfter : kStartPause)) return;
  if (const TapHandler* tap = ShownTapHandler()) TapOn(tap->Object());
}

void Autoplayer::Steer() {
  const PlayerMovementController* machine = _watch.Machine();
  if (_mode == engine::AutoplayMode::Idle || machine == nullptr || !machine->AllowMoving()) return;
  const engine::Vec3 position = machine->Object().Position();
  if (!_steering) {
    // The press takes the machine's place as the drag's base.
    if (const std::optional<engine::Vec2> at = OpenGround()) {
      _finger.MoveTo(*at);
      _finger.Press();
      _steering = true;
      _pressedAt = *at;
      _machineAtPress = _aim = position.x;
    }
    return;
  }
  const engine::Vec2 from(position.x, position.z);
  _road.Look(_seen);
  const AbsorbRay* ray = AbsorbRay::Instance.Get();
  const float limit = machine->HorizontalClamp();
  const float target =
      ChooseSteeringTarget(_seen, from, ray ? ReachOf(*ray, from) : RayReach{}, limit);
  const float step = kSteerSpeed * _engine.GetTime().FrameTime();
  _aim += std::clamp(target - _aim, -step, step);
  const float wanted = _aim - _machineAtPress;
  const float offset = std::clamp(wanted, -limit, limit);
  if (offset != wanted && std::abs(_machineAtPress + offset - position.x) < kAtDragLimit) {
    LetGo();
    return;
  }
  const float width = static_cast<float>(_engine.GetInput().ScreenWidth());
  const float ratio = machine->TravelLimitRatio();
  const float drag = limit > 0 && ratio > 0 ? offset / (limit * ratio) * width : 0.0f;
  _finger.MoveTo({std::clamp(_pressedAt.x + drag, 0.0f, width), _pressedAt.y});
}

// Taps at even times from the duel's start, so that the rate holds whatever the frame rate; a
// tap that found no tap image is not made up for.
void Autoplayer::TapSteadily() {
  if (_visit.nextDuelTapAt < 0) _visit.nextDuelTapAt = _watch.DuelStartedAt();
  if (_tapRate <= 0 || Now() < _visit.nextDuelTapAt) return;
  const double interval = 1.0 / _tapRate;
  _visit.nextDuelTapAt = std::max(_visit.nextDuelTapAt + interval, Now());
  if (const TapHandler* tap = ShownTapHandler()) TapOn(tap->Object());
}

const TapHandler* Autoplayer::ShownTapHandler() {
  const TapHandler* kept = _visit.tap.Get();
  if (kept == nullptr || !kept->Object().ActiveInHierarchy()) {
    _visit.tap = _engine.FindComponent<TapHandler>();
  }
  return _visit.tap.Get();
}

void Autoplayer::EndScreen() {
  for (; _reported < Records().size(); ++_reported) {
    const std::string line = ToJsonLine(Records()[_reported]);
    engine::Log::Info("autoplay: " + line);
    std::string error;
    if (_report && !_report->AppendLine(line, error)) engine::Log::Error(error);
  }
  const engine::SceneObject* button = _watch.EndButton();
  if (button == nullptr || Finished()) return;
  const double endSeenAt = _watch.EndSeenAt();
  const bool pressed = _visit.lastTapAt > endSeenAt;
  const double since = Now() - (pressed ? _visit.lastTapAt : endSeenAt);
  if (since >= (pressed ? kRetryAfter : kReadPause)) TapOn(*button);
}

void Autoplayer::LetGo() {
  if (!_steering) return;
  _finger.Release();
  _steering = false;
}

bool Autoplayer::TapOn(const engine::SceneObject& object) {
  const std::optional<engine::Vec2> at = _watch.PointOn(object);
  if (!at) return false;
  _finger.MoveTo(*at);
  _finger.Press();
  _finger.Release();
  _visit.lastTapAt = Now();
  return true;
}

// Low in the middle of the screen, where the thumb rests, unless an element lies there.
std::optional<engine::Vec2> Autoplayer::OpenGround() const {
  const engine::Input& input = _engine.GetInput();
  const float width = static_cast<float>(input.ScreenWidth());
  const float height = static_cast<float>(input.ScreenHeight());
  const engine::UiSystem* ui = _engine.GetSystem<engine::UiSystem>();
  for (const float share : {0.3f, 0.45f, 0.15f, 0.6f}) {
    const engine::Vec2 at(width / 2, height * share);
    if (ui == nullptr || ui->ElementAt(at) == nullptr) return at;
  }
  return std::nullopt;
}

// The ray's box, grown with the machine's upgrades (the ray itself swells from nothing when
// the level starts, so its own scale would say it reaches nowhere).
RayReach Autoplayer::ReachOf(const AbsorbRay& ray, engine::Vec2 machine) const {
  const auto* box = ray.Object().GetComponent<engine::BoxCollider>();
  if (box == nullptr) return {};
  const engine::SceneObject* parent = ray.Object().Parent();
  const engine::Vec3 scale = parent ? parent->LossyScale() : engine::Vec3(1.0f);
  const engine::Vec3 centre = box->Center() * scale;
  const engine::Vec3 half = box->Size() * scale * 0.5f;
  const float z = ray.Object().Position().z - machine.y;
  return {half.x, z + centre.z - half.z, z + centre.z + half.z};
}

double Autoplayer::Now() const {
  return _watch.Now();
}

std::unique_ptr<engine::PointerSource> MakeAutoplayer(engine::Engine& engine,
                                                      const engine::FrontEndOptions& options) {
  const std::filesystem::path reportFile = options.report.value_or("");
  std::string error;
  if (!reportFile.empty() && !ReportFile(reportFile).Open(error)) {
    engine::Log::Error(error);
    return nullptr;
  }
  return std::make_unique<Autoplayer>(engine, options.autoplay.value_or(engine::AutoplayMode::Win),
                                      options.levels, reportFile, options.tapRate);
}

}  // namespace bot
