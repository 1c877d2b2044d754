#include "core/LevelManager.h"

#include <limits>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Fields.h"

void LevelManager::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_level", _level);
  fields.Field("_currentLevel", _currentLevel);
  fields.Field("_currentTestLevel", _currentTestLevel);
}

void LevelManager::OnCreate() {
  Instance = this;
  GetEngine().MarkSurvivesLoads(Object());
}

void LevelManager::OnFirstFrame() {
  if (_level < 1) {
    engine::Preferences& preferences = GetEngine().GetPreferences();
    _currentLevel = preferences.HasKey(LevelKey) ? preferences.GetInt(LevelKey) : 1;
    // Levels start at 1. A smaller stored number can only come from a damaged store; taken as
    // it is, it would load the boot scene again, which would load it again, for ever.
    if (_currentLevel < 1) {
      engine::Log::Error(std::string("preferences: \"") + LevelKey + "\" holds " +
                         std::to_string(_currentLevel) +
                         ", which is not a level number; playing level 1");
      _currentLevel = 1;
    }
  } else {
    _currentTestLevel = _level;
  }
  LoadLevel();
}

void LevelManager::LoadLevel() {
  // Only the stored number is reset; the level held in memory is still the one to load.
  if (_level < 0) GetEngine().GetPreferences().SetInt(LevelKey, 1);
  const int index = SelectLevel(CurrentLevel());
  engine::Log::Info("level " + std::to_string(CurrentLevel()) + " -> scene " +
                    std::to_string(index));
  GetEngine().LoadScene(index);
}

// A preference holds 32 bits, so the largest level number is the last: winning it plays it
// again rather than wrapping round to a negative number.
void LevelManager::SaveProgress() {
  std::int32_t& level = IsTestLaunch() ? _currentTestLevel : _currentLevel;
  if (level < std::numeric_limits<std::int32_t>::max()) {
    ++level;
  } else {
    engine::Log::Warning("level " + std::to_string(level) + " is the last level number; it stays");
  }
  if (!IsTestLaunch()) GetEngine().GetPreferences().RaiseInt(LevelKey, _currentLevel);
}

// Levels past the last scene map to a level scene drawn from a seed that depends on the level
// number only, so a level always plays the same scene. The draw reseeds the game's one random
// source, so everything drawn in the loaded level follows from that seed too.
int LevelManager::SelectLevel(std::int32_t number) {
  const int sceneCount = GetEngine().SceneCount();
  if (number <= sceneCount - 1) return number;
  engine::Random& random = GetEngine().GetRandom();
  // Wide, so that no level number overflows it, even with no scene list loaded.
  random.Seed(static_cast<std::int32_t>(std::int64_t{number} - sceneCount + 1));
  return random.Range(1, sceneCount);
}
