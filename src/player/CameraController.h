#pragma once
// The camera rig: follows the player's machine every frame (sideways no further than the
// clamp), and poses the camera and its pivot for each phase of a level: a view per upgrade
// level, the fight, the boss's absorption, and a shake for hits and for the duel's end.
//
// The rig moves in world space; the axis (pivot) and the camera are posed in their parents'
// space by copying the local pose of target points placed beside them in the scene.

#include <vector>

#include "core/CustomCoroutine.h"
#include "platform/event/Subscriptions.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {
class AnimationController;
class SceneObject;
}  // namespace engine

class CameraController final : public engine::Component {
 public:
  void ShakeCamera();
  // One step of the follow toward a world position.
  void CameraMove(engine::Vec3 position);
  void SetUpgradeCameraPosition(std::int32_t upgradeIndex);
  void SetFightCamera();
  void SetFightAxis();
  void SetCameraToAbsorb(float delay);
  void DefeatCamera(float delay);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  using Point = engine::Ref<engine::SceneObject>;

  engine::Routine AdjustingCamera(Point point, float delay);
  engine::Routine AdjustingAxis(Point point, float delay);
  // Eases the mover's local pose onto the point's and snaps once within 0.01 units and degrees.
  engine::Routine Adjusting(Point mover, Point point, float delay);

  Point _player;
  Point _camera;
  Point _axis;
  float _followSpeed = 5;          // share of the gap to the machine closed per second
  float _changePositionSpeed = 3;  // share of the gap to a pose closed per second
  float _horizontalClamp = 1.5f;   // world units either side of the road's middle
  engine::Ref<engine::AnimationController> _animator;
  Point _fightAxisPoint;
  Point _fightCameraPoint;
  Point _absorbBossPoint;
  std::vector<Point> _upgradePoints;

  engine::Subscriptions _subscriptions;
  CustomCoroutine<Point, float> _adjustingCamera{this, &CameraController::AdjustingCamera};
  CustomCoroutine<Point, float> _adjustingAxis{this, &CameraController::AdjustingAxis};
};
