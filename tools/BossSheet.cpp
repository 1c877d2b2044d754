// Draws the bosses of every level side by side, offscreen, from the game's own boss templates,
// and writes the picture as a PNG:
//
//   ./build/release/tools/boss_sheet docs/screenshot-bosses.png
//
// The top row shows each boss awake in the same light, from where the machine meets it; the row
// below shows the same view as a flat silhouette, to judge whether a player tells the bosses
// apart by their outlines alone. The bosses are the ones the levels name, in level order.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "OffscreenGame.h"
#include "platform/anim/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace {

constexpr int kTileWidth = 360;
constexpr int kTileHeight = 420;
constexpr float kSpacing = 100;  // far enough apart that one boss never shows behind another
// Where the camera stands, from the boss's feet: ahead of it and a little to its left, as the
// machine sees it across the arena, looking at its middle.
const Vec3 kCameraOffset{-4.0f, 4.5f, 24.0f};
const Vec3 kLookAt{0.0f, 4.6f, 0.0f};
const Vec4 kSilhouette{0x1D / 255.0f, 0x1D / 255.0f, 0x2C / 255.0f, 1.0f};
const Vec4 kPaper{0xF5 / 255.0f, 0xF5 / 255.0f, 0xF0 / 255.0f, 1.0f};

// The boss template each level names, in level order, read from the level files of the scene
// list (scene 0 boots the stored level).
std::vector<std::string> BossTemplates() {
  std::vector<std::string> templates;
  Engine list(EngineSettings{GAME_DATA_DIR, 1});
  if (!list.LoadSceneList()) return templates;
  for (int level = 1; level < list.SceneCount(); ++level) {
    if (!list.LoadSceneNow(level)) return {};
    std::ifstream file(std::filesystem::path(GAME_DATA_DIR) / list.ActiveScene().Name());
    const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
    const nlohmann::json* children = scene.is_object() ? &scene["objects"] : nullptr;
    const nlohmann::json* boss = nullptr;
    for (const char* name : {"Final Segment", "Arena", "Boss"}) {
      boss = nullptr;
      if (children == nullptr || !children->is_array()) break;
      for (const nlohmann::json& child : *children) {
        if (child.is_object() && child.value("name", "") == name) boss = &child;
      }
      if (boss == nullptr) break;
      children = boss->contains("children") ? &(*boss)["children"] : nullptr;
    }
    if (boss == nullptr || !boss->contains("template")) {
      Log::Error(list.ActiveScene().Name() + " has no boss at Final Segment/Arena/Boss");
      return {};
    }
    templates.push_back(boss->value("template", ""));
  }
  return templates;
}

std::string SceneText(const std::vector<std::string>& bosses) {
  std::string text = R"({"objects": [
    {"name": "States", "components": [{"type": "GameStatesManager"}]},
    {"name": "Look", "components": [{"type": "RenderSettings", "_lightDirection": [0.45, -0.8, -0.55],
      "_lightColour": "#FFE3B3", "_lightIntensity": 1.0, "_ambientColour": "#6EC6FF",
      "_ambientIntensity": 0.55, "_fogStart": 80, "_fogEnd": 160, "_fogColour": "#FFE3B3",
      "_skyTopColour": "#6EC6FF", "_skyHorizonColour": "#FFE3B3"}]},
    {"name": "Camera", "components": [{"type": "Camera", "_fieldOfView": 34, "_near": 0.5, "_far": 200}]})";
  for (std::size_t i = 0; i < bosses.size(); ++i) {
    const std::string x = std::to_string(static_cast<float>(i) * kSpacing);
    text += R"(,
    {"name": "Ground )" +
            std::to_string(i) + R"(", "position": [)" + x +
            R"(, -0.05, 0], "scale": [40, 0.1, 60],
     "components": [{"type": "MeshRenderer", "_mesh": "box", "_colour": "#5C6470"}]},
    {"template": ")" +
            bosses[i] + R"(", "name": "Boss )" + std::to_string(i) + R"(", "position": [)" + x +
            R"(, 0, 0]})";
  }
  return text + "]}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  std::optional<OffscreenGame> game = StartOffscreenGame(kTileWidth, kTileHeight);
  if (!game) return 1;
  Engine& engine = *game->engine;
  const std::vector<std::string> bosses = BossTemplates();
  if (bosses.empty()) {
    Log::Error("the levels name no bosses");
    return 1;
  }
  if (!engine.LoadSceneFromText(SceneText(bosses), "boss sheet")) return 1;
  RunFrames(engine, 1);
  Scene& scene = engine.ActiveScene();
  // Woken as the duel wakes them, without the charge of their guns, and settled into their idle.
  for (std::size_t i = 0; i < bosses.size(); ++i) {
    scene.Find("Boss " + std::to_string(i) + "/Full/Rig")
        ->GetComponent<AnimationController>()
        ->SetTrigger("Enable");
  }
  RunFrames(engine, 150);

  SceneObject& camera = *scene.Find("Camera");
  const int columns = static_cast<int>(bosses.size());
  Picture shaded = EmptySheet(kTileWidth, kTileHeight, columns);
  Picture outlined = EmptySheet(kTileWidth, kTileHeight, columns);
  const auto drawRow = [&](Picture& row) {
    for (int i = 0; i < columns; ++i) {
      const Vec3 boss = scene.Find("Boss " + std::to_string(i))->Position();
      camera.SetPosition(boss + kCameraOffset);
      camera.LookAt(boss + kLookAt);
      PlaceTile(row, game->DrawFrame(0), i);
    }
  };
  drawRow(shaded);

  // Every mesh of the bosses one flat dark colour, without light, on a pale sky.
  for (int i = 0; i < columns; ++i) scene.Find("Ground " + std::to_string(i))->SetActive(false);
  std::vector<MeshRenderer*> meshes;
  engine.FindComponents(meshes);
  for (MeshRenderer* mesh : meshes) mesh->SetColour(kSilhouette);
  SceneLighting& look = scene.Find("Look")->GetComponent<RenderSettings>()->Values();
  look.lightIntensity = 0;
  look.ambientIntensity = 0;
  look.skyTopColour = look.skyHorizonColour = look.fogColour = kPaper;
  drawRow(outlined);

  Picture sheet = shaded;
  sheet.height += outlined.height;
  sheet.rgba.insert(sheet.rgba.end(), outlined.rgba.begin(), outlined.rgba.end());
  std::string error;
  if (!WritePng(sheet, argv[1], error)) {
    Log::Error(error);
    return 1;
  }
  Log::Info(std::string("boss sheet written to ") + argv[1]);
  return 0;
}
