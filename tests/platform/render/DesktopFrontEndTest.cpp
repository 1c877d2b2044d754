#include "platform/app/DesktopFrontEnd.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "bot/GameReplay.h"
#include "platform/log/Log.h"
#include "platform/render/RenderFixture.h"
#include "support/DataFolder.h"

using namespace engine;

namespace {

TEST(DesktopFrontEnd, TheMouseIsAFingerInFramebufferPixelsFromTheBottomLeft) {
  const Vec2 window(540, 960), framebuffer(1080, 1920);
  // The scale is 1080 / 540 = 2, so x is 200; y is 120 from the top, and 1920 - 120 = 1800 from
  // the bottom.
  EXPECT_EQ(MouseToPixels({100, 60}, window, framebuffer), Vec2(200, 1800))
      << "twice the pixels, y flipped";
  EXPECT_EQ(MouseToPixels({0, 960}, window, framebuffer), Vec2(0, 0));
  // A window of size 0 counts as 1 pixel wide, so x is 5 * 1080 / 1.
  EXPECT_EQ(MouseToPixels({5, 5}, Vec2(0, 0), framebuffer).x, 5 * 1080) << "no division by 0";
}

// The events of one poll, in the order the window delivers them, and the frames they give.
TEST(DesktopFrontEnd, APressLandsWhereTheCursorIsWhenItIsPressed) {
  MouseFinger mouse;
  mouse.SetWindow({540, 960}, {1080, 1920});
  mouse.CursorMoved({100, 900});  // on the start button
  EXPECT_EQ(mouse.NextFrame().position, Vec2(200, 120));

  // A touch screen sends the move to the touched place and the press in the same poll.
  mouse.CursorMoved({500, 60});  // on the gear
  mouse.ButtonChanged(true);
  mouse.CursorMoved({510, 70});  // and the finger slides on before the next frame
  PointerState frame = mouse.NextFrame();
  EXPECT_TRUE(frame.down);
  EXPECT_EQ(frame.position, Vec2(1000, 1800)) << "the press is on the gear";
  EXPECT_EQ(mouse.NextFrame().position, Vec2(1020, 1780)) << "then the finger is where it is";

  // A release and a new press elsewhere in one poll: each lands in its own place and frame.
  mouse.ButtonChanged(false);
  mouse.CursorMoved({100, 900});
  mouse.ButtonChanged(true);
  frame = mouse.NextFrame();
  EXPECT_TRUE(frame.released);
  EXPECT_EQ(frame.position, Vec2(1020, 1780));
  frame = mouse.NextFrame();
  EXPECT_TRUE(frame.down);
  EXPECT_EQ(frame.position, Vec2(200, 120));

  // A resized window keeps the cursor at its place in the window.
  mouse.SetWindow({1080, 1920}, {1080, 1920});
  EXPECT_EQ(mouse.NextFrame().position, Vec2(100, 1020));

  // While the keys hold the pointer the cursor's moves wait; then the pointer is where it is.
  mouse.SetFollowing(false);
  mouse.Queue().MoveTo({540, 300});
  mouse.CursorMoved({700, 900});
  EXPECT_EQ(mouse.NextFrame().position, Vec2(540, 300));
  mouse.SetFollowing(true);
  mouse.SetWindow({1080, 1920}, {1080, 1920});
  EXPECT_EQ(mouse.NextFrame().position, Vec2(700, 1020));
}

class Screenshots : public ::testing::Test {
 protected:
  // The component types must be registered before a run loads the scene that names them.
  Screenshots() {
    test::RegisterTestComponents();
    RegisterRenderComponents();
    Reset();
  }

  // A scene list with a camera and a box, and options to take a small screenshot of it.
  void Reset() {
    data.Write("scenes/scenes.json", R"({"scenes": ["look.json"]})");
    data.Write("scenes/look.json", R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera"}]},
        {"name": "Box", "position": [0, 0, 5], "components": [
          {"type": "MeshRenderer", "_colour": "#FF9F1C", "_material": "unlit"}]}]})");
    // Assigning the whole options object also clears what an earlier case set, such as a script
    // path.
    options = DefaultOptions(FrontEndKind::Desktop, data.Root());
    options.memoryPreferences = true;
    options.screenshot = data.Root() / "shot.png";
    options.frames = 2;
    options.width = 48;
    options.height = 80;
  }

  test::DataFolder data;
  FrontEndOptions options;
};

TEST_F(Screenshots, AScreenshotRunWritesThePictureOfItsLastFrame) {
  std::string error;
  REQUIRE_OFFSCREEN_GL(OffscreenContext::Create(1, 1, error), error);
  ASSERT_EQ(RunDesktop(options), 0);
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(options.screenshot->string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 48);
  EXPECT_EQ(height, 80);
  // Row 40, column 24 is the middle of the 48 by 80 picture, at three bytes a pixel because
  // stbi_load was asked for three channels. The box lies straight ahead of the camera, and its
  // unlit material shows the colour without shading.
  const stbi_uc* centre = pixels + (40 * 48 + 24) * 3;
  EXPECT_LT(test::Difference(Vec3(centre[0], centre[1], centre[2]) / 255.0f, test::Hex(0xFF9F1C)),
            3.0f / 255.0f);
  stbi_image_free(pixels);
}

