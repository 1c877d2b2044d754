/*
 * Splits spawning in two steps: SetSpawnInfo stores the pose and parent and marks the item queued,
 * and Spawn later applies them and clears the mark.
 */
#include "road/Item.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void Item::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_radius", _radius);
}

void Item::SetSpawnInfo(const engine::Vec3& position, const engine::Quat& rotation,
                        engine::SceneObject* parent) {
  _spawnPosition = position;
  _spawnRotation = rotation;
  _spawnParent = parent;
  _inSpawnQueue = true;
}

void Item::Spawn() {
  Object().SetPose(_spawnPosition, _spawnRotation);
  Object().SetParent(_spawnParent.Get());
  _inSpawnQueue = false;
}
