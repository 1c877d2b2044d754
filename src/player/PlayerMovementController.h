#pragma once
// The player's machine: steered sideways across the road by horizontal drags of one finger,
// its model rolled with the sideways motion, and its scripted moves around the boss fight
// (back to the centre line, turning the model, driving to where the boss is absorbed).
//
// The drag is relative: each press takes the machine's x as its base, so a press never makes it
// jump. The frame reads the drag and the physics steps up to the next frame slide the machine
// toward it, each by its share of the way, so the slide follows game time at any frame rate.
//
// How the first level's machine is put together (scenes/templates/machine.json), so that the
// roll written here and the physics of its sprung joint never fight: "Machine" carries this
// component and a kinematic body that the slide moves; "Suspension", its sibling, is a dynamic
// body without colliders, held to the machine by a hinge about the vertical axis three units
// ahead, with a spring toward straight ahead. Only the physics moves the suspension: as the
// machine slides, the body lags and yaws into the turn, then springs back. The model hangs
// below it ("Body", scaled by the upgrades; "Model", rolled here), so the roll is a local
// rotation on top of the physics' pose and never reaches the simulation.

#include "core/CustomCoroutine.h"
#include "platform/event/Subscriptions.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {
class AnimationController;
class SceneObject;
}  // namespace engine
class GameStatesManager;

class PlayerMovementController final : public engine::Component {
 public:
  // Turns the model to face a world point.
  void LookAtPoint(engine::Vec3 point);
  // Drives to the boss's absorb position after `delay` and turns the model toward -z half a
  // delay later.
  void SetAbsorbBossPosition(engine::Vec3 position, float delay);

  void StartMovement();
  void StopMovement();

  bool AllowMoving() const { return _allowMoving; }
  float SlideDepth() const { return _slideDepth; }
  float HorizontalClamp() const { return _horizontalClamp; }
  // A drag across this share of the screen's width moves the machine by the clamp.
  float TravelLimitRatio() const { return _travelLimitRatio; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  engine::Routine AlignPosition();
  engine::Routine RotatingToPoint(engine::Vec3 point);
  engine::Routine RotateInDirection(engine::Vec3 direction, float delay);
  engine::Routine MoveToAbsorbPosition(engine::Vec3 position, float delay);
  // Eases the model's world rotation onto the target and snaps once within 0.01 degrees.
  engine::Routine TurningModel(engine::Quat target);

  void StraightenRoll();

  // Tunable.
  float _smoothness = 8;           // share of the gap to the steered x closed per second
  float _travelLimitRatio = 2.5f;  // a drag of 1 / ratio screen widths reaches the clamp
  float _horizontalClamp = 3.5f;   // world units either side of the road's middle
  engine::Ref<engine::AnimationController> _modelAnimator;
  engine::Ref<engine::SceneObject> _model;
  float _tiltDepth = 15;  // degrees of roll per world unit moved in a frame
  // The share of the way to the absorb point closed per second of the drive after a won duel.
  float _absorbApproachRate = 1;  // per second

  // Run-time.
  engine::Vec3 _startMousePosition{0.0f};
  engine::Vec3 _previousPosition{0.0f};
  float _slideDepth = 0;
  float _horizontalPosition = 0;
  float _screenWidth = 0;
  bool _allowSlide = false;        // a frame asked for the slide toward `_slideDepth`
  bool _slidSinceRequest = false;  // a step has served that request; the next frame renews it
  bool _allowMoving = false;
  engine::Ref<GameStatesManager> _statesManager;
  engine::Subscriptions _subscriptions;
  CustomCoroutine<> _aligningPosition{this, &PlayerMovementController::AlignPosition};
  CustomCoroutine<engine::Vec3> _lookAtPoint{this, &PlayerMovementController::RotatingToPoint};
  CustomCoroutine<engine::Vec3, float> _lookInDirection{
      this, &PlayerMovementController::RotateInDirection};
  CustomCoroutine<engine::Vec3, float> _moveToAbsorbPosition{
      this, &PlayerMovementController::MoveToAbsorbPosition};
};
