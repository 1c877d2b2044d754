#pragma once
// Colliders' Bullet shapes: made at a collider's size, resized in place when its size or scale
// changes (so that its contacts carry on), and posed in their body's frame. For the physics
// sources only.

#include <memory>
#include <optional>

#include "platform/physics/PhysicsProxies.h"

namespace engine {

std::unique_ptr<btConvexInternalShape> MakeShape(const ColliderShape& dims);
void Resize(btConvexInternalShape& shape, const ColliderShape& dims);

// Where the collider sits in its body's frame, composed from local transforms alone, so that it
// reads exactly the same every step while nothing moves relative to the body. None when the
// collider's object is no longer under the body's object.
std::optional<BodyPose> PoseInBody(const Collider& collider, const SceneObject& bodyObject);

}  // namespace engine
