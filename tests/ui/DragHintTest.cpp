// The first level shows the drag hint from the start tap until the first sideways drag, or for
// three seconds without one; the second level does without it.

#include "ui/DragHint.h"

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/ui/UiGroup.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const Vec2 kCentre(540, 960);

class DragHintInPlay : public ::testing::Test {
 protected:
  DragHintInPlay() { test::RegisterTestComponents(); }

  // Boots the game at `level` and taps its start; the finger stays down when `holdOn`.
  void StartLevel(int level, bool holdOn) {
    engine.GetInput().SetScreen(1080, 1920, {0.0f, 0.0f, 1080.0f, 1920.0f});
    engine.GetPreferences().SetInt(LevelManager::LevelKey, level);
    ASSERT_TRUE(engine.LoadSceneList());
    ASSERT_TRUE(engine.LoadSceneNow(0));
    Frames(2);
    engine.GetInput().SetPointer({true, true, false, kCentre});
    engine.RunFrame(kFrame);
    ASSERT_EQ(GameStatesManager::Instance->State(), GameState::Gameplay);
    if (!holdOn) engine.GetInput().SetPointer({false, false, true, kCentre});
    engine.RunFrame(kFrame);
    if (!holdOn) engine.GetInput().SetPointer({false, false, false, kCentre});
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
  }
  DragHint& Hint() {
    return *engine.ActiveScene().Find("Canvas/Safe Frame/Drag Hint")->GetComponent<DragHint>();
  }
  float Alpha() { return Hint().GetComponent<UiGroup>()->Alpha(); }

  Engine engine{EngineSettings{GAME_DATA_DIR, 1}};
};

TEST_F(DragHintInPlay, WithoutADragItShowsForThreeSecondsThenFades) {
  StartLevel(1, false);
  EXPECT_TRUE(Hint().Showing());
  Frames(30);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "popped in";
  Frames(60 * 3 - 40);
  EXPECT_TRUE(Hint().Showing()) << "still there just before three seconds";
  Frames(20);
  EXPECT_FALSE(Hint().Showing());
  Frames(30);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "faded out";
}

// The finger that tapped the start stays down and steers: the hint goes at once. A finger that
// is only held, or moved up and down, does not count as a drag.
TEST_F(DragHintInPlay, TheFirstSidewaysDragEndsItEarly) {
  StartLevel(1, true);
  Frames(30);
  engine.GetInput().SetPointer({false, true, false, kCentre + Vec2(0, 200)});
  Frames(30);
  EXPECT_TRUE(Hint().Showing()) << "held and moved up, not sideways";
  engine.GetInput().SetPointer({false, true, false, kCentre + Vec2(120, 200)});
  engine.RunFrame(kFrame);
  EXPECT_FALSE(Hint().Showing());
  Frames(30);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(DragHintInPlay, LaterLevelsGoWithoutIt) {
  StartLevel(2, false);
  EXPECT_FALSE(Hint().Showing());
  Frames(30);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

}  // namespace
