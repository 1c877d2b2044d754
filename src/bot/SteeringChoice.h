#pragma once
// Where the self-playing machine heads on the road, from what lies ahead of it: toward the
// nearest thing the ray can swallow, and never into the ray's reach of a mine. Free of the
// scene, so that the choice can be checked on its own.

#include <vector>

#include "platform/math/Math.h"

namespace bot {

// Something on the road, seen from above: x across the road, y along it (world z).
struct Sighting {
  engine::Vec2 at{0.0f};
  float radius = 0.5f;
  bool damaging = false;
};

// The part of the road the ray takes from, relative to the machine: half its width, and how far
// ahead of the machine it begins and ends.
struct RayReach {
  float halfWidth = 1.4f;
  float nearEdge = 0.3f;
  float farEdge = 4.9f;
};

// The x the machine should steer to, within [-limit, limit]. A mine counts while it is no more
// than a short way beyond the ray's far edge and has not yet passed its near one: the machine
// stays out of its reach, and does not cross it to get at something on the other side.
float ChooseSteeringTarget(const std::vector<Sighting>& seen, engine::Vec2 machine,
                           const RayReach& reach, float limit);

}  // namespace bot
