#pragma once
// A group of pieces: the direct children of its object, each with its AbsorbablePart. Once the
// share of pieces still in place falls below the threshold, the rest collapse: they become
// solid and fall under gravity.

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"

class AbsorbablePart;

class PartsManager final : public engine::Component {
 public:
  bool PartsCollapsed() const { return _partsCollapsed; }
  const std::vector<engine::Ref<AbsorbablePart>>& Parts() const { return _parts; }

  // Every piece active, back in its place and pose, a weightless trigger at rest.
  void RefreshParts();
  // Direct children whose own active flag is set.
  std::int32_t GetActivePartsCount() const;

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnFrame() override;

 private:
  bool _useCollapsing = true;       // what is left falls once few pieces remain
  float _collapseThreshold = 0.3f;  // share of pieces in place below which it falls

  std::vector<engine::Ref<AbsorbablePart>> _parts;
  std::int32_t _defaultPartsCount = 0;
  bool _partsCollapsed = false;
};
