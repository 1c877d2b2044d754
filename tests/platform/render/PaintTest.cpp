// One model in many colours: the template names its painted parts and its own colour; an
// instance that overrides the colour has every painted part in it, the hidden shattered pieces
// as well, and nothing else changes.

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "support/DataFolder.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// Loads small scenes from text and reads the colours that the mesh renderers end up with. The
// first test writes a template to a temporary data folder and places it twice, once as it is and
// once with another paint colour. The second gives a Paint no renderers and expects the load
// itself to fail.
TEST(Paint, AnInstanceRepaintsTheTemplatesPaintedPartsWholeAndInPieces) {
  test::RegisterTestComponents();
  test::DataFolder data;
  // Each "_renderers" entry is an object's path below the one carrying the Paint, a colon and the
  // component's type. Window is left out of the list, so it shows whether the paint spreads too
  // far.
  data.Write("scenes/templates/car.json", R"({"name": "Car", "components": [
      {"type": "Paint", "_colour": "#FF0000",
       "_renderers": ["Full/Shell:MeshRenderer", "Pieces/Shell Half:MeshRenderer"]}],
    "children": [
      {"name": "Full", "children": [
        {"name": "Shell", "components": [{"type": "MeshRenderer", "_colour": "#FF0000"}]},
        {"name": "Window", "components": [{"type": "MeshRenderer", "_colour": "#0000FF"}]}]},
      {"name": "Pieces", "active": false, "children": [
        {"name": "Shell Half", "components": [{"type": "MeshRenderer", "_colour": "#FF0000"}]}]}]})");
  Engine engine{EngineSettings{data.Root(), 1}};
  // The override touches only the Paint's colour. Green's shells still say #FF0000 in their own
  // data, so any green on them has come through the Paint.
  ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
    {"template": "scenes/templates/car.json", "name": "Red"},
    {"template": "scenes/templates/car.json", "name": "Green",
     "overrides": [{"object": "", "component": "Paint", "fields": {"_colour": "#00FF00"}}]}]})",
                                       "test scene"));
  engine.RunFrame(1.0f / 60.0f);
  const auto colour = [&](const std::string& path) {
    // Paths begin with the instance's name, which takes the place of the template's "Car".
    return engine.ActiveScene().Find(path)->GetComponent<MeshRenderer>()->Colour();
  };
  EXPECT_EQ(colour("Red/Full/Shell"), Vec4(1, 0, 0, 1)) << "the template's own colour";
  EXPECT_EQ(colour("Green/Full/Shell"), Vec4(0, 1, 0, 1));
  // "Pieces" is inactive in the template, and its renderer must be painted all the same.
  EXPECT_EQ(colour("Green/Pieces/Shell Half"), Vec4(0, 1, 0, 1)) << "hidden pieces too";
  EXPECT_EQ(colour("Green/Full/Window"), Vec4(0, 0, 1, 1)) << "unpainted parts keep theirs";
}

TEST(Paint, APaintWithNoPartsIsASetUpFaultThatKeepsTheSceneFromLoading) {
  test::RegisterTestComponents();
  LogCapture log;
  Engine engine{EngineSettings{".", 1}};
  EXPECT_FALSE(engine.LoadSceneFromText(
      R"({"objects": [{"name": "Car", "components": [{"type": "Paint", "_colour": "#00FF00"}]}]})",
      "scenes/bad.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "_renderers")) << "the message names the field";
}

}  // namespace
