// Every level's boss is whole on the screen through its duel, below the duel's bar and clear of
// the restart button, on the phones the game is played on and in the window, whichever pose the
// machine's upgrade level left the camera in when the arena came: from the duel's start until the
// camera has settled on the fight.

#include <algorithm>
#include <limits>

#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiSystem.h"
#include "player/UpgradeManager.h"
#include "support/Journal.h"
#include "support/LevelRun.h"
#include "support/PlayScreens.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWatchedFrames = 90;  // the camera's way from its upgrade pose to the fight's

using Screen = test::PlayScreen;

// The box on a screen, in pixels from the bottom left, of every drawn part of the boss.
UiBox BossOnScreen(const SceneObject& boss, const Camera& camera, Vec2 screen) {
  std::vector<MeshRenderer*> parts;
  boss.GetComponentsInChildren(parts);
  UiBox box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
  for (const MeshRenderer* part : parts) {
    if (!part->Object().ActiveInHierarchy() || !part->Enabled()) continue;
    // The primitives fill the unit cube about their origin.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local((corner & 1) - 0.5f, ((corner >> 1) & 1) - 0.5f, ((corner >> 2) & 1) - 0.5f);
      const Vec3 world = Vec3(part->Object().LocalToWorld() * Vec4(local, 1.0f));
      const Vec2 point = Vec2(camera.WorldToScreenPoint(world, screen));
      box.min = glm::min(box.min, point);
      box.max = glm::max(box.max, point);
    }
  }
  return box;
}

class LevelBossFraming : public ::testing::TestWithParam<int> {
 protected:
  LevelBossFraming() { test::RegisterTestComponents(); }

  // Plays the level's arena with the machine at `upgradeLevel`, checking every watched frame of
  // the duel on every screen.
  void ExpectFramed(int upgradeLevel) {
    SCOPED_TRACE("upgrade level " + std::to_string(upgradeLevel));
    Engine engine(EngineSettings{GAME_DATA_DIR, 1});
    ASSERT_TRUE(engine.LoadSceneList());
    ASSERT_TRUE(engine.LoadSceneNow(GetParam()));
    engine.RunFrame(kFrame);
    GameStatesManager& states = *GameStatesManager::Instance;
    states.CallLevelStart();
    UpgradeManager& upgrades = *engine.FindComponent<UpgradeManager>();
    while (upgrades.UpgradeLevel() < std::min(upgradeLevel, upgrades.UpgradesCount())) {
      upgrades.IncreaseUpgradeProgress(upgrades.CurrentRequiredPoints());
    }
    states.CallFinalSegment();  // the arena comes down the road to the machine
    for (int frame = 0; frame < 1200 && states.State() != GameState::BossFight; ++frame) {
      engine.RunFrame(kFrame);
    }
    ASSERT_EQ(states.State(), GameState::BossFight);

    Scene& scene = engine.ActiveScene();
    const SceneObject& boss = *scene.Find("Road/Final Segment/Arena/Boss/Full");
    const Camera& camera =
        *scene.Find("Camera Rig/Axis/Camera Mount/Main Camera")->GetComponent<Camera>();
    const SceneObject& bar = *scene.Find("Canvas/Safe Frame/Boss Bar");
    const SceneObject& restart = *scene.Find("Canvas/Screens/Restart Button");
    for (int frame = 0; frame < kWatchedFrames; ++frame) {
      for (const Screen& screen : test::kPlayScreens) {
        const Vec2 size(screen.width, screen.height);
        engine.GetInput().SetScreen(screen.width, screen.height, {0, 0, size.x, size.y});
        const std::optional<UiBox> barBox = UiSystem::Of(engine).ScreenBoxOf(bar);
        ASSERT_TRUE(barBox.has_value());
        const std::optional<UiBox> restartBox = UiSystem::Of(engine).ScreenBoxOf(restart);
        ASSERT_TRUE(restartBox.has_value());
        const UiBox shown = BossOnScreen(boss, camera, size);
        const bool whole = shown.min.x >= 0 && shown.max.x <= size.x && shown.min.y >= 0 &&
                           shown.max.y <= barBox->min.y &&
                           (shown.max.x <= restartBox->min.x || shown.max.y <= restartBox->min.y);
        ASSERT_TRUE(whole) << screen.label << ", " << frame << " frames into the duel: the boss "
                           << "spans x " << shown.min.x << " to " << shown.max.x << ", y "
                           << shown.min.y << " to " << shown.max.y << " of " << size.x << " by "
                           << size.y << ", the bar from y " << barBox->min.y
                           << ", the restart button from x " << restartBox->min.x << ", y "
                           << restartBox->min.y;
      }
      engine.RunFrame(kFrame);
    }
  }
};

TEST_P(LevelBossFraming, TheBossIsWholeBelowTheBarFromTheDuelsStartAtTheLadderEnds) {
  ExpectFramed(0);
  ExpectFramed(std::numeric_limits<int>::max());
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelBossFraming, ::testing::Range(1, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
