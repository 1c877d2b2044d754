/*
 * Breaks the boss apart and then feeds it to the ray. OnCreate gathers the pieces and their height
 * range. A switch-on after a switch-off runs Bursting, which moves the pieces outward; the ray's
 * touch runs Absorbing, which lowers a threshold and lets HandOver give the pieces above it to the
 * ray. Both routines may run at once, since the burst leaves alone a piece that is being pulled.
 */
#include "boss/BossAbsorbManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "absorb/AbsorbRay.h"
#include "absorb/AbsorbablePart.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace {

// The lowest threshold lies this far below the lowest piece, so that it is handed over too.
constexpr float kBelowLowest = 0.1f;

}  // namespace

void BossAbsorbManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_absorbSpeed", _absorbSpeed, engine::Range{0.01, 1000});
  fields.Field("_burstSpread", _burstSpread, engine::Range{0, 100});
  fields.Field("_burstTilt", _burstTilt, engine::Range{0, 180});
  fields.Field("_burstDuration", _burstDuration, engine::Range{0.01, 600});
}

void BossAbsorbManager::OnCreate() {
  engine::SceneObject& self = Object();
  _bossParts.reserve(self.ChildCount());
  _pass.reserve(self.ChildCount());
  _flights.reserve(self.ChildCount());
  for (std::size_t i = 0; i < self.ChildCount(); ++i) {
    engine::SceneObject& child = self.Child(i);
    AbsorbablePart* part = child.GetComponent<AbsorbablePart>();
    if (part == nullptr) {
      engine::Log::Error("BossAbsorbManager on \"" + self.Path() + "\": the piece \"" +
                         child.Name() + "\" has no AbsorbablePart and is never swallowed");
      continue;
    }
    _bossParts.emplace_back(part);
    _flights.push_back({.part = part});
    const float y = child.Position().y;
    if (y < _minPartHeight) _minPartHeight = y;
    if (y > _maxPartHeight) _maxPartHeight = y;
  }
  _minPartHeight -= kBelowLowest;
}

void BossAbsorbManager::OnDisable() {
  // Until the first switch-off OnEnable starts no burst, so the set-up itself does not break the
  // boss. The flag is not cleared afterwards, so later switch-ons burst too.
  _setUp = true;
}

void BossAbsorbManager::OnEnable() {
  if (_setUp && _burstDuration > 0) _bursting.Start();
}

engine::Routine BossAbsorbManager::Bursting() {
  // The middle of the pieces is a sum divided by their number, which must not be zero.
  if (_flights.empty()) co_return;
  // The foot of the boss: the middle of the pieces, at the lowest of them.
  engine::Vec3 foot(0.0f);
  float lowest = std::numeric_limits<float>::max();
  for (const Flight& flight : _flights) {
    const engine::Vec3 position = flight.part->Object().LocalPosition();
    foot += position;
    lowest = std::min(lowest, position.y);
  }
  foot /= static_cast<float>(_flights.size());
  foot.y = lowest;
  engine::Random& random = GetEngine().GetRandom();
  for (Flight& flight : _flights) {
    const engine::SceneObject& piece = flight.part->Object();
    flight.from = piece.LocalPosition();
    // Offsets from the foot grow by one factor: with a spread of 0.3, a piece 2 aside and 1 up
    // ends 2.6 aside and 1.3 up, while the lowest one keeps its height.
    flight.to = foot + (flight.from - foot) * (1.0f + _burstSpread);
    flight.fromRotation = piece.LocalRotation();
    const engine::Vec3 tilt(random.Range(-_burstTilt, _burstTilt),
                            random.Range(-_burstTilt, _burstTilt),
                            random.Range(-_burstTilt, _burstTilt));
    flight.toRotation = engine::EulerToQuat(tilt) * flight.fromRotation;
  }
  for (float elapsed = 0; elapsed < _burstDuration;) {
    co_await engine::WaitFrame{};
    elapsed += GetTime().DeltaTime();
    const float t = engine::Clamp01(elapsed / _burstDuration);
    // Quick at first and slow at the end: at half time 1 - 0.5 * 0.5 = 0.75 of the way is done.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    for (const Flight& flight : _flights) {
      // A piece the ray has taken is the ray's to move.
      AbsorbablePart* part = flight.part.Get();
      if (part == nullptr || part->IsPulling()) continue;
      part->Object().SetLocalPose(engine::Lerp(flight.from, flight.to, eased),
                                  engine::Slerp(flight.fromRotation, flight.toRotation, eased));
    }
  }
}

void BossAbsorbManager::OnCollision(engine::SceneObject& other) {
  Touched(other);
}

// The ray is moved by its transform and the boss stands still, so the ray's touch arrives as a
// trigger's entry.
void BossAbsorbManager::OnTriggerEnter(engine::SceneObject& other) {
  Touched(other);
}

void BossAbsorbManager::Touched(const engine::SceneObject& other) {
  const AbsorbRay* ray = AbsorbRay::Instance.Get();
  // A restart begins again at the top, but pieces already handed over have left _bossParts and are
  // not given twice.
  if (ray != nullptr && &ray->Object() == &other) _absorbing.Start();
}

engine::Routine BossAbsorbManager::Absorbing() {
  // Runs from 0 to 1 down the height range: with pieces from 0 to 10 the threshold starts at 10,
  // and at 0.5 it is 10 - 10.1 * 0.5 = 4.95.
  float sweep = 0;
  co_await engine::WaitFrame{};
  for (;;) {
    // The threshold is taken before the sweep advances.
    HandOver(_maxPartHeight + (_minPartHeight - _maxPartHeight) * engine::Clamp01(sweep));
    sweep += _absorbSpeed * GetTime().DeltaTime();
    if (sweep >= 1) break;
    co_await engine::WaitFrame{};
  }
  // The loop breaks before it hands over at 1, so this call takes the rest: no height is below
  // minus infinity.
  HandOver(-std::numeric_limits<float>::infinity());
}

void BossAbsorbManager::HandOver(float threshold) {
  AbsorbRay* ray = AbsorbRay::Instance.Get();
  if (ray == nullptr) return;
  // The list is copied because each piece handed over is erased from it during the walk.
  _pass.assign(_bossParts.begin(), _bossParts.end());
  for (const engine::Ref<AbsorbablePart>& partRef : _pass) {
    AbsorbablePart* part = partRef.Get();
    if (part == nullptr || part->Object().Position().y < threshold) continue;
    ray->AddBossAbsorbingPart(*part);
    std::erase(_bossParts, partRef);
  }
}