TEST_F(Screenshots, BadInputEndsTheRunWithAClearErrorAndNoPicture) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* message;
  };
  // The lambdas capture the fixture, so each one spoils the live options or data folder when it is
  // called, not when the table is built.
  const Case cases[] = {
      {"no scene list", [&] { std::filesystem::remove(data.Root() / "scenes/scenes.json"); },
       "scenes.json"},
      {"missing script", [&] { options.script = data.Root() / "none.txt"; }, "none.txt"},
      {"unwritable file", [&] { options.screenshot = data.Root() / "no/such/folder/shot.png"; },
       "shot.png"},
  };
  std::string error;
  REQUIRE_OFFSCREEN_GL(OffscreenContext::Create(1, 1, error), error);
  for (const Case& c : cases) {
    // Must come before the spoiling: it brings back the scene list the first case deletes and the
    // options the others change, so each run has a single fault.
    Reset();
    c.spoil();
    LogCapture log;
    EXPECT_NE(RunDesktop(options), 0) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.name;
    EXPECT_FALSE(std::filesystem::exists(data.Root() / "shot.png")) << c.name;
  }
}

TEST_F(Screenshots, AMissingLevelSceneEndsTheRunFailingWithTheErrorInThePicture) {
  std::string error;
  REQUIRE_OFFSCREEN_GL(OffscreenContext::Create(1, 1, error), error);
  // level1.json is listed but never written. The boot scene is sound, so the run gets as far as
  // drawing before the missing level ends it.
  data.Write("scenes/scenes.json", R"({"scenes": ["boot.json", "level1.json"]})");
  data.Write("scenes/boot.json", R"({"objects": [
      {"name": "Level Manager", "components": [{"type": "LevelManager", "_level": 0}]}]})");
  options.width = 270;
  options.height = 480;
  LogCapture log;
  EXPECT_EQ(RunDesktop(options), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/level1.json"));
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(options.screenshot->string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr) << "the picture shows what the player would see";
  int white = 0;  // the message's letters
  for (int i = 0; i < width * height; ++i) {
    // Only pixels near white in all three channels count as letters, and more than 100 are
    // required so that a few stray bright ones do not pass for a message.
    if (pixels[i * 3] > 240 && pixels[i * 3 + 1] > 240 && pixels[i * 3 + 2] > 240) ++white;
  }
  stbi_image_free(pixels);
  EXPECT_GT(white, 100);
}

// Frame N of a level recorded in the browser, drawn offscreen from its replay on the phone's
// screen it was recorded on: the main menu at first, and the road in play once the recorded tap
// has started the level.
TEST(ReplayScreenshots, AReplaysFrameNIsDrawnOnTheScreenItWasRecordedOn) {
  std::string error;
  REQUIRE_OFFSCREEN_GL(OffscreenContext::Create(1, 1, error), error);
  test::RegisterTestComponents();
  RegisterRenderComponents();
  const test::DataFolder folder;
  FrontEndOptions options = DefaultOptions(FrontEndKind::Desktop, GAME_DATA_DIR);
  options.replay =
      std::filesystem::path(GAME_DATA_DIR) / "tests/data/replays/browser-level1.replay";
  struct Shot {
    int width = 0, height = 0;
    std::vector<stbi_uc> pixels;
  };
  auto shoot = [&](int frames) {
    options.frames = frames;
    options.screenshot = folder.Root() / ("frame" + std::to_string(frames) + ".png");
    EXPECT_EQ(RunDesktop(options, bot::MakeGameReplay), 0);
    Shot shot;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load(options.screenshot->string().c_str(), &shot.width, &shot.height, &channels, 3);
    if (pixels == nullptr) return shot;
    shot.pixels.assign(pixels, pixels + shot.width * shot.height * 3);
    stbi_image_free(pixels);
    return shot;
  };
  const Shot early = shoot(2);
  const Shot later = shoot(60);
  ASSERT_EQ(early.pixels.size(), 390u * 844 * 3) << "the phone's 390 x 844 screen";
  ASSERT_EQ(later.pixels.size(), early.pixels.size());
  // The asphalt left of the machine, low on the screen (rows from the top), as lit and fogged.
  int asphalt = 0;
  for (int y = 700; y < 840; ++y) {
    for (int x = 40; x < 150; ++x) {
      const stbi_uc* pixel = &later.pixels[(y * 390 + x) * 3];
      asphalt += test::Difference(Vec3(pixel[0], pixel[1], pixel[2]) / 255.0f,
                                  Vec3(58, 69, 80) / 255.0f) < 0.1f;
    }
  }
  EXPECT_GT(asphalt, 140 * 110 / 2) << "the road in play";
  int changed = 0;
  for (std::size_t i = 0; i < early.pixels.size(); i += 3) {
    changed += std::abs(early.pixels[i] - later.pixels[i]) > 25 ||
               std::abs(early.pixels[i + 2] - later.pixels[i + 2]) > 25;
  }
  EXPECT_GT(changed, 390 * 844 / 10) << "the menu gave way to the level";
}

TEST_F(Screenshots, WithoutADisplayTheWindowIsRefusedWithAClearMessage) {
  const char* display = std::getenv("DISPLAY");
  // Copied because unsetenv may invalidate the pointer getenv returned.
  const std::string kept = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // With no screenshot asked for, the run has to open a window, which needs a display.
  options.screenshot.reset();
  LogCapture log;
  EXPECT_EQ(RunDesktop(options), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no display")) << "says what is missing";
  if (display != nullptr) setenv("DISPLAY", kept.c_str(), 1);
}

}  // namespace
