/*
 * Keeps the rig near the player by easing it a share of the way each frame, while game events pose
 * the camera and its axis on top of that motion. OnFirstFrame hooks the upgrade and game-state
 * events to the handlers. Those handlers start one of two routines, one for the camera and one for
 * the axis, and both end in Adjusting, so the two can move at the same time. The rig's world
 * position and the local poses are written separately, so following goes on during a change of
 * view.
 */
#include "player/CameraController.h"

#include <algorithm>
#include <string>

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/ReducedMotion.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "player/UpgradeManager.h"

using engine::Vec3;

namespace {

constexpr float kArrived = 0.01f;  // world units, and degrees

}  // namespace

void CameraController::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_player", _player, engine::Required);
  fields.Field("_camera", _camera, engine::Required);
  fields.Field("_axis", _axis, engine::Required);
  // Both speeds have a lower bound above zero: at 0 the rig would never follow, and Adjusting
  // would loop without ever reaching its pose.
  fields.Field("_followSpeed", _followSpeed, engine::Range{0.01, 1000});
  fields.Field("_changePositionSpeed", _changePositionSpeed, engine::Range{0.01, 1000});
  fields.Field("_horizontalClamp", _horizontalClamp);
  fields.Field("_animator", _animator, engine::Required);
  fields.Field("_fightAxisPoint", _fightAxisPoint, engine::Required);
  fields.Field("_fightCameraPoint", _fightCameraPoint, engine::Required);
  fields.Field("_absorbBossPoint", _absorbBossPoint, engine::Required);
  fields.Field("_upgradePoints", _upgradePoints, engine::Required);
}

void CameraController::OnFirstFrame() {
  engine::ReducedMotion::Of(GetEngine());  // made with the level, not at the first shake
  if (UpgradeManager* upgrades = GetEngine().FindComponent<UpgradeManager>()) {
    _subscriptions.Subscribe(upgrades->OnUpgrading, this,
                             &CameraController::SetUpgradeCameraPosition);
    // OnUpgrading hands over the level itself as the index, and level 0 has a pose too, so 3
    // upgrades need 4 entries, 0 to 3.
    const std::size_t levels = static_cast<std::size_t>(upgrades->UpgradesCount()) + 1;
    if (_upgradePoints.size() < levels) {
      engine::Log::Error("CameraController on \"" + Object().Path() +
                         "\": \"_upgradePoints\" has " + std::to_string(_upgradePoints.size()) +
                         " entries for " + std::to_string(levels) + " upgrade levels");
    }
  }
  if (GameStatesManager* states = GameStatesManager::Require(*this)) {
    _subscriptions.Subscribe(states->OnPrepareBossFight, this, &CameraController::SetFightCamera);
    _subscriptions.Subscribe(states->OnPrepareBossFight, this, &CameraController::SetFightAxis);
    _subscriptions.Subscribe(states->OnPostBossFight, this, &CameraController::SetCameraToAbsorb);
    _subscriptions.Subscribe(states->OnDefeat, this, &CameraController::DefeatCamera);
  }
  // Starts the rig at the player instead of letting it glide there from its place in the scene.
  // The sideways clamp is not applied here; the first CameraMove begins easing x into it.
  if (_player) Object().SetPosition(_player->Position());
}

void CameraController::OnFrame() {
  if (_player) CameraMove(_player->Position());
}

void CameraController::CameraMove(Vec3 position) {
  // With a clamp of 1.5, a player at x = 3 gives a target of 1.5, while y and z pass unchanged.
  // The clamp must not be negative, since std::clamp needs its low bound no higher than its high
  // one.
  const Vec3 target(std::clamp(position.x, -_horizontalClamp, _horizontalClamp), position.y,
                    position.z);
  Object().SetPosition(
      engine::Lerp(Object().Position(), target, _followSpeed * GetTime().DeltaTime()));
}

// Reduced motion keeps the camera still.
void CameraController::ShakeCamera() {
  if (engine::ReducedMotion::Of(GetEngine()).Enabled()) return;
  if (_animator) _animator->SetTrigger("Shake");
}

// A level without a pose of its own keeps the camera where it is.
void CameraController::SetUpgradeCameraPosition(std::int32_t upgradeIndex) {
  if (upgradeIndex < 0 || static_cast<std::size_t>(upgradeIndex) >= _upgradePoints.size()) return;
  _adjustingCamera.Start(_upgradePoints[upgradeIndex], 0.0f);
}

void CameraController::SetFightCamera() {
  _adjustingCamera.Start(_fightCameraPoint, 0.0f);
}

void CameraController::SetFightAxis() {
  _adjustingAxis.Start(_fightAxisPoint, 0.0f);
}

// The shake animations tell the duel's end from a hit by the bools "Won" and "Lost".
void CameraController::SetCameraToAbsorb(float delay) {
  // Set before the trigger, so the animator already knows which shake to play. The delay below
  // holds back only the camera's move, not the shake.
  if (_animator) _animator->SetBool("Won", true);
  ShakeCamera();
  _adjustingCamera.Start(_absorbBossPoint, delay);
}

void CameraController::DefeatCamera(float /*delay*/) {
  if (_animator) _animator->SetBool("Lost", true);
  ShakeCamera();
}

engine::Routine CameraController::AdjustingCamera(Point point, float delay) {
  co_await Adjusting(_camera, point, delay);
}

engine::Routine CameraController::AdjustingAxis(Point point, float delay) {
  co_await Adjusting(_axis, point, delay);
}

engine::Routine CameraController::Adjusting(Point mover, Point point, float delay) {
  co_await engine::WaitSeconds{delay};
  if (!point) co_return;
  // The pose is read once, after the delay, so a point moved during the wait counts but one moved
  // later does not.
  const engine::Quat rotation = point->LocalRotation();
  const Vec3 position = point->LocalPosition();
  const float rate = _changePositionSpeed;
  for (;;) {
    // The reference is resolved again after each wait, because the object may be gone by the time
    // the routine resumes.
    engine::SceneObject* moved = mover.Get();
    if (moved == nullptr) co_return;
    // Easing only ever closes a share of the gap, so it needs this cut-off to end. At speed 3 and
    // 60 frames a second each frame closes 5%, and a gap of 1 unit takes about 90 frames to fall
    // to 0.01. Distance and angle must both be within it.
    if (glm::distance(moved->LocalPosition(), position) <= kArrived &&
        engine::Angle(moved->LocalRotation(), rotation) <= kArrived) {
      moved->SetLocalPose(position, rotation);
      co_return;
    }
    co_await engine::WaitFrame{};
    if (moved = mover.Get(); moved == nullptr) co_return;
    const float t = rate * GetTime().DeltaTime();
    moved->SetLocalPose(engine::Lerp(moved->LocalPosition(), position, t),
                        engine::Nlerp(moved->LocalRotation(), rotation, t));
  }
}
