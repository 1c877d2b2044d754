#include "core/LevelManager.h"

#include <string>

#include "platform/app/Engine.h"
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

void LevelManager::SaveProgress() {
  if (_level <= 0) {
    ++_currentLevel;
    GetEngine().GetPreferences().SetInt(LevelKey, _currentLevel);
  } else {
    ++_currentTestLevel;
  }
}

// Levels past the last scene map to a level scene drawn from a seed that depends on the level
// number only, so a level always plays the same scene. The draw reseeds the game's one random
// source, so everything drawn in the loaded level follows from that seed too.
int LevelManager::SelectLevel(std::int32_t number) {
  const int sceneCount = GetEngine().SceneCount();
  if (number <= sceneCount - 1) return number;
  engine::Random& random = GetEngine().GetRandom();
  random.Seed(number - sceneCount + 1);
  return random.Range(1, sceneCount);
}
