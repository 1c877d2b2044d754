/*
 * Runs one endless routine between the level's start and the final segment: it waits, looks for a
 * disabled vehicle in the pool and puts it on the road. The pool is gathered on the first frame,
 * and a vehicle counts as free again once it is disabled.
 */
#include "road/VehicleSpawner.h"

#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Fields.h"
#include "road/Vehicle.h"

void VehicleSpawner::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_spawnDirection", _spawnDirection);
  fields.Field("_spawnParent", _spawnParent);
  fields.Field("_minDelay", _minDelay, engine::Range{0.01, 600});
  fields.Field("_maxDelay", _maxDelay, engine::Range{0.01, 600});
  fields.Field("_minSpeedMult", _minSpeedMult, engine::Range{0, 100});
  fields.Field("_maxSpeedMult", _maxSpeedMult, engine::Range{0, 100});
  fields.Field("_maxLeftOffset", _maxLeftOffset);
  fields.Field("_maxRightOffset", _maxRightOffset);
}

void VehicleSpawner::OnFirstFrame() {
  if (GameStatesManager* manager = GameStatesManager::Require(*this)) {
    _subscriptions.Subscribe(manager->OnStartLevel, this, &VehicleSpawner::StartSpawning);
    _subscriptions.Subscribe(manager->OnEnableFinalSegment, this, &VehicleSpawner::StopSpawning);
  }
  // Gathered while the vehicles still hang under the spawner, since placing one moves it to
  // _spawnParent.
  _vehicles.Collect(Object());
}

float VehicleSpawner::GetDelay() {
  return GetEngine().GetRandom().Range(_minDelay, _maxDelay);
}

// Draws, in order: the pause, the pick, the sideways offset, the speed multiplier.
engine::Routine VehicleSpawner::SpawningVehicle() {
  engine::Random& random = GetEngine().GetRandom();
  while (true) {
    co_await engine::WaitSeconds{GetDelay()};
    Vehicle* vehicle = _vehicles.PickFree(random, [](const Vehicle& v) { return !v.Enabled(); });
    // With no free vehicle the turn is dropped and a whole new pause begins.
    if (vehicle == nullptr) continue;

    engine::SceneObject& object = vehicle->Object();
    const engine::Vec3 spawner = Object().Position();
    // The vehicle keeps its own height. With the default offsets, a spawner at x = 2 places
    // between 1.7 and 2.3.
    object.SetPosition({spawner.x + random.Range(_maxLeftOffset, _maxRightOffset),
                        object.Position().y, spawner.z});
    vehicle->SetSpeedMult(random.Range(_minSpeedMult, _maxSpeedMult));
    object.SetParent(_spawnParent.Get());
    // Vehicle::OnFrame drives along this facing: forward is +z, backward is -z.
    const float facing = _spawnDirection == SpawnDirection::backward ? -1.0f : 1.0f;
    object.SetRotation(engine::LookRotation({0.0f, 0.0f, facing}));
  }
}
