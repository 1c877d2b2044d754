// Draws the player's machine at every upgrade level side by side, offscreen, from the game's own
// machine template, and writes the picture as a PNG:
//
//   ./build/release/tools/upgrade_sheet docs/screenshot-upgrades.png
//
// Every machine stands in the same light and is seen from the same distance, so the picture
// shows how much each level adds. The levels are reached through the upgrade manager, as in
// play, and the parts' pop-in has settled before a picture is taken.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "OffscreenGame.h"
#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "player/UpgradeManager.h"

using namespace engine;

namespace {

constexpr int kTileWidth = 420;
constexpr int kTileHeight = 520;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpacing = 100;  // far enough apart that one machine never shows behind another
// Where the camera stands, from the machine: ahead, to its right and above, looking back at it
// with the light behind it.
const Vec3 kCameraOffset{5.4f, 4.6f, 7.4f};
const Vec3 kLookAt{0.0f, 0.9f, 0.0f};

std::string SceneText(int machines) {
  std::string text = R"({"objects": [
    {"name": "States", "components": [{"type": "GameStatesManager"}]},
    {"name": "Look", "components": [{"type": "RenderSettings", "_lightDirection": [-0.45, -0.8, -0.55],
      "_lightColour": "#FFE3B3", "_lightIntensity": 1.0, "_ambientColour": "#6EC6FF",
      "_ambientIntensity": 0.55, "_fogStart": 60, "_fogEnd": 120, "_fogColour": "#FFE3B3",
      "_skyTopColour": "#6EC6FF", "_skyHorizonColour": "#FFE3B3"}]},
    {"name": "Camera", "components": [{"type": "Camera", "_fieldOfView": 40, "_near": 0.5, "_far": 200}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "_referenceSize": [420, 520]}], "children": [
      {"name": "Label", "components": [
        {"type": "UiRect", "_anchorMin": [0.5, 1], "_anchorMax": [0.5, 1], "_pivot": [0.5, 1],
         "_anchoredPosition": [0, -18], "_size": [400, 60]},
        {"type": "Text", "_text": "LEVEL 0", "_fontSize": 44, "_colour": "#FFFFFF",
         "_alignment": "centre", "_outlineWidth": 3, "_outlineColour": "#1D1D2C"}]}]})";
  for (int i = 0; i < machines; ++i) {
    const std::string x = std::to_string(static_cast<float>(i) * kSpacing);
    text += R"(,
    {"name": "Road )" +
            std::to_string(i) + R"(", "position": [)" + x +
            R"(, -0.05, 0], "scale": [9, 0.1, 30],
     "components": [{"type": "MeshRenderer", "_mesh": "box", "_colour": "#3B3F4A"}]},
    {"name": "Verge )" +
            std::to_string(i) + R"(", "position": [)" + x +
            R"(, -0.1, 0], "scale": [60, 0.1, 60],
     "components": [{"type": "MeshRenderer", "_mesh": "box", "_colour": "#7BC95A"}]},
    {"template": "scenes/templates/machine.json", "name": "Machine )" +
            std::to_string(i) + R"(", "position": [)" + x + R"(, 0, 0]})";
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
  Engine* engine = game->engine.get();

  // One manager tells how many levels there are; the scene then holds one machine per level.
  if (!engine->LoadSceneFromText(SceneText(1), "upgrade sheet")) return 1;
  RunFrames(*engine, 1);
  const int levels = engine->FindComponent<UpgradeManager>()->UpgradesCount() + 1;
  if (!engine->LoadSceneFromText(SceneText(levels), "upgrade sheet")) return 1;
  RunFrames(*engine, 1);
  GameStatesManager::Instance->CallLevelStart();

  std::vector<UpgradeManager*> managers;
  engine->FindComponents(managers);
  for (int i = 0; i < levels; ++i) {
    engine->ActiveScene()
        .Find("Machine " + std::to_string(i) + "/Machine/Bar Holder")
        ->SetActive(false);
  }
  for (int level = 1; level < levels; ++level) {
    for (std::size_t i = static_cast<std::size_t>(level); i < managers.size(); ++i) {
      managers[i]->IncreaseUpgradeProgress(managers[i]->CurrentRequiredPoints());
    }
    RunFrames(*engine, 1);
  }
  RunFrames(*engine, 90);  // the growth and the pop-ins settle

  SceneObject& camera = *engine->ActiveScene().Find("Camera");
  Text& label = *engine->ActiveScene().Find("Canvas/Label")->GetComponent<Text>();
  Picture sheet = EmptySheet(kTileWidth, kTileHeight, levels);
  for (int level = 0; level < levels; ++level) {
    const Vec3 machine = managers[static_cast<std::size_t>(level)]->Object().Position();
    camera.SetPosition(machine + kCameraOffset);
    camera.LookAt(machine + kLookAt);
    label.SetText("LEVEL " + std::to_string(level));
    PlaceTile(sheet, game->DrawFrame(kFrame), level);
  }
  std::string error;
  if (!WritePng(sheet, argv[1], error)) {
    Log::Error(error);
    return 1;
  }
  Log::Info(std::string("upgrade sheet written to ") + argv[1]);
  return 0;
}
