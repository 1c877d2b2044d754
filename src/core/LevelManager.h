#pragma once
// Which level the player is on: kept in the preferences across launches, and turned into a
// scene of the scene list, which it loads. Lives in the boot scene and survives every load.
//
// Launch modes, by _level: greater than 0 tests that level (nothing is stored); 0 is a normal
// launch; below 0 is a normal launch that writes level 1 back at every load.

#include <cstdint>
#include <utility>

#include "platform/scene/Component.h"

class LevelManager final : public engine::Component {
 public:
  inline static engine::Ref<LevelManager> Instance;
  // Fixed: the saved progress on every device is under this key.
  static constexpr const char* LevelKey = "CurrentLevel";

  bool IsTestLaunch() const { return _level > 0; }
  std::int32_t CurrentLevel() const { return IsTestLaunch() ? _currentTestLevel : _currentLevel; }

  // Advances the level number by one (after a won duel).
  void SaveProgress();
  // Loads the scene of CurrentLevel at the end of the frame.
  void LoadLevel();
  // The next level scene starts its level by itself, as if its start had been tapped: the
  // defeat's play-again button puts the player straight back on the road. Nothing is stored.
  void RequestStartOnLoad() { _startOnLoad = true; }
  bool StartsOnLoad() const { return _startOnLoad; }
  // Whether the level scene just loaded is to start by itself; asking clears the request.
  bool TakeStartOnLoad() { return std::exchange(_startOnLoad, false); }

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  int SelectLevel(std::int32_t number);

  std::int32_t _level = 0;  // 0 plays the stored level; above 0 a test launch of _currentTestLevel
  std::int32_t _currentLevel = 1;      // level number, from the preferences
  std::int32_t _currentTestLevel = 0;  // level number a test launch plays
  bool _startOnLoad = false;
};
