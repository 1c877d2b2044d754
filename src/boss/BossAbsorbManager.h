#pragma once
// The boss's shattered version: its direct children are the pieces. When the absorb ray touches
// it, it hands the pieces to the ray from the top down, in a sweep of about 1 / _absorbSpeed
// seconds: a height threshold falls from the highest piece to 0.1 below the lowest, and every
// piece at or above it is handed over.
//
// The heights of the pieces are taken once, at creation; the sweep compares the threshold with
// where the pieces are at the time. Once the threshold has reached the bottom every piece left
// is handed over, so that no part of the boss is left standing however long the last frame was.
//
// Switched on again after its set-up, that is when the boss bursts, the pieces fly apart: each
// moves away from the foot of the boss by _burstSpread of its distance and tilts by up to
// _burstTilt degrees, easing out over _burstDuration seconds, so the boss reads as broken at
// once. Every height grows by the same share, so the sweep still goes from the top down.

#include <limits>
#include <vector>

#include "core/CustomCoroutine.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class AbsorbablePart;

class BossAbsorbManager final : public engine::Component {
 public:
  const std::vector<engine::Ref<AbsorbablePart>>& BossParts() const { return _bossParts; }
  float MinPartHeight() const { return _minPartHeight; }
  float MaxPartHeight() const { return _maxPartHeight; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnCollision(engine::SceneObject& other) override;
  void OnTriggerEnter(engine::SceneObject& other) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Absorbing();
  engine::Routine Bursting();
  // A contact of the ray (re)starts the sweep from the top; any other contact is ignored.
  void Touched(const engine::SceneObject& other);
  // Hands the ray every piece at or above the height, in list order.
  void HandOver(float threshold);

  float _absorbSpeed = 1;
  float _burstSpread = 0.3f;
  float _burstTilt = 25;
  float _burstDuration = 0.35f;
  std::vector<engine::Ref<AbsorbablePart>> _bossParts;
  float _minPartHeight = std::numeric_limits<float>::max();
  float _maxPartHeight = -std::numeric_limits<float>::max();
  std::vector<engine::Ref<AbsorbablePart>> _pass;  // the copy each pass walks, reused
  CustomCoroutine<> _absorbing{this, &BossAbsorbManager::Absorbing};

  // Where each piece starts and ends its burst, in the manager's space.
  struct Flight {
    engine::Ref<AbsorbablePart> part;
    engine::Vec3 from{0.0f};
    engine::Vec3 to{0.0f};
    engine::Quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  std::vector<Flight> _flights;
  bool _setUp = false;  // switched off once after creation; the next switch-on is the burst
  CustomCoroutine<> _bursting{this, &BossAbsorbManager::Bursting};
};
