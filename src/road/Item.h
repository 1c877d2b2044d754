#pragma once
// Something on the road that the ray can swallow. Free while its component is disabled and it
// is not queued; the spawners manager places it when its place is clear.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class Item : public engine::Component {
 public:
  float Radius() const { return _radius; }
  const engine::Vec3& SpawnPosition() const { return _spawnPosition; }
  bool InSpawnQueue() const { return _inSpawnQueue; }

  void SetSpawnInfo(const engine::Vec3& position, const engine::Quat& rotation,
                    engine::SceneObject* parent);
  // Puts the item at its spawn pose under its spawn parent; enables nothing.
  void Spawn();

  void DescribeFields(engine::FieldVisitor& fields) override;

 private:
  float _radius = 1;  // world units; placed items keep the sum of two radii apart
  engine::Vec3 _spawnPosition{0.0f};
  engine::Quat _spawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Ref<engine::SceneObject> _spawnParent;
  bool _inSpawnQueue = false;
};
