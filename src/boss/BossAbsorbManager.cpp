#include "boss/BossAbsorbManager.h"

#include <limits>
#include <string>

#include "absorb/AbsorbRay.h"
#include "absorb/AbsorbablePart.h"
#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace {

// The lowest threshold lies this far below the lowest piece, so that it is handed over too.
constexpr float kBelowLowest = 0.1f;

}  // namespace

void BossAbsorbManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_absorbSpeed", _absorbSpeed, engine::Range{0.01, 1000});
}

void BossAbsorbManager::OnCreate() {
  engine::SceneObject& self = Object();
  _bossParts.reserve(self.ChildCount());
  _pass.reserve(self.ChildCount());
  for (std::size_t i = 0; i < self.ChildCount(); ++i) {
    engine::SceneObject& child = self.Child(i);
    AbsorbablePart* part = child.GetComponent<AbsorbablePart>();
    if (part == nullptr) {
      engine::Log::Error("BossAbsorbManager on \"" + self.Path() + "\": the piece \"" +
                         child.Name() + "\" has no AbsorbablePart and is never swallowed");
      continue;
    }
    _bossParts.emplace_back(part);
    const float y = child.Position().y;
    if (y < _minPartHeight) _minPartHeight = y;
    if (y > _maxPartHeight) _maxPartHeight = y;
  }
  _minPartHeight -= kBelowLowest;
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
  if (ray != nullptr && &ray->Object() == &other) _absorbing.Start();
}

engine::Routine BossAbsorbManager::Absorbing() {
  float sweep = 0;
  co_await engine::WaitFrame{};
  for (;;) {
    // The threshold is taken before the sweep advances.
    HandOver(_maxPartHeight + (_minPartHeight - _maxPartHeight) * engine::Clamp01(sweep));
    sweep += _absorbSpeed * GetTime().DeltaTime();
    if (sweep >= 1) break;
    co_await engine::WaitFrame{};
  }
  HandOver(-std::numeric_limits<float>::infinity());
}

void BossAbsorbManager::HandOver(float threshold) {
  AbsorbRay* ray = AbsorbRay::Instance.Get();
  if (ray == nullptr) return;
  _pass.assign(_bossParts.begin(), _bossParts.end());
  for (const engine::Ref<AbsorbablePart>& partRef : _pass) {
    AbsorbablePart* part = partRef.Get();
    if (part == nullptr || part->Object().Position().y < threshold) continue;
    ray->AddBossAbsorbingPart(*part);
    std::erase(_bossParts, partRef);
  }
}
