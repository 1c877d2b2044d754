#include "platform/app/DesktopFrontEnd.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <functional>

#include "platform/log/Log.h"
#include "platform/render/RenderFixture.h"
#include "support/DataFolder.h"

using namespace engine;

namespace {

TEST(DesktopFrontEnd, ParsesOptionsAndRejectsBadOnes) {
  DesktopOptions options;
  std::string error;
  ASSERT_TRUE(
      ParseDesktopOptions({"--seed", "9", "--screenshot", "shot.png", "--frames", "3", "--size",
                           "270x480", "--script", "tap.txt", "--memory-preferences"},
                          options, error))
      << error;
  EXPECT_EQ(options.seed, 9u);
  EXPECT_EQ(options.screenshot, std::filesystem::path("shot.png"));
  EXPECT_EQ(options.frames, 3);
  EXPECT_EQ(options.width, 270);
  EXPECT_EQ(options.height, 480);
  EXPECT_TRUE(options.memoryPreferences);

  const std::vector<std::vector<std::string>> bad = {
      {"--size", "540"},
      {"--size", "0x960"},
      {"--size", "540x-1"},
      {"--frames", "0"},
      {"--seed", "-"},
      {"--screenshot"},
      {"--script", "tap.txt"},  // a script drives
                                // screenshot runs only
      {"--fullscreen"}};
  for (const auto& args : bad) {
    DesktopOptions fresh;
    EXPECT_FALSE(ParseDesktopOptions(args, fresh, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(DesktopFrontEnd, TheMouseIsAFingerInFramebufferPixelsFromTheBottomLeft) {
  MousePointer mouse;
  const Vec2 window(540, 960), framebuffer(1080, 1920);
  PointerState pointer = mouse.NextFrame({100, 60}, window, framebuffer);
  EXPECT_FALSE(pointer.held || pointer.down || pointer.released);
  EXPECT_EQ(pointer.position, Vec2(200, 1800)) << "twice the pixels, y flipped";

  // A click quicker than a frame still shows as a frame down and a frame up.
  mouse.Press();
  mouse.Release();
  pointer = mouse.NextFrame({0, 960}, window, framebuffer);
  EXPECT_TRUE(pointer.down && pointer.held && !pointer.released);
  EXPECT_EQ(pointer.position, Vec2(0, 0));
  pointer = mouse.NextFrame({0, 960}, window, framebuffer);
  EXPECT_TRUE(pointer.released && !pointer.held && !pointer.down);
  pointer = mouse.NextFrame({0, 960}, window, framebuffer);
  EXPECT_FALSE(pointer.held || pointer.down || pointer.released);

  mouse.Press();
  EXPECT_TRUE(mouse.NextFrame({0, 0}, window, framebuffer).down);
  pointer = mouse.NextFrame({0, 0}, window, framebuffer);
  EXPECT_TRUE(pointer.held && !pointer.down) << "held down across frames";
}

class Screenshots : public ::testing::Test {
 protected:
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
    options = {};
    options.dataDir = data.Root();
    options.memoryPreferences = true;
    options.screenshot = data.Root() / "shot.png";
    options.frames = 2;
    options.width = 48;
    options.height = 80;
  }

  test::DataFolder data;
  DesktopOptions options;
};

TEST_F(Screenshots, AScreenshotRunWritesThePictureOfItsLastFrame) {
  std::string error;
  if (!OffscreenContext::Create(1, 1, error)) GTEST_SKIP() << "no offscreen GL: " << error;
  ASSERT_EQ(RunDesktop(options), 0);
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(options.screenshot->string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 48);
  EXPECT_EQ(height, 80);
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
  const Case cases[] = {
      {"no scene list", [&] { std::filesystem::remove(data.Root() / "scenes/scenes.json"); },
       "scenes.json"},
      {"missing script", [&] { options.script = data.Root() / "none.txt"; }, "none.txt"},
      {"unwritable file", [&] { options.screenshot = data.Root() / "no/such/folder/shot.png"; },
       "shot.png"},
  };
  std::string error;
  if (!OffscreenContext::Create(1, 1, error)) GTEST_SKIP() << "no offscreen GL: " << error;
  for (const Case& c : cases) {
    Reset();
    c.spoil();
    LogCapture log;
    EXPECT_NE(RunDesktop(options), 0) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.name;
    EXPECT_FALSE(std::filesystem::exists(data.Root() / "shot.png")) << c.name;
  }
}

TEST_F(Screenshots, WithoutADisplayTheWindowIsRefusedWithAClearMessage) {
  const char* display = std::getenv("DISPLAY");
  const std::string kept = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  options.screenshot.reset();
  LogCapture log;
  EXPECT_EQ(RunDesktop(options), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no display")) << "says what is missing";
  if (display != nullptr) setenv("DISPLAY", kept.c_str(), 1);
}

}  // namespace
