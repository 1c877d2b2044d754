#include "road/VehicleSpawner.h"

#include "core/GameStatesManager.h"
#include "platform/app/Engine.h"
#include "platform/scene/Fields.h"
#include "road/Vehicle.h"

void VehicleSpawner::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_spawnDirection", _spawnDirection);
  fields.Field("_spawnParent", _spawnParent);
  fields.Field("_minDelay", _minDelay);
  fields.Field("_maxDelay", _maxDelay);
  fields.Field("_minSpeedMult", _minSpeedMult);
  fields.Field("_maxSpeedMult", _maxSpeedMult);
  fields.Field("_maxLeftOffset", _maxLeftOffset);
  fields.Field("_maxRightOffset", _maxRightOffset);
}

void VehicleSpawner::OnFirstFrame() {
  _spawning.emplace(this, &VehicleSpawner::SpawningVehicle);
  _statesManager = GameStatesManager::Require(*this);
  if (_statesManager) {
    _statesManager->OnStartLevel.Subscribe(this, &VehicleSpawner::StartSpawning);
    _statesManager->OnEnableFinalSegment.Subscribe(this, &VehicleSpawner::StopSpawning);
  }
  for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
    _vehicles.emplace_back(Object().Child(i).GetComponent<Vehicle>());
  }
  _freeVehicles.reserve(_vehicles.size());
}

void VehicleSpawner::OnDestroy() {
  if (!_statesManager) return;
  _statesManager->OnStartLevel.Unsubscribe(this, &VehicleSpawner::StartSpawning);
  _statesManager->OnEnableFinalSegment.Unsubscribe(this, &VehicleSpawner::StopSpawning);
}

float VehicleSpawner::GetDelay() {
  return GetEngine().GetRandom().Range(_minDelay, _maxDelay);
}

// Draws, in order: the pause, the pick, the sideways offset, the speed multiplier.
engine::Routine VehicleSpawner::SpawningVehicle() {
  engine::Random& random = GetEngine().GetRandom();
  while (true) {
    co_await engine::WaitSeconds{GetDelay()};
    _freeVehicles.clear();
    for (const engine::Ref<Vehicle>& vehicle : _vehicles) {
      if (vehicle && !vehicle->Enabled()) _freeVehicles.push_back(vehicle.Get());
    }
    if (_freeVehicles.empty()) continue;

    const auto count = static_cast<std::int32_t>(_freeVehicles.size());
    Vehicle& vehicle = *_freeVehicles[static_cast<std::size_t>(random.Range(0, count))];
    engine::SceneObject& object = vehicle.Object();
    const engine::Vec3 spawner = Object().Position();
    object.SetPosition({spawner.x + random.Range(_maxLeftOffset, _maxRightOffset),
                        object.Position().y, spawner.z});
    vehicle.SetSpeedMult(random.Range(_minSpeedMult, _maxSpeedMult));
    object.SetParent(_spawnParent.Get());
    const float facing = _spawnDirection == SpawnDirection::backward ? -1.0f : 1.0f;
    object.SetRotation(engine::LookRotation({0.0f, 0.0f, facing}));
  }
}
