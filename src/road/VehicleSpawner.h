#pragma once
// Places the vehicles under it on the road at random intervals: a free one, at the spawner's
// place with a random sideways offset and speed, facing the spawner's direction.

#include <cstdint>

#include "core/ChildPool.h"
#include "core/CustomCoroutine.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

class Vehicle;

enum class SpawnDirection : std::int32_t { forward = 0, backward = 1 };

class VehicleSpawner final : public engine::Component {
 public:
  void StartSpawning() { _spawning.Start(); }
  void StopSpawning() { _spawning.Stop(); }
  float GetDelay();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Routine SpawningVehicle();

  SpawnDirection _spawnDirection = SpawnDirection::forward;
  engine::Ref<engine::SceneObject> _spawnParent;
  float _minDelay = 1;
  float _maxDelay = 5;
  float _minSpeedMult = 0.6f;
  float _maxSpeedMult = 2;
  float _maxLeftOffset = -0.3f;
  float _maxRightOffset = 0.3f;

  ChildPool<Vehicle> _vehicles;
  CustomCoroutine<> _spawning{this, &VehicleSpawner::SpawningVehicle};
  engine::Subscriptions _subscriptions;
};
