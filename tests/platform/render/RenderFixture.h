#pragma once
// Render tests draw real frames offscreen (Mesa's software rasterizer) and read pixels back.
// Where no offscreen GL can be had the tests skip, saying why; under CI (CI=true in the
// environment) they fail instead, so a machine that silently loses GL cannot pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "support/Journal.h"

namespace test {

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

// In a test body or SetUp: skips (fails under CI) when offscreen GL could not be had.
#define REQUIRE_OFFSCREEN_GL(available, why)                                    \
  if (!(available)) {                                                           \
    if (::test::UnderCi()) GTEST_FAIL() << "no offscreen GL under CI: " << why; \
    GTEST_SKIP() << "no offscreen GL on this machine: " << why;                 \
  }

// Looks along +z from the origin. Faces toward the camera get the whole light, so a lit
// colour is its albedo times 0.25 + 0.5; fog runs from 10 to 20 units.
inline constexpr const char* kStage = R"(
  {"name": "Camera", "components": [{"type": "Camera", "_fieldOfView": 60}]},
  {"name": "Settings", "components": [{"type": "RenderSettings", "_lightDirection": [0, 0, 1],
    "_lightColour": "#FFFFFF", "_lightIntensity": 0.5, "_ambientColour": "#FFFFFF",
    "_ambientIntensity": 0.25, "_fogStart": 10, "_fogEnd": 20, "_fogColour": "#FFE3B3",
    "_skyTopColour": "#6EC6FF", "_skyHorizonColour": "#FFE3B3"}]})";

inline engine::Vec3 Hex(unsigned rgb) {
  return engine::Vec3((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) / 255.0f;
}

// The largest difference of one channel.
inline float Difference(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z});
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 96;
  // One unit at five units ahead covers this many pixels (60 degrees over 96 pixels).
  static constexpr float kPixelsPerUnitAt5 = 16.63f;
  static constexpr float kTolerance = 3.0f / 255.0f;
  // The sky is the horizon colour below the horizon, which is the middle row.
  static constexpr int kBelowHorizon = kHeight / 2 - 1;

  void SetUp() override {
    RegisterTestComponents();
    engine::RegisterRenderComponents();
    std::string error;
    context = engine::OffscreenContext::Create(kWidth, kHeight, error);
    REQUIRE_OFFSCREEN_GL(context, error);
    game = std::make_unique<engine::Engine>(engine::EngineSettings{GAME_DATA_DIR, 1});
    auto system = std::make_unique<engine::Renderer>();
    renderer = system.get();
    game->AddSystem(std::move(system));
    game->GetInput().SetScreen(kWidth, kHeight, {0, 0, kWidth, kHeight});
  }

  // A scene of the given objects (JSON, comma separated) after the camera and the settings.
  void Load(const std::string& objects, bool withStage = true) {
    const std::string all =
        withStage ? std::string(kStage) + (objects.empty() ? "" : ",") + objects : objects;
    ASSERT_TRUE(game->LoadSceneFromText(R"({"objects": [)" + all + "]}", "render test"));
  }

  void Render(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      context->BeginFrame();
      game->RunFrame(1.0f / 60.0f);
      context->EndFrame();
    }
    frame = context->ReadPixels();
  }

  // The last frame's colour at a pixel counted from the bottom left, as the screen is.
  engine::Vec3 Pixel(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    return engine::Vec3(frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2]) / 255.0f;
  }
  engine::Vec3 Centre() const { return Pixel(kWidth / 2, kHeight / 2); }

  engine::SceneObject& Find(const std::string& path) { return *game->ActiveScene().Find(path); }

  // Declared first so that it goes last: the renderer frees its GL objects in the context.
  std::unique_ptr<engine::OffscreenContext> context;
  std::unique_ptr<engine::Engine> game;
  engine::Renderer* renderer = nullptr;
  engine::Picture frame;
};

}  // namespace test
