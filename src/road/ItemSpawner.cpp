/*
 * Runs a timed loop that picks free child items and gives each a random pose. Level start launches
 * the loop and the final segment's event stops it. Each round waits, then hands over items one by
 * one: the pose is stored in the item first, and only then is the item queued with the manager,
 * which reads that position to judge whether the place is clear.
 */
#include "road/ItemSpawner.h"

#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Fields.h"
#include "road/Item.h"
#include "road/SpawnersManager.h"

void ItemSpawner::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_spawnersManager", _spawnersManager);
  fields.Field("_spawnParent", _spawnParent);
  fields.Field("_minSerieLength", _minSerieLength);
  fields.Field("_maxSerieLength", _maxSerieLength);
  fields.Field("_randomnessOption", _randomnessOption);
  fields.Field("_startDelay", _startDelay, engine::Range{0, 600});
  fields.Field("_minSeriesDelay", _minSeriesDelay, engine::Range{0.01, 600});
  fields.Field("_maxSeriesDelay", _maxSeriesDelay, engine::Range{0.01, 600});
  fields.Field("_minSpawnDelay", _minSpawnDelay, engine::Range{0.01, 600});
  fields.Field("_maxSpawnDelay", _maxSpawnDelay, engine::Range{0.01, 600});
  fields.Field("_maxLeftOffset", _maxLeftOffset);
  fields.Field("_maxRightOffset", _maxRightOffset);
  fields.Field("_minRotation", _minRotation);
  fields.Field("_maxRotation", _maxRotation);
}

void ItemSpawner::OnFirstFrame() {
  if (GameStatesManager* manager = GameStatesManager::Require(*this)) {
    _subscriptions.Subscribe(manager->OnStartLevel, this, &ItemSpawner::StartSpawning);
    _subscriptions.Subscribe(manager->OnEnableFinalSegment, this, &ItemSpawner::StopSpawning);
  }
  _items.Collect(Object());
}

float ItemSpawner::GetDelayBetweenSeries() {
  return GetEngine().GetRandom().Range(_minSeriesDelay, _maxSeriesDelay);
}

float ItemSpawner::GetDelayBetweenSpawns() {
  return GetEngine().GetRandom().Range(_minSpawnDelay, _maxSpawnDelay);
}

float ItemSpawner::GetFirstSpawnDelay() {
  // With the default maximum of 5 the first pause is 0 to 2.5 seconds, on top of the start delay.
  return GetEngine().GetRandom().Range(0.0f, _maxSeriesDelay * 0.5f);
}

float ItemSpawner::GetSerieLength() {
  return static_cast<float>(GetEngine().GetRandom().Range(_minSerieLength, _maxSerieLength));
}

float ItemSpawner::SidewaysPosition() {
  return Object().Position().x + GetEngine().GetRandom().Range(_maxLeftOffset, _maxRightOffset);
}

// The series length is drawn anew at every test, so a series goes on after item i only if a
// fresh draw exceeds i. Within a placement the draws are: the pick, the sideways offset (in
// EachSpawn), the rotation.
engine::Routine ItemSpawner::SpawningItem() {
  engine::Random& random = GetEngine().GetRandom();
  while (true) {
    // The flag is not set again, so a later StartSpawning begins with an ordinary series delay.
    if (_firstSpawn) {
      _firstSpawn = false;
      co_await engine::WaitSeconds{_startDelay + GetFirstSpawnDelay()};
    } else {
      co_await engine::WaitSeconds{GetDelayBetweenSeries()};
    }
    engine::Vec3 position(0.0f);
    // One x for the whole series, drawn before its first item.
    if (_randomnessOption == RandomnessOption::EachSerie) {
      position = Object().Position();
      position.x = SidewaysPosition();
    }
    // With the default bounds 1 and 3 a draw is 1 or 2: item 0 always passes, item 1 needs a 2,
    // and item 2 never comes.
    for (int i = 0; static_cast<float>(i) < GetSerieLength(); ++i) {
      co_await engine::WaitSeconds{GetDelayBetweenSpawns()};
      // A queued item may still be disabled, so the second test keeps it from being picked again
      // while it waits.
      Item* picked = _items.PickFree(
          random, [](const Item& item) { return !item.Enabled() && !item.InSpawnQueue(); });
      // A failed pick still uses up its turn: the series is not lengthened to make up for it.
      if (picked == nullptr) continue;

      Item& item = *picked;
      if (_randomnessOption == RandomnessOption::EachSpawn) {
        position = Object().Position();
        position.x = SidewaysPosition();
      }
      // Keeps the item's own height, so models with different origins need no setting here.
      position.y = item.Object().Position().y;
      const engine::Quat rotation =
          engine::EulerToQuat({0.0f, random.Range(_minRotation, _maxRotation), 0.0f});
      item.SetSpawnInfo(position, rotation, _spawnParent.Get());
      if (_spawnersManager) _spawnersManager->AddItemToQueue(item);
    }
  }
}
