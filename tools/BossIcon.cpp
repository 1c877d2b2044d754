// Draws a boss's picture for the duel's bar, offscreen, from the game's own boss template, and
// writes it as a PNG:
//
//   ./build/release/tools/boss_icon scenes/templates/boss.json assets/pictures/boss_icon.png
//
// The template's BossController names the picture it wants (`_icon`); write it there.
//
// The boss is woken first, so the picture shows it standing with its eyes lit, head and
// shoulders seen from a little to its right against the dark steel of its arena; the camera is
// placed from the head, wherever the boss's proportions put it. The picture is cut to a round
// badge with a rim in the boss's glow colour; outside the rim it is transparent.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "OffscreenGame.h"
#include "platform/anim/AnimationController.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"

using namespace engine;

namespace {

constexpr int kSize = 160;  // the bar shows it 150 units tall: as many pixels on a phone
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWakeFrames = 150;  // the wake animation is over and the idle sway begins
constexpr float kRimWidth = 6;
// From the head's aiming bone.
const Vec3 kCamera{2.0f, 1.25f, 6.2f};
const Vec3 kLookAt{-0.25f, 0.0f, -0.2f};
// The rim shades toward the frame of the bars, #1D1D2C.
const Vec3 kRimShade{29, 29, 44};

// The scene around the boss; the template's path closes it.
constexpr const char* kScene = R"({"objects": [
  {"name": "States", "components": [{"type": "GameStatesManager"}]},
  {"name": "Look", "components": [{"type": "RenderSettings", "_lightDirection": [-0.45, -0.8, -0.55],
    "_lightColour": "#FFE3B3", "_lightIntensity": 1.1, "_ambientColour": "#6EC6FF",
    "_ambientIntensity": 0.5, "_fogStart": 60, "_fogEnd": 120, "_fogColour": "#22223B",
    "_skyTopColour": "#1D1D2C", "_skyHorizonColour": "#4A4E69"}]},
  {"name": "Camera", "components": [{"type": "Camera", "_fieldOfView": 38, "_near": 0.5, "_far": 100}]},
  {"name": "Boss", "template": ")";

// Keeps a disc of the picture, rings it with `rim` shaded toward the bottom, and makes the rest
// transparent, with a soft edge of one pixel.
void CutBadge(Picture& picture, const Vec3& rimColour) {
  const float centre = (kSize - 1) * 0.5f;
  const float radius = kSize * 0.5f - 1;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
      const float distance = std::hypot(x - centre, y - centre);
      if (distance > radius - kRimWidth) {
        const float shade = static_cast<float>(y) / kSize;  // rows run from the top
        const Vec3 rim = rimColour + (kRimShade - rimColour) * (shade * 0.6f);
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(rim[c]);
      }
      pixel[3] = static_cast<std::uint8_t>(255 * std::clamp(radius + 0.5f - distance, 0.0f, 1.0f));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s BOSS_TEMPLATE.json OUTPUT.png\n", argv[0]);
    return 2;
  }
  const std::string bossTemplate = argv[1];
  const std::string output = argv[2];
  std::optional<OffscreenGame> game = StartOffscreenGame(kSize, kSize);
  if (!game) return 1;
  Engine* engine = game->engine.get();
  if (!engine->LoadSceneFromText(std::string(kScene) + bossTemplate + R"("}]})", bossTemplate)) {
    return 1;
  }
  engine->RunFrame(kFrame);

  Scene& scene = engine->ActiveScene();
  SceneObject* rig = scene.Find("Boss/Full/Rig");
  SceneObject* head = scene.Find("Boss/Full/Rig/Torso/Head");
  SceneObject* eye = scene.Find("Boss/Full/Rig/Torso/Head/Eye Left");
  AnimationController* animator = rig ? rig->GetComponent<AnimationController>() : nullptr;
  MeshRenderer* eyeRenderer = eye ? eye->GetComponent<MeshRenderer>() : nullptr;
  if (!animator || !head || !eyeRenderer) {
    Log::Error(bossTemplate + " is not a boss rig (Full/Rig with an animator, its head and eyes)");
    return 1;
  }
  animator->SetTrigger("Enable");
  for (int i = 0; i < kWakeFrames; ++i) engine->RunFrame(kFrame);
  SceneObject& camera = *scene.Find("Camera");
  camera.SetPosition(head->Position() + kCamera);
  camera.LookAt(head->Position() + kLookAt);
  // The rim takes the colour of the boss's eyes.
  const Vec4 glow = eyeRenderer->Colour();
  Picture picture = game->DrawFrame(kFrame);
  CutBadge(picture, Vec3(glow.x, glow.y, glow.z) * 255.0f);
  std::string error;
  if (!WritePng(picture, output, error)) {
    Log::Error(error);
    return 1;
  }
  Log::Info("boss icon written to " + output);
  return 0;
}
