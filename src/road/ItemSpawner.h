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
  // Where its items may lie across the road, from the spawner, and whether a series lies in one
  // line or each item of it anywhere in that range.
  float MaxLeftOffset() const { return _maxLeftOffset; }
  float MaxRightOffset() const { return _maxRightOffset; }
  bool SeriesInOneLine() const {
    return _randomnessOption == RandomnessOption::EachSerie || _maxSerieLength <= 2;
  }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Routine SpawningItem();
  float SidewaysPosition();

  engine::Ref<SpawnersManager> _spawnersManager;
  engine::Ref<engine::SceneObject> _spawnParent;
  // Spawn series.
  std::int32_t _minSerieLength = 1;  // items, the draw's lower bound, included
  std::int32_t _maxSerieLength = 3;  // items, excluded; a length is drawn at every test
  RandomnessOption _randomnessOption = RandomnessOption::EachSpawn;  // when x is drawn
  float _startDelay = 0;  // seconds after the level start before the first pause
  // Delay between series.
  float _minSeriesDelay = 1;  // seconds before a series
  float _maxSeriesDelay = 5;  // seconds; half of it bounds the first pause
  // Delay between spawns in a series.
  float _minSpawnDelay = 0.15f;  // seconds before each item of a series
  float _maxSpawnDelay = 0.15f;  // seconds
  // Sideways (x axis) range.
  float _maxLeftOffset = -1;  // world units along x from the spawner, signed
  float _maxRightOffset = 1;  // world units along x from the spawner, signed
  // Rotation range, degrees about the vertical.
  float _minRotation = 0;    // degrees about the up axis
  float _maxRotation = 360;  // degrees about the up axis

  ChildPool<Item> _items;
  CustomCoroutine<> _spawning{this, &ItemSpawner::SpawningItem};
  engine::Subscriptions _subscriptions;
  bool _firstSpawn = true;
};
