#include "road/SpawnersManager.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "road/Item.h"

// Touching clear zones (a distance of exactly the two radii) do not block.
bool SpawnersManager::IsCloseToAnySpawnedItem(const Item& item) const {
  return std::any_of(_spawnedItems.begin(), _spawnedItems.end(), [&](const engine::Ref<Item>& s) {
    return s && glm::distance(s->Object().Position(), item.SpawnPosition()) <
                    s->Radius() + item.Radius();
  });
}

void SpawnersManager::SpawnItem() {
  Item* item = _itemsToSpawn.front().Get();
  _itemsToSpawn.erase(_itemsToSpawn.begin());
  if (item == nullptr) return;
  item->Spawn();
  _spawnedItems.emplace_back(*item);
}

// Room for every item of a level's spawners, so that placing items never grows the lists in play.
void SpawnersManager::OnCreate() {
  _itemsToSpawn.reserve(64);
  _spawnedItems.reserve(64);
}

void SpawnersManager::OnFrame() {
  // Items destroyed while queued are dropped rather than holding the queue for ever.
  while (!_itemsToSpawn.empty() && !_itemsToSpawn.front())
    _itemsToSpawn.erase(_itemsToSpawn.begin());
  if (!_itemsToSpawn.empty() && !IsCloseToAnySpawnedItem(*_itemsToSpawn.front())) SpawnItem();

  const engine::Vec3 self = Object().Position();
  std::erase_if(_spawnedItems, [&](const engine::Ref<Item>& item) {
    return !item || glm::distance(self, item->Object().Position()) > kForgetDistance;
  });
}
