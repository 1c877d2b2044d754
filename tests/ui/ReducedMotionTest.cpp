// Reduced motion: where it comes from (the player's stored choice, else the system's setting),
// and what it changes in the first level: a hit flashes the screen, at most three times a second,
// instead of shaking the camera and spinning the machine.

#include <gtest/gtest.h>

#include "platform/anim/AnimationController.h"
#include "platform/anim/ReducedMotion.h"
#include "platform/engine/Engine.h"
#include "player/DamageVisualization.h"
#include "support/Journal.h"
#include "support/LevelRun.h"
#include "ui/ScreenFlash.h"

using namespace engine;

namespace {

TEST(ReducedMotion, AStoredChoiceWinsOverTheSystemsSetting) {
  struct Case {
    std::optional<std::int32_t> stored;
    bool system;
    bool reduced;
  };
  for (const Case c : {Case{std::nullopt, false, false}, Case{std::nullopt, true, true},
                       Case{0, true, false}, Case{1, false, true}}) {
    MemoryPreferences preferences;
    if (c.stored) preferences.SetInt(ReducedMotion::kPreference, *c.stored);
    EXPECT_EQ(ReducedMotion(preferences, c.system).Enabled(), c.reduced)
        << c.stored.value_or(-1) << " " << c.system;
  }
  MemoryPreferences preferences;
  ReducedMotion(preferences, true).SetEnabled(false);
  EXPECT_EQ(preferences.GetInt(ReducedMotion::kPreference, -1), 0);
}

class HitLevel {
 public:
  explicit HitLevel(bool reduced) : engine(Settings(reduced)), run(engine) {
    test::RegisterTestComponents();
    std::string error;
    EXPECT_TRUE(run.Start(error)) << error;
    run.Frames(60);  // the level's start tap
  }
  static EngineSettings Settings(bool reduced) {
    EngineSettings settings{GAME_DATA_DIR, 1};
    settings.reducedMotion = reduced;
    return settings;
  }

  void Hit() { engine.FindComponent<DamageVisualization>()->SetRandomExplosionAnimation(); }
  std::string CameraState() {
    return std::string(engine.ActiveScene()
                           .Find("Camera Rig/Axis/Camera Mount/Main Camera")
                           ->GetComponent<AnimationController>()
                           ->CurrentState());
  }
  float Flash() { return engine.FindComponent<ScreenFlash>()->Strength(); }

  Engine engine;
  test::LevelRun run;
};

TEST(ReducedMotion, AHitFlashesTheScreenAtMostThreeTimesASecondInsteadOfShakingTheCamera) {
  HitLevel reduced(true);
  reduced.Hit();
  const float first = reduced.Flash();
  EXPECT_GT(first, 0.2f);
  reduced.run.Frames(1);
  EXPECT_EQ(reduced.CameraState(), "Still");
  reduced.run.Frames(6);  // 0.1 s
  reduced.Hit();
  EXPECT_LT(reduced.Flash(), first) << "a hit 0.1 s after the last one does not flash again";
  reduced.run.Frames(20);  // 0.43 s after the first
  reduced.Hit();
  EXPECT_FLOAT_EQ(reduced.Flash(), first);

  HitLevel moving(false);
  moving.Hit();
  moving.run.Frames(1);
  EXPECT_NE(moving.CameraState(), "Still");
  EXPECT_EQ(moving.Flash(), 0.0f);
}

}  // namespace
