#include "core/LevelNumber.h"

#include <string>

#include "core/LevelManager.h"
#include "platform/scene/Fields.h"

void LevelNumber::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_text", _text, engine::Required);
}

// Without a level manager (a level scene started by itself) the text keeps what it had.
void LevelNumber::OnFirstFrame() {
  if (LevelManager::Instance) SetLevelText(LevelManager::Instance->CurrentLevel());
}

void LevelNumber::SetLevelText(std::int32_t levelNumber) {
  _text->SetText("LEVEL " + std::to_string(levelNumber));
}
