#pragma once
// Lets objects that play switches on later be created and set up with the level: they start
// active, so that every component under them is created, enabled and given its first frame as
// the level loads, and this component switches them off in its own first frame. Switched on
// again in play, nothing under them is created or set up any more, and nothing takes from the
// heap. It must come after everything under its targets in the hierarchy (on the last child, or
// after them), so that its first frame is the last of theirs.
//
//   {"name": "Set Up", "components": [{"type": "SwitchOffAfterSetUp", "_targets": ["Final
//   Segment"]}]}

#include <vector>

#include "platform/scene/Component.h"

class SwitchOffAfterSetUp final : public engine::Component {
 public:
  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  std::vector<engine::Ref<engine::SceneObject>> _targets;
};
