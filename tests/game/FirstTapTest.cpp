// The first level answers the player's first tap, even one made in the very first frame the
// level runs, before any of its components has had a frame.

#include "core/GameStatesManager.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(FirstTap, ATapInTheLevelsFirstFrameStartsTheLevel) {
  test::RegisterTestComponents();
  Engine engine(EngineSettings{GAME_DATA_DIR, 1});
  ASSERT_TRUE(engine.LoadSceneList());
  ASSERT_TRUE(engine.LoadSceneNow(0));
  engine.RunFrame(kFrame);  // the level manager loads level 1 at the end of this frame
  ASSERT_EQ(engine.ActiveSceneIndex(), 1);

  // The tap image covers the whole screen.
  const Vec2 centre(engine.GetInput().ScreenWidth() / 2.0f,
                    engine.GetInput().ScreenHeight() / 2.0f);
  engine.GetInput().SetPointer({true, true, false, centre});
  engine.RunFrame(kFrame);
  engine.GetInput().SetPointer({false, false, true, centre});
  engine.RunFrame(kFrame);
  ASSERT_TRUE(GameStatesManager::Instance);
  EXPECT_EQ(GameStatesManager::Instance->State(), GameState::Gameplay);
}

}  // namespace
