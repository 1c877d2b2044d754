#include "bot/SteeringChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bot {

namespace {

// How far beyond the ray's far edge a mine starts to count: the road brings it that close in
// well over a second, what the machine needs to get out of its way across the whole road.
constexpr float kMineWarning = 9;
// How far ahead the machine looks for things to swallow.
constexpr float kLookAhead = 30;
// Room kept between the ray's reach and a mine.
constexpr float kMineMargin = 0.35f;
// A step across the road costs as much as this many steps along it: the nearest thing is the
// one the ray reaches soonest, and the machine reaches across slower than the road brings it.
constexpr float kAcrossWeight = 2;
// The road a mine comes along while the machine crosses a unit of it, its lag included: a mine
// farther than that beyond the ray's reach can still be passed in front of.
constexpr float kRoadPerStepAcross = 1.3f;

struct Span {
  float low;
  float high;
};

// The mines close enough to steer around, by where they are across the road, and how far from
// them the machine must keep.
struct Mine {
  float x;
  float keepOff;
  float beyondReach;  // along the road, past the ray's far edge
};

std::vector<Mine> MinesToAvoid(const std::vector<Sighting>& seen, engine::Vec2 machine,
                               const RayReach& reach) {
  std::vector<Mine> mines;
  for (const Sighting& s : seen) {
    const float ahead = s.at.y - machine.y;
    if (s.damaging && ahead >= reach.nearEdge - s.radius && ahead <= reach.farEdge + kMineWarning) {
      mines.push_back(
          {s.at.x, reach.halfWidth + s.radius + kMineMargin, ahead - s.radius - reach.farEdge});
    }
  }
  std::sort(mines.begin(), mines.end(), [](const Mine& a, const Mine& b) { return a.x < b.x; });
  return mines;
}

// The stretches of [-limit, limit] out of every mine's reach, in order.
std::vector<Span> ClearSpans(const std::vector<Mine>& mines, float limit) {
  std::vector<Span> clear;
  float from = -limit;
  for (const Mine& mine : mines) {
    if (mine.x - mine.keepOff > from)
      clear.push_back({from, std::min(mine.x - mine.keepOff, limit)});
    from = std::max(from, mine.x + mine.keepOff);
  }
  if (from < limit) clear.push_back({from, limit});
  std::erase_if(clear, [](const Span& span) { return span.high <= span.low; });
  return clear;
}

// The clear stretch the machine is in, or the nearest one when it is in a mine's reach.
Span CurrentSpan(const std::vector<Span>& clear, float x) {
  Span best = clear.front();
  float bestDistance = std::numeric_limits<float>::max();
  for (const Span& span : clear) {
    const float distance = x < span.low ? span.low - x : (x > span.high ? x - span.high : 0.0f);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = span;
    }
  }
  return best;
}

// With mines across the whole road: the place farthest from the nearest of them, on the
// machine's side of them all if it can be, since crossing in front of one that is too near to
// get past in time is the worst of all.
float LeastDangerous(const std::vector<Mine>& mines, float machine, float limit) {
  std::vector<float> candidates = {-limit, limit};
  for (std::size_t i = 1; i < mines.size(); ++i) {
    candidates.push_back((mines[i - 1].x + mines[i].x) / 2);
  }
  float best = 0;
  float bestScore = std::numeric_limits<float>::lowest();
  for (const float x : candidates) {
    float nearest = std::numeric_limits<float>::max();
    bool crosses = false;
    for (const Mine& mine : mines) {
      nearest = std::min(nearest, std::abs(mine.x - x));
      const bool inTheWay = (mine.x - machine) * (mine.x - x) < 0;
      crosses =
          crosses || (inTheWay && mine.beyondReach < kRoadPerStepAcross * std::abs(x - machine));
    }
    const float score = crosses ? nearest - 2 * limit : nearest;
    if (score > bestScore) {
      bestScore = score;
      best = x;
    }
  }
  return best;
}

}  // namespace

float ChooseSteeringTarget(const std::vector<Sighting>& seen, engine::Vec2 machine,
                           const RayReach& reach, float limit) {
  const std::vector<Mine> mines = MinesToAvoid(seen, machine, reach);
  const std::vector<Span> clear = ClearSpans(mines, limit);
  if (clear.empty()) return LeastDangerous(mines, machine.x, limit);
  const Span span = CurrentSpan(clear, machine.x);

  float target = std::clamp(machine.x, span.low, span.high);
  float bestCost = std::numeric_limits<float>::max();
  for (const Sighting& thing : seen) {
    const float ahead = thing.at.y - machine.y;
    if (thing.damaging || ahead < reach.nearEdge - thing.radius || ahead > kLookAhead) continue;
    const float x = std::clamp(thing.at.x, span.low, span.high);
    // Out of the ray's reach from anywhere in this stretch: left for later.
    if (std::abs(x - thing.at.x) > reach.halfWidth + thing.radius) continue;
    const float along = std::max(0.0f, ahead - reach.farEdge);
    const float across = std::max(0.0f, std::abs(x - machine.x) - reach.halfWidth);
    const float cost = along + kAcrossWeight * across;
    if (cost < bestCost) {
      bestCost = cost;
      target = x;
    }
  }
  return target;
}

}  // namespace bot
