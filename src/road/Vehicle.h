#pragma once
// A vehicle that drives along its own forward direction while its component is enabled (in
// use); told to stop, it slows down smoothly.

#include "platform/scene/Component.h"

class Vehicle final : public engine::Component {
 public:
  float CurrentSpeed() const { return _currentSpeed; }
  bool IsDecelerating() const { return _isDecelerating; }

  void SetSpeedMult(float mult) { _currentSpeed = _movementSpeed * mult; }
  void StopVehicle() { _isDecelerating = true; }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override { _currentSpeed = _movementSpeed; }
  void OnFrame() override;
  // Freed: the next placement gives it a new speed.
  void OnDisable() override { _isDecelerating = false; }

 private:
  float _movementSpeed = 3;      // world units per second along its forward
  float _decelerationSpeed = 5;  // share of its speed lost per second once stopping
  float _currentSpeed = 0;
  bool _isDecelerating = false;
};
