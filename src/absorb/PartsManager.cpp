/*
 * Lets a group of pieces fall once too few are left standing. OnCreate fixes the list and the full
 * size; OnFrame compares the pieces still in place with that size and, once per use, makes the
 * rest solid; RefreshParts brings the group back and arms the collapse again.
 */
#include "absorb/PartsManager.h"

#include "absorb/AbsorbablePart.h"
#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void PartsManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_useCollapsing", _useCollapsing);
  fields.Field("_collapseThreshold", _collapseThreshold, engine::kFraction);
}

// A child without a piece still counts in the group's size, so the group collapses as it would
// with it; it is reported once and takes no part otherwise.
void PartsManager::OnCreate() {
  const engine::SceneObject& self = Object();
  _defaultPartsCount = static_cast<std::int32_t>(self.ChildCount());
  _parts.reserve(self.ChildCount());
  for (std::size_t i = 0; i < self.ChildCount(); ++i) {
    engine::SceneObject& child = self.Child(i);
    if (auto* part = child.GetComponent<AbsorbablePart>()) {
      _parts.emplace_back(*part);
    } else {
      engine::Log::Error("PartsManager on \"" + self.Path() + "\": its child \"" + child.Name() +
                         "\" has no AbsorbablePart and is left out of the group");
    }
  }
}

void PartsManager::RefreshParts() {
  // Goes by the list made at creation, not by the present children, so pieces that the ray has
  // moved under its container are brought back too.
  for (const engine::Ref<AbsorbablePart>& ref : _parts) {
    AbsorbablePart* part = ref.Get();
    if (part == nullptr) continue;
    part->Object().SetActive(true);
    part->Refresh();
    part->PhysicsActivity(false);
  }
  _partsCollapsed = false;
}

std::int32_t PartsManager::GetActivePartsCount() const {
  const engine::SceneObject& self = Object();
  std::int32_t count = 0;
  // A piece in flight is no longer a child and a swallowed ordinary one returns inactive, so both
  // are missing from the count.
  for (std::size_t i = 0; i < self.ChildCount(); ++i) count += self.Child(i).ActiveSelf() ? 1 : 0;
  return count;
}

void PartsManager::OnFrame() {
  if (!_useCollapsing || _partsCollapsed || _defaultPartsCount == 0) return;
  const float share =
      static_cast<float>(GetActivePartsCount()) / static_cast<float>(_defaultPartsCount);
  // With 10 children and a threshold of 0.3, 3 active ones still hold, since 0.3 is not below 0.3,
  // and 2 bring the rest down.
  if (share >= _collapseThreshold) return;
  _partsCollapsed = true;
  for (const engine::Ref<AbsorbablePart>& ref : _parts) {
    AbsorbablePart* part = ref.Get();
    if (part != nullptr && !part->IsPulling() && part->Object().ActiveSelf()) {
      part->PhysicsActivity(true);
    }
  }
}
