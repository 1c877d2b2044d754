#pragma once
// Shows "LEVEL " and the current level number in a text of the level's interface.

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

class LevelNumber final : public engine::Component {
 public:
  void SetLevelText(std::int32_t levelNumber);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;

 private:
  engine::Ref<engine::Text> _text;
};
