#pragma once
// Leans the object that carries it (a part of the ray) by the way it moved over the last
// `_delay` seconds: it remembers its flattened position every physics step and, once the delay
// is reached, tilts toward the lean that the move since then asks for.

#include <cstddef>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

class RayRotation final : public engine::Component {
 public:
  engine::Vec3 Position() const;
  void UpdateRayRotation(const engine::Vec3& point);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  float _delay = 1;  // seconds of the move the lean looks back on
  float _timer = 0;
  // Oldest first from _oldest on; the entries before it are spent and dropped in batches, so
  // the queue keeps its storage once it has filled.
  std::vector<engine::Vec3> _savedPositions;
  std::size_t _oldest = 0;
};
