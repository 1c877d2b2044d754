#pragma once
// Places the items that the spawners hand over, first in, first out, one a frame, and only
// where the place is clear of every item placed recently. A blocked front item holds back the
// whole queue.

#include <vector>

#include "platform/scene/Component.h"

class Item;

class SpawnersManager final : public engine::Component {
 public:
  // Items placed recently are remembered until they are this far from the manager.
  static constexpr float kForgetDistance = 30;

  void AddItemToQueue(Item& item) { _itemsToSpawn.emplace_back(item); }
  bool IsCloseToAnySpawnedItem(const Item& item) const;
  void SpawnItem();

  std::size_t QueueLength() const { return _itemsToSpawn.size(); }
  const std::vector<engine::Ref<Item>>& SpawnedItems() const { return _spawnedItems; }

  void OnCreate() override;
  void OnFrame() override;

 private:
  std::vector<engine::Ref<Item>> _itemsToSpawn;  // front first
  std::vector<engine::Ref<Item>> _spawnedItems;
};
