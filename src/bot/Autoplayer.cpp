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
// Points tried for a press that must reach an element, across each way of its box.
constexpr int kProbesAcross = 7;

}  // namespace

Autoplayer::Autoplayer(engine::Engine& engine, engine::AutoplayMode mode, int levels,
                       const std::filesystem::path& reportFile, std::optional<float> tapRate)
    : _engine(engine),
      _mode(mode),
      _levels(levels),
      _tapRate(mode == engine::AutoplayMode::Lose
                   ? 0.0f
                   : tapRate.value_or(mode == engine::AutoplayMode::Win ? kWinningTapRate : 0.0f)) {
  if (!reportFile.empty()) _report.emplace(reportFile);
  _seen.reserve(512);
}

engine::PointerState Autoplayer::NextFrame(int) {
  GameStatesManager* manager = GameStatesManager::Instance.Get();
  if (manager == nullptr) {
    LetGo();  // between scenes, or the boot scene
    return _finger.NextFrame();
  }
  if (manager != _visit.manager.Get()) Arrive(*manager);
  switch (manager->State()) {
    case GameState::MainMenu:
      WaitToStart();
      break;
    case GameState::Gameplay:
      Steer();
      break;
    case GameState::PrepareBossFight:
      LeaveTheRoad();
      break;
    case GameState::BossFight:
      LeaveTheRoad();
      TapSteadily();
      break;
    case GameState::Finish:
      LeaveTheRoad();
      NoteTheDuelsEnd();
      EndScreen();
      break;
  }
  return _finger.NextFrame();
}

void Autoplayer::Arrive(GameStatesManager& manager) {
  LetGo();
  _visit = Visit{};
  _visit.manager = &manager;
  _visit.arrivedAt = _visit.startedAt = Now();
  _visit.record.level = LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 0;
  _visit.record.scene = _engine.ActiveSceneIndex();
  _road.Survey(_engine);
}

void Autoplayer::WaitToStart() {
  const bool tapped = _visit.lastTapAt >= 0;
  const double since = Now() - (tapped ? _visit.lastTapAt : _visit.arrivedAt);
  if (since < (tapped ? kRetryAfter : kStartPause)) return;
  if (const TapHandler* tap = ShownTapHandler()) TapOn(tap->Object());
}

void Autoplayer::Steer() {
  if (!_visit.playing) {
    _visit.playing = true;
    _visit.startedAt = Now();
    _visit.machine = _engine.FindComponent<PlayerMovementController>();
    _visit.upgrades = _engine.FindComponent<UpgradeManager>();
  }
  NoteTheUpgrade();
  const PlayerMovementController* machine = _visit.machine.Get();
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

// When the machine first stands at the top of its ladder, as the player sees it grow.
void Autoplayer::NoteTheUpgrade() {
  const UpgradeManager* upgrades = _visit.upgrades.Get();
  if (_visit.record.topAt >= 0 || upgrades == nullptr) return;
  if (upgrades->UpgradeLevel() == upgrades->UpgradesCount()) {
    _visit.record.topAt = Now() - _visit.startedAt;
  }
}

void Autoplayer::LeaveTheRoad() {
  LetGo();
  if (_visit.roadOver) return;
  _visit.roadOver = true;
  _visit.record.road = Now() - _visit.startedAt;
  if (const UpgradeManager* upgrades = _visit.upgrades.Get()) {
    _visit.record.upgrade = upgrades->UpgradeLevel();
  }
  if (const AbsorbRay* ray = AbsorbRay::Instance.Get()) {
    _visit.record.pieces = ray->SwallowedPieces();
    _visit.record.hits = ray->SwallowedDamaging();
  }
}

// Taps at even times from the duel's start, so that the rate holds whatever the frame rate; a
// tap that found no tap image is not made up for.
void Autoplayer::TapSteadily() {
  if (_visit.duelStartedAt < 0) _visit.duelStartedAt = _visit.nextDuelTapAt = Now();
  if (_tapRate <= 0 || Now() < _visit.nextDuelTapAt) return;
  const double interval = 1.0 / _tapRate;
  _visit.nextDuelTapAt = std::max(_visit.nextDuelTapAt + interval, Now());
  if (const TapHandler* tap = ShownTapHandler()) TapOn(tap->Object());
}

void Autoplayer::NoteTheDuelsEnd() {
  if (_visit.duelOver || _visit.duelStartedAt < 0) return;
  _visit.duelOver = true;
  _visit.record.duel = Now() - _visit.duelStartedAt;
}

const TapHandler* Autoplayer::ShownTapHandler() {
  const TapHandler* kept = _visit.tap.Get();
  if (kept == nullptr || !kept->Object().ActiveInHierarchy()) {
    _visit.tap = _engine.FindComponent<TapHandler>();
  }
  return _visit.tap.Get();
}

void Autoplayer::EndScreen() {
  if (!_visit.menus) _visit.menus = _engine.FindComponent<MenusManager>();
  const MenusManager* menus = _visit.menus.Get();
  if (menus == nullptr) return;
  const engine::SceneObject* next = menus->NextButton();
  const engine::SceneObject* again = menus->PlayAgainButton();
  const bool won = next != nullptr && PointOn(*next);
  const engine::SceneObject* button = won ? next : again;
  if (button == nullptr || (!won && !PointOn(*button))) return;

  if (_visit.endSeenAt < 0) {
    _visit.endSeenAt = Now();
    _visit.record.won = won;
    _visit.record.seconds = Now() - _visit.startedAt;
    _records.push_back(_visit.record);
    const std::string line = ToJsonLine(_visit.record);
    engine::Log::Info("autoplay: " + line);
    std::string error;
    if (_report && !_report->AppendLine(line, error)) engine::Log::Error(error);
  }
  if (Finished()) return;
  const bool pressed = _visit.lastTapAt > _visit.endSeenAt;
  const double since = Now() - (pressed ? _visit.lastTapAt : _visit.endSeenAt);
  if (since >= (pressed ? kRetryAfter : kReadPause)) TapOn(*button);
}

void Autoplayer::LetGo() {
  if (!_steering) return;
  _finger.Release();
  _steering = false;
}

bool Autoplayer::TapOn(const engine::SceneObject& object) {
  const std::optional<engine::Vec2> at = PointOn(object);
  if (!at) return false;
  _finger.MoveTo(*at);
  _finger.Press();
  _finger.Release();
  _visit.lastTapAt = Now();
  return true;
}

// Where a press lands on the element itself: its middle, or failing that the first of a grid
// of points over its box, since other elements may lie over parts of it.
std::optional<engine::Vec2> Autoplayer::PointOn(const engine::SceneObject& object) const {
  const engine::UiSystem* ui = _engine.GetSystem<engine::UiSystem>();
  if (ui == nullptr) return std::nullopt;
  const std::optional<engine::UiBox> box = ui->ScreenBoxOf(object);
  if (!box) return std::nullopt;
  if (ui->ElementAt(box->Centre()) == &object) return box->Centre();
  for (int row = 0; row < kProbesAcross; ++row) {
    for (int column = 0; column < kProbesAcross; ++column) {
      const engine::Vec2 share((column + 0.5f) / kProbesAcross, (row + 0.5f) / kProbesAcross);
      const engine::Vec2 at = box->min + share * box->Size();
      if (ui->ElementAt(at) == &object) return at;
    }
  }
  return std::nullopt;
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
  return _engine.GetTime().Now();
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
