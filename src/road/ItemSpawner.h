#pragma once
// Places the items under it in series: a random pause, then a random number of items one after
// another, handed to the spawners manager, which puts each on the road once its place is clear.
// EachSerie gives a whole series one sideways position; EachSpawn gives each item its own.
// `_startDelay` keeps the spawner's items off the road for that long after the level starts,
// before its short first pause: the opening of a level without mines, say.

#include <cstdint>

#include "core/ChildPool.h"
#include "core/CustomCoroutine.h"
#include "platform/event/Subscriptions.h"
#include "platform/scene/Component.h"

class Item;
class SpawnersManager;

enum class RandomnessOption : std::int32_t { EachSpawn = 0, EachSerie = 1 };

class ItemSpawner final : public engine::Component {
 public:
  void StartSpawning() { _spawning.Start(); }
  void StopSpawning() { _spawning.Stop(); }

  float GetDelayBetweenSeries();
  float GetDelayBetweenSpawns();
  float GetFirstSpawnDelay();
  float GetSerieLength();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Routine SpawningItem();
  float SidewaysPosition();

  engine::Ref<SpawnersManager> _spawnersManager;
  engine::Ref<engine::SceneObject> _spawnParent;
  // Spawn series.
  std::int32_t _minSerieLength = 1;
  std::int32_t _maxSerieLength = 3;
  RandomnessOption _randomnessOption = RandomnessOption::EachSpawn;
  float _startDelay = 0;
  // Delay between series.
  float _minSeriesDelay = 1;
  float _maxSeriesDelay = 5;
  // Delay between spawns in a series.
  float _minSpawnDelay = 0.15f;
  float _maxSpawnDelay = 0.15f;
  // Sideways (x axis) range.
  float _maxLeftOffset = -1;
  float _maxRightOffset = 1;
  // Rotation range, degrees about the vertical.
  float _minRotation = 0;
  float _maxRotation = 360;

  ChildPool<Item> _items;
  CustomCoroutine<> _spawning{this, &ItemSpawner::SpawningItem};
  engine::Subscriptions _subscriptions;
  bool _firstSpawn = true;
};
