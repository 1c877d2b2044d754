#include "player/PlayerMovementController.h"

#include <algorithm>

#include "core/GameStatesManager.h"
#include "platform/anim/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

using engine::Quat;
using engine::Vec3;

namespace {

// Moves and turns end once this close: world units, or degrees.
constexpr float kArrived = 0.01f;
constexpr float kStraightenRate = 5;
constexpr float kAlignRate = 3;
constexpr float kTurnRate = 2;

}  // namespace

void PlayerMovementController::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_smoothness", _smoothness, engine::Range{0.01, 1000});
  fields.Field("_travelLimitRatio", _travelLimitRatio);
  fields.Field("_horizontalClamp", _horizontalClamp);
  fields.Field("_modelAnimator", _modelAnimator);
  fields.Field("_model", _model);
  fields.Field("_tiltDepth", _tiltDepth);
  fields.Field("_absorbApproachRate", _absorbApproachRate, engine::Range{0.01, 1000});
}

void PlayerMovementController::OnFirstFrame() {
  _statesManager = GameStatesManager::Require(*this);
  if (_statesManager) {
    _subscriptions.Subscribe(_statesManager->OnStartLevel, this,
                             &PlayerMovementController::StartMovement);
    _subscriptions.Subscribe(_statesManager->OnPrepareBossFight, this,
                             &PlayerMovementController::StopMovement);
  }
  _screenWidth = static_cast<float>(GetEngine().GetInput().ScreenWidth());
}

void PlayerMovementController::StartMovement() {
  if (_modelAnimator) _modelAnimator->SetBool("Idle", false);
  _allowMoving = true;
}

void PlayerMovementController::StopMovement() {
  _allowMoving = false;
  _aligningPosition.Start();
  if (_modelAnimator) _modelAnimator->SetBool("Idle", true);
}

void PlayerMovementController::LookAtPoint(Vec3 point) {
  _lookAtPoint.Start(point);
}

void PlayerMovementController::SetAbsorbBossPosition(Vec3 position, float delay) {
  _lookInDirection.Start(Vec3(0, 0, -1), delay * 1.5f);
  _moveToAbsorbPosition.Start(position, delay);
}

// Reads the drag; while no drag steers, the model's roll eases back to level.
void PlayerMovementController::OnFrame() {
  const engine::Input& input = GetEngine().GetInput();
  if (_slidSinceRequest) {
    _allowSlide = false;
    _slidSinceRequest = false;
  }
  if (input.PointerDown() && _allowMoving) {
    _startMousePosition = Vec3(input.PointerPosition().x, 0, 0);
    _horizontalPosition = Object().Position().x;
  }
  if (input.PointerHeld() && _allowMoving) {
    const float drag = input.PointerPosition().x - _startMousePosition.x;
    const float share = _screenWidth > 0 ? drag / _screenWidth : 0.0f;
    _slideDepth = std::clamp(share * _travelLimitRatio, -1.0f, 1.0f);
    _allowSlide = true;
    return;
  }
  StraightenRoll();
}

// The target keeps the model's pitch and yaw as they are: the roll is taken off the rotation
// (its last factor, z being applied first) rather than the rotation rebuilt from its angles, which
// would nudge a turn of the boss fight's routines every frame.
void PlayerMovementController::StraightenRoll() {
  engine::SceneObject* model = _model.Get();
  if (model == nullptr) return;
  const Quat rotation = model->LocalRotation();
  const float roll = engine::QuatToEuler(rotation).z;
  const Quat level = rotation * glm::angleAxis(glm::radians(-roll), engine::kForward);
  model->SetLocalRotation(engine::Nlerp(rotation, level, kStraightenRate * GetTime().DeltaTime()));
}

// The slide: one share of the way to the drag's target, and a roll set (not added) from the
// sideways distance of this one step, so a machine moving right rolls to a negative z angle.
// A frame's request serves every step until the next frame reads the drag again, so the machine
// slides as far in a second of play at 30 frames a second as at 60 or 120. Once steering has
// stopped, only the step already requested slides.
void PlayerMovementController::OnPhysicsStep() {
  if (!_allowSlide) return;
  _slidSinceRequest = true;
  if (!_allowMoving) _allowSlide = false;
  const float targetX = std::clamp(_horizontalPosition + _horizontalClamp * _slideDepth,
                                   -_horizontalClamp, _horizontalClamp);
  Vec3 position = Object().Position();
  position.x = engine::Lerp(position.x, targetX, _smoothness * GetTime().DeltaTime());
  Object().SetPosition(position);
  if (engine::SceneObject* model = _model.Get()) {
    const Vec3 angles = engine::QuatToEuler(model->LocalRotation());
    const float roll = -(position.x - _previousPosition.x) * _tiltDepth;
    model->SetLocalRotation(engine::EulerToQuat(Vec3(angles.x, angles.y, roll)));
  }
  _previousPosition = position;
}

// Glides to the centre line and stops within 0.01 of it, without snapping.
engine::Routine PlayerMovementController::AlignPosition() {
  const Vec3 start = Object().Position();
  const Vec3 final(0, start.y, start.z);
  while (glm::distance(Object().Position(), final) > kArrived) {
    co_await engine::WaitFrame{};
    Object().SetPosition(
        engine::Lerp(Object().Position(), final, kAlignRate * GetTime().DeltaTime()));
  }
}

engine::Routine PlayerMovementController::RotatingToPoint(Vec3 point) {
  const engine::SceneObject* model = _model.Get();
  if (model == nullptr) co_return;
  co_await TurningModel(engine::LookRotation(point - model->Position()));
}

engine::Routine PlayerMovementController::RotateInDirection(Vec3 direction, float delay) {
  co_await engine::WaitSeconds{delay};
  co_await TurningModel(engine::LookRotation(direction));
}

engine::Routine PlayerMovementController::TurningModel(Quat target) {
  for (;;) {
    engine::SceneObject* model = _model.Get();
    if (model == nullptr) co_return;
    if (engine::Angle(model->Rotation(), target) <= kArrived) {
      model->SetRotation(target);
      co_return;
    }
    co_await engine::WaitFrame{};
    if (model = _model.Get(); model == nullptr) co_return;
    model->SetRotation(engine::Nlerp(model->Rotation(), target, kTurnRate * GetTime().DeltaTime()));
  }
}

// The boss's absorption starts once, while the machine is still less than a unit away.
engine::Routine PlayerMovementController::MoveToAbsorbPosition(Vec3 position, float delay) {
  co_await engine::WaitSeconds{delay};
  bool absorbing = false;
  for (;;) {
    const float distance = glm::distance(Object().Position(), position);
    if (distance <= kArrived) {
      Object().SetPosition(position);
      co_return;
    }
    if (distance < 1.0f && !absorbing) {
      absorbing = true;
      if (_statesManager) _statesManager->CallBossAbsorb();
    }
    co_await engine::WaitFrame{};
    Object().SetPosition(
        engine::Lerp(Object().Position(), position, _absorbApproachRate * GetTime().DeltaTime()));
  }
}
