// The boss's badge on the duel's bar is drawn by the game from the boss in the level: an empty
// badge of the final size from the level's load, then, once the duel starts where there is a
// renderer, the boss's head in a round cut with its glow-coloured rim and clear corners.

#include <cmath>
#include <memory>
#include <optional>

#include "core/GameStatesManager.h"
#include "platform/log/Log.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

constexpr const char* kIcon = "boss_icon";  // the first level's boss names its picture so
const Vec3 kGlow = test::Hex(0xFF2E63);     // its eyes and rim
constexpr int kSize = 160;
constexpr int kStuckFrames = 60 * 60;

Vec3 At(const Picture& picture, int x, int y) {
  const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
  return Vec3(p[0], p[1], p[2]) / 255.0f;
}
int Alpha(const Picture& picture, int x, int y) {
  return picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3];
}

class BossPortraitInLevel : public ::testing::Test {
 protected:
  // Plays the first level until its duel has begun, drawn where `context` is given.
  void PlayToTheDuel(bool drawn) {
    test::RegisterTestComponents();
    if (drawn) {
      std::string error;
      context = OffscreenContext::Create(kScreen.x, kScreen.y, error, 0);
      REQUIRE_OFFSCREEN_GL(context, error);
    }
    game = std::make_unique<Engine>(EngineSettings{GAME_DATA_DIR, 1});
    if (drawn) game->AddSystem(std::make_unique<Renderer>());
    run.emplace(*game, "tools/scripts/sweep.txt", kScreen.x, kScreen.y);
    std::string error;
    ASSERT_TRUE(run->Start(error)) << error;
    // The placeholder is there, at its final size, before the bar first asks for it.
    run->Frames(2);
    store = &Overlay::Of(*game).Pictures();
    id = store->Find(kIcon);
    ASSERT_NE(id, 0u);
    placeholder = *store->Get(id);
    ASSERT_EQ(placeholder.width, kSize);
    ASSERT_EQ(placeholder.height, kSize);
    while (State() != GameState::BossFight && run->FrameNumber() < kStuckFrames) Frame();
    ASSERT_EQ(State(), GameState::BossFight) << "the duel began";
    run->Frames(30);
  }
  void Frame() {
    if (context) context->BeginFrame();
    run->Frame();
    if (context) context->EndFrame();
  }
  static GameState State() {
    const GameStatesManager* states = GameStatesManager::Instance.Get();
    return states ? states->State() : GameState::MainMenu;
  }
  const Image& BarIcon() {
    return *game->ActiveScene().Find("Canvas/Safe Frame/Boss Bar/Boss Icon")->GetComponent<Image>();
  }

  static constexpr glm::ivec2 kScreen{108, 192};
  // Declared first so that it goes last: the renderer frees its GL objects in the context.
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<Engine> game;
  std::optional<test::LevelRun> run;
  PictureStore* store = nullptr;
  std::uint32_t id = 0;
  Picture placeholder;
};

TEST_F(BossPortraitInLevel, TheBarShowsTheBadgeDrawnFromTheBossOnceTheDuelStarts) {
  LogCapture log;
  PlayToTheDuel(true);
  if (HasFatalFailure() || IsSkipped()) return;
  EXPECT_EQ(BarIcon().GetPicture(), kIcon);
  EXPECT_EQ(store->Revision(id), 2u) << "drawn once, into the placeholder's place";
  const Picture& badge = *store->Get(id);
  ASSERT_EQ(badge.width, kSize);
  ASSERT_EQ(badge.height, kSize);
  EXPECT_NE(badge.rgba, placeholder.rgba);

  for (const auto& [x, y] :
       {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
    EXPECT_EQ(Alpha(badge, x, y), 0) << "corner " << x << ", " << y;
  EXPECT_EQ(Alpha(badge, kSize / 2, kSize / 2), 255);
  EXPECT_LT(test::Difference(At(badge, kSize / 2, 3), kGlow), 0.03f) << "the rim at the top";
  EXPECT_GT(test::Difference(At(badge, kSize / 2, kSize - 4), kGlow), 0.1f)
      << "shaded toward the bar's frame at the bottom";

  // The eyes: the glow somewhere well inside the rim.
  int glowing = 0, inside = 0;
  const float centre = (kSize - 1) * 0.5f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (std::hypot(x - centre, y - centre) > kSize * 0.5f - 12) continue;
      ++inside;
      if (test::Difference(At(badge, x, y), kGlow) < 0.05f) ++glowing;
    }
  }
  EXPECT_GT(glowing, 20) << "the boss's eyes are in the picture";
  EXPECT_LT(glowing, inside / 4) << "and the rest is the boss";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(BossPortraitInLevel, HeadlessTheDuelRunsWithTheEmptyBadgeAndNoError) {
  LogCapture log;
  PlayToTheDuel(false);
  if (HasFatalFailure()) return;
  EXPECT_EQ(BarIcon().GetPicture(), kIcon);
  EXPECT_EQ(store->Revision(id), 1u);
  EXPECT_EQ(store->Get(id)->rgba, placeholder.rgba);
  const Vec2 size = BarIcon().GetComponent<UiRect>()->Size();
  EXPECT_EQ(size.x, size.y) << "sized from the square badge";
  EXPECT_LT(test::Difference(At(placeholder, kSize / 2, 3), kGlow), 0.03f) << "the rim";
  EXPECT_LT(test::Difference(At(placeholder, kSize / 2, kSize / 2), test::Hex(0x1D1D2C)), 0.01f)
      << "around the dark of the bar's frame";
  EXPECT_EQ(Alpha(placeholder, 0, 0), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(BossPortrait, WithoutAControllerNamingItsPictureItSaysSoAndStoresNothing) {
  test::RegisterTestComponents();
  Engine engine(EngineSettings{GAME_DATA_DIR, 1});
  LogCapture log;
  ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [{"name": "Boss", "components": [
      {"type": "BossPortrait", "_head": "Boss/Head"}], "children": [{"name": "Head"}]}]})",
                                       "portrait"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "BossPortrait on \"Boss\""));
  EXPECT_EQ(Overlay::Of(engine).Pictures().Get(1), nullptr) << "nothing stored";
}

}  // namespace
