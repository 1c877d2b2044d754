/*
 * Draws small scenes and checks what comes out: the colours of chosen pixels, the renderer's
 * figures and the log. A typical test passes JSON objects to Load, calls Render for a frame and
 * samples it with Pixel or Centre, whose rows count from the bottom, whereas a Picture's rows run
 * from the top. Quads are added by small engine systems in the late phase, before the frame is
 * drawn. Pictures of the scene are asked for in one frame and arrive in a later one, so those
 * tests go on rendering until the callback has run.
 */
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/render/GlProgram.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/ScenePicture.h"
#include "platform/render/Shaders.h"

using namespace engine;
using test::Difference;
using test::Hex;

namespace {

using Renderer3D = test::RenderTest;

// Builds the JSON of one object without a trailing comma, so callers join several with "," before
// passing them to Load. The strings go in unescaped, so a name, colour or material must not hold
// quotes or backslashes. The one scale is used for all three axes.
std::string Box(const std::string& name, Vec3 at, const std::string& colour,
                const std::string& material = "lit", float scale = 1.0f) {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + "," +
         std::to_string(at.y) + "," + std::to_string(at.z) + R"(], "scale": [)" +
         std::to_string(scale) + "," + std::to_string(scale) + "," + std::to_string(scale) +
         R"(], "components": [{"type": "MeshRenderer", "_colour": ")" + colour +
         R"(", "_material": ")" + material + R"("}]})";
}

TEST_F(Renderer3D, MeshesShowTheirLitOrPlainColourWhereTheCameraSeesThem) {
  // The two unlit boxes are expected in their exact colour, so they test position alone; only the
  // lit box in the middle brings in the light, 0.25 + 0.5 = 0.75 of its colour.
  Load(Box("Lit", {0, 0, 5}, "#FF6B6B") + "," + Box("Right", {1.2f, 0, 5}, "#4D96FF", "unlit") +
       "," + Box("Up", {0, 1.8f, 5}, "#FFD93D", "unlit"));
  Render();
  EXPECT_LT(Difference(Centre(), Hex(0xFF6B6B) * 0.75f), kTolerance)
      << "the face toward the light gets ambient 0.25 and light 0.5";
  // World units become pixels by the scale that holds at distance 5, where the boxes stand; the
  // cast drops the fraction of a pixel.
  const int right = kWidth / 2 + static_cast<int>(1.2f * kPixelsPerUnitAt5);
  const int up = kHeight / 2 + static_cast<int>(1.8f * kPixelsPerUnitAt5);
  EXPECT_LT(Difference(Pixel(right, kHeight / 2), Hex(0x4D96FF)), kTolerance)
      << "+x of the world is drawn on the right";
  EXPECT_LT(Difference(Pixel(kWidth / 2, up), Hex(0xFFD93D)), kTolerance)
      << "+y of the world is drawn at the top";
  // This column mirrors the right-hand box about the middle, so a flipped x axis would show blue
  // here instead of the horizon.
  EXPECT_LT(Difference(Pixel(kWidth - right, kBelowHorizon), Hex(0xFFE3B3)), kTolerance)
      << "nothing on the left but the horizon";
}

TEST_F(Renderer3D, FogFadesFarMeshesIntoTheHorizonColour) {
  Load(Box("Box", {0, 0, 5}, "#4D96FF", "unlit"));
  SceneObject& box = Find("Box");
  // Boxes grow with distance to cover the centre; the centre pixel sees the near face.
  struct Case {
    float z;
    float fog;
  };
  // The scale follows the distance, 3 at z 15 and 8 at z 40, so the box keeps its apparent size
  // and only the fog changes the centre pixel. The expected share of horizon colour goes from none
  // through 0.35 to all of it.
  for (const Case& c : {Case{5, 0.0f}, Case{15, 0.35f}, Case{40, 1.0f}}) {
    const float scale = c.z / 5;
    box.SetLocalPosition({0, 0, c.z});
    box.SetLocalScale(Vec3(scale));
    Render();
    EXPECT_LT(Difference(Centre(), glm::mix(Hex(0x4D96FF), Hex(0xFFE3B3), c.fog)), kTolerance)
        << "box at " << c.z;
  }
}

TEST_F(Renderer3D, TheSkyRunsFromTheHorizonColourUpToTheTopColour) {
  Load("");
  Render();
  EXPECT_LT(Difference(Pixel(kWidth / 2, kBelowHorizon), Hex(0xFFE3B3)), kTolerance);
  EXPECT_LT(Difference(Pixel(kWidth / 2, kHeight - 1), Hex(0x6EC6FF)), 4 * kTolerance)
      << "full blue at the top of the screen";
  // Three quarters of the way up, the colour must differ from both ends, which a sky that jumps
  // from one colour to the other would fail.
  const Vec3 between = Pixel(kWidth / 2, kHeight * 3 / 4);
  EXPECT_GT(Difference(between, Hex(0xFFE3B3)), 0.1f);
  EXPECT_GT(Difference(between, Hex(0x6EC6FF)), 0.1f);
  EXPECT_LT(Difference(Pixel(kWidth / 2, 0), Hex(0xFFE3B3)), kTolerance)
      << "below the horizon the sky stays at the horizon colour";
}

// Each case must leave the horizon colour at a pixel that the box would otherwise cover. The first
// three are ordinary states and must log nothing; the unknown mesh is a mistake in the scene and
// must log one error.
TEST_F(Renderer3D, SwitchedOffOrBrokenRenderersDrawNothing) {
  struct Case {
    const char* name;
    std::string objects;
  };
  const Case cases[] = {
      {"renderer disabled",
       R"({"name": "Box", "position": [0, 0, 5], "components": [
           {"type": "MeshRenderer", "enabled": false, "_colour": "#E63946"}]})"},
      {"object inactive", R"({"name": "Box", "active": false, "position": [0, 0, 5],
           "components": [{"type": "MeshRenderer", "_colour": "#E63946"}]})"},
      {"parent inactive", R"({"name": "Parent", "active": false, "children": [
           {"name": "Box", "position": [0, 0, 5],
            "components": [{"type": "MeshRenderer", "_colour": "#E63946"}]}]})"},
      {"unknown mesh", R"({"name": "Box", "position": [0, 0, 5],
           "components": [{"type": "MeshRenderer", "_mesh": "torus", "_colour": "#E63946"}]})"},
  };
  for (const Case& c : cases) {
    // The capture is made anew for each case and before Load, because an unknown mesh is reported
    // while the scene loads and the count must belong to this case alone.
    LogCapture log;
    Load(c.objects);
    Render();
    EXPECT_LT(Difference(Pixel(kWidth / 2, kBelowHorizon), Hex(0xFFE3B3)), kTolerance) << c.name;
    // The name is turned into a std::string because comparing two char pointers would compare
    // addresses, not text.
    EXPECT_EQ(log.Count(LogLevel::Error), c.name == std::string("unknown mesh") ? 1 : 0) << c.name;
  }

  // The counterpart of the checks above: the same box, once enabled, does change the sampled
  // pixel, so the horizon colour seen there before came from its being switched off.
  Load(cases[0].objects);
  Find("Box").GetComponent<MeshRenderer>()->SetEnabled(true);
  Render();
  EXPECT_GT(Difference(Pixel(kWidth / 2, kBelowHorizon), Hex(0xFFE3B3)), 0.2f)
      << "switched on again, it shows";
}

// No frame is rendered here: loading alone must report both the mesh and the material. The object
// is named by its path from the root, parent first, so that one wheel can be told from another.
TEST_F(Renderer3D, UnknownMeshesAreReportedWithTheObjectAndTheName) {
  LogCapture log;
  Load(R"({"name": "Car", "children": [{"name": "Wheel",
      "components": [{"type": "MeshRenderer", "_mesh": "torus", "_material": "shiny"}]}]})");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Car/Wheel")) << "the object's path";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"torus\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"shiny\""));
}

TEST_F(Renderer3D, ScreenQuadsLieOverTheSceneInPixelsFromTheBottomLeftInListOrder) {
  // At scale 3 the box gives a plain blue ground behind the upper quads, against which both
  // covering and blending can be measured.
  Load(Box("Box", {0, 0, 5}, "#4D96FF", "unlit", 3.0f));
  Overlay& overlay = Overlay::Of(*game);
  // A picture of four colours, rows from the top: red, green / blue, white.
  Picture picture{2,
                  2,
                  {0xE6, 0x39, 0x46, 0xFF, 0x6B, 0xCB, 0x77, 0xFF,  //
                   0x4D, 0x96, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  const std::uint32_t id = overlay.Pictures().Add("quarters", std::move(picture));
  // The interface fills the overlay in the late phase; a test system does it here.
  struct Fill final : EngineSystem {
    explicit Fill(std::uint32_t picture) : picture(picture) {}
    void OnLateFrame(Engine& engine) override {
      auto& quads = Overlay::Of(engine).ScreenQuads();
      // The fields are the lower left and upper right corners in pixels, the two texture corners,
      // the colour and the picture, where 0 means plain colour. This quad and the next share x 32
      // to 42, so pixel 26 sees the first alone, 38 both and 48 the second alone.
      quads.push_back({{22, 50}, {42, 70}, {0, 0}, {1, 1}, Vec4(Hex(0xFFB703), 1), 0});
      quads.push_back({{32, 50}, {52, 70}, {0, 0}, {1, 1}, Vec4(Hex(0xFB8500), 0.5f), 0});
      quads.push_back({{4, 4}, {24, 24}, {0, 0}, {1, 1}, Vec4(1), picture});
    }
    std::uint32_t picture;
  };
  // The engine takes ownership of the system, which is why it carries the picture's id as a member
  // of its own.
  game->AddSystem(std::make_unique<Fill>(id));
  Render();

  EXPECT_LT(Difference(Pixel(26, 60), Hex(0xFFB703)), kTolerance) << "over the 3D box";
  EXPECT_LT(Difference(Pixel(38, 60), glm::mix(Hex(0xFFB703), Hex(0xFB8500), 0.5f)), kTolerance)
      << "a later quad blends over an earlier one";
  // Outside the first quad the half-transparent one blends with the 3D box, so the interface must
  // be drawn after the scene.
  EXPECT_LT(Difference(Pixel(48, 60), glm::mix(Hex(0x4D96FF), Hex(0xFB8500), 0.5f)), kTolerance);
  EXPECT_LT(Difference(Pixel(26, 36), Hex(0x4D96FF)), kTolerance)
      << "y counts from the bottom: the quads start at 50";
  // The picture's top left is at the quad's top left.
  EXPECT_LT(Difference(Pixel(6, 21), Hex(0xE63946)), kTolerance);
  // Two texels over 20 pixels put the texel centres at 9 and 19. Samples at 6 and 21 lie between a
  // centre and the quad's border, where smooth sampling has no neighbour to mix in.
  EXPECT_LT(Difference(Pixel(21, 21), Hex(0x6BCB77)), kTolerance);
  EXPECT_LT(Difference(Pixel(6, 6), Hex(0x4D96FF)), kTolerance);
  EXPECT_LT(Difference(Pixel(21, 6), Hex(0xFFFFFF)), kTolerance);
}

TEST_F(Renderer3D, GlyphsAndPlainQuadsBetweenQuadsOfOnePictureShareItsDraw) {
  Load(Box("Box", {0, 0, 5}, "#4D96FF", "unlit", 3.0f));
  Overlay& overlay = Overlay::Of(*game);
  // The picture's alpha, 0.75, is below the glyphs' edge: glyphs read from it would not show.
  const std::uint32_t red = overlay.Pictures().Add("red", {1, 1, {0xE6, 0x39, 0x46, 0xC0}});
  // Green is a second ordinary picture and the one expected to force a new draw; the glyph picture
  // has full alpha, so its quads pass their edge of 0.9 everywhere.
  const std::uint32_t green = overlay.Pictures().Add("green", {1, 1, {0x6B, 0xCB, 0x77, 0xFF}});
  const std::uint32_t glyphs = overlay.Pictures().Add("glyphs", {1, 1, {0, 0, 0, 0xFF}});
  struct Fill final : EngineSystem {
    std::uint32_t red, green, glyphs;
    Fill(std::uint32_t red, std::uint32_t green, std::uint32_t glyphs)
        : red(red), green(green), glyphs(glyphs) {}
    void OnLateFrame(Engine& engine) override {
      auto& quads = Overlay::Of(engine).ScreenQuads();
      const Vec4 white(1);
      // A black ground makes the blending easy to work out: the red picture's alpha, 0xC0 / 255 or
      // about 0.75, leaves 0.75 of its colour.
      quads.push_back({{0, 0}, {70, 30}, {0, 0}, {1, 1}, Vec4(0, 0, 0, 1), 0});  // under them all
      quads.push_back({{4, 4}, {14, 14}, {0, 0}, {1, 1}, white, red});
      // The last value, 0.9, is the alpha edge that marks a glyph quad. Read from the red picture
      // by mistake, the alpha would be 0.75, below the edge, and the pixel would stay black.
      quads.push_back({{16, 4}, {26, 14}, {0, 0}, {1, 1}, Vec4(Hex(0xFFB703), 1), glyphs, 0.9f});
      quads.push_back({{28, 4}, {38, 14}, {0, 0}, {1, 1}, Vec4(Hex(0xFB8500), 1), 0});
      quads.push_back({{40, 4}, {50, 14}, {0, 0}, {1, 1}, white, red});
      quads.push_back({{52, 4}, {62, 14}, {0, 0}, {1, 1}, white, green});
      quads.push_back({{4, 16}, {14, 26}, {0, 0}, {1, 1}, Vec4(Hex(0xFFB703), 1), glyphs, 0.9f});
    }
  };
  game->AddSystem(std::make_unique<Fill>(red, green, glyphs));
  Render();

  // The black ground, red, glyph, plain and second red quads go in one draw although the picture
  // changes between them. Green needs another picture, so a second draw starts there and takes the
  // last glyph quad with it.
  EXPECT_EQ(renderer->Stats().drawCalls, 1 + 1 + 2)
      << "the sky, the box, the quads up to the green picture and from it on";
  const Vec3 overBlack = Hex(0xE63946) * 0.75f;
  EXPECT_LT(Difference(Pixel(9, 9), overBlack), kTolerance);
  EXPECT_LT(Difference(Pixel(21, 9), Hex(0xFFB703)), kTolerance) << "the glyphs, not the picture";
  EXPECT_LT(Difference(Pixel(33, 9), Hex(0xFB8500)), kTolerance) << "plain, not the picture";
  EXPECT_LT(Difference(Pixel(45, 9), overBlack), kTolerance);
  EXPECT_LT(Difference(Pixel(57, 9), Hex(0x6BCB77)), kTolerance);
  EXPECT_LT(Difference(Pixel(9, 21), Hex(0xFFB703)), kTolerance) << "glyphs beside another picture";
}

TEST_F(Renderer3D, WorldQuadsStandInTheSceneFacingAlongTheirMinusZ) {
  // Farther away and larger than the quad, this box fills the background behind it, so the
  // half-transparent side has a known colour to blend with.
  Load(Box("Behind", {0, 0, 8}, "#4D96FF", "unlit", 4.0f));
  Overlay& overlay = Overlay::Of(*game);
  const std::uint32_t id =
      overlay.Pictures().Add("halves", {2, 1, {0xE6, 0x39, 0x46, 0xFF, 0x6B, 0xCB, 0x77, 0x80}});
  struct Fill final : EngineSystem {
    explicit Fill(std::uint32_t picture) : picture(picture) {}
    void OnLateFrame(Engine& engine) override {
      // The scale applies first and the translation second, so the quad is 2 units wide about (0,
      // 0, 5), from x -1 to 1. With no rotation its minus z points back at the camera.
      const Mat4 transform = glm::scale(glm::translate(Mat4(1.0f), Vec3(0, 0, 5)), Vec3(2.0f));
      Overlay::Of(engine).WorldQuads().push_back({transform, {0, 0}, {1, 1}, Vec4(1), picture});
    }
    std::uint32_t picture;
  };
  game->AddSystem(std::make_unique<Fill>(id));
  Render();
  // Near the sides, where the two-pixel picture is not blended between its halves.
  const int quarter = static_cast<int>(0.7f * kPixelsPerUnitAt5);
  EXPECT_LT(Difference(Pixel(kWidth / 2 - quarter, kHeight / 2), Hex(0xE63946)), kTolerance)
      << "the picture's left on the left";
  EXPECT_LT(Difference(Pixel(kWidth / 2 + quarter, kHeight / 2),
                       glm::mix(Hex(0x4D96FF), Hex(0x6BCB77), 0x80 / 255.0f)),
            kTolerance)
      << "blended over the box behind it";
}

TEST_F(Renderer3D, ALineIsDrawnThickWithAWhiteCoreUntilHidden) {
  Load(R"({"name": "Laser", "components": [{"type": "LineRenderer", "_width": 0.5,
      "_colour": "#FF2E63"}]})");
  LineRenderer& line = *Find("Laser").GetComponent<LineRenderer>();
  // The ends lie opposite each other about (0, 0, 5), so the line passes through the centre pixel,
  // sloping down to the right.
  line.SetPoints({-1, 0.5f, 5}, {1, -0.5f, 5});
  Render();
  EXPECT_LT(Difference(Centre(), Vec3(1.0f)), 4 * kTolerance) << "the core is white";
  // Three pixels above the middle is still on the line but off its core. White has equal red and
  // green, so red clearly above green shows that the line's own colour is seen.
  const Vec3 edge = Pixel(kWidth / 2, kHeight / 2 + 3);
  EXPECT_GT(edge.x, edge.y + 0.1f) << "off the core the line has its colour";
  // At this slope half of the 0.5 width reaches about 0.28 units straight down from the middle,
  // and 12 pixels must be past that.
  EXPECT_LT(Difference(Pixel(kWidth / 2, kHeight / 2 - 12), Hex(0xFFE3B3)), 0.1f)
      << "and a width of half a unit";

  line.SetVisible(false);
  Render();
  EXPECT_LT(Difference(Pixel(kWidth / 2, kBelowHorizon), Hex(0xFFE3B3)), kTolerance);
}

TEST_F(Renderer3D, ParticlesShowAsSoftRoundQuads) {
  // One particle without speed, of constant size and colour, looks the same whenever it is
  // sampled, so the test doesn't depend on how much time a frame takes.
  Load(R"({"name": "Burst", "position": [0, 0, 5], "components": [{"type": "ParticleEffect",
      "_burstCount": 1, "_startSpeed": [0, 0], "_lifetime": 5, "_startSize": 1, "_endSize": 1,
      "_startColour": "#00E5FF", "_endColour": "#00E5FF"}]})");
  Render();
  EXPECT_LT(Difference(Centre(), Hex(0x00E5FF)), kTolerance);
  // Seven pixels along both axes is about 9.9 from the centre, outside the round shape though
  // still within the square quad.
  EXPECT_LT(Difference(Pixel(kWidth / 2 + 7, kHeight / 2 - 7), Hex(0xFFE3B3)), 0.1f)
      << "the corners of its quad are clear";
}

TEST_F(Renderer3D, SameMeshAndMaterialDrawsAreInstanced) {
  // Five hundred renderers: four opaque mesh and material pairs and one transparent.
  const char* kinds[][2] = {{"box", "lit"},
                            {"cylinder", "lit"},
                            {"sphere", "unlit"},
                            {"cone", "lit"},
                            {"box", "transparent"}};
  std::string objects;
  // The kinds alternate, so equal ones are never neighbours in the scene and must be gathered by
  // the renderer. For i = 137: 137 % 5 = 2 gives an unlit sphere, at x 17 - 10 = 7, y 6 % 5 - 2 =
  // -1 and z 10 + 1 = 11.
  for (int i = 0; i < 500; ++i) {
    const auto& kind = kinds[i % 5];
    objects += (i ? "," : "") + std::string(R"({"name": "R)") + std::to_string(i) +
               R"(", "position": [)" + std::to_string(i % 20 - 10) + ", " +
               std::to_string(i / 20 % 5 - 2) + ", " + std::to_string(10 + i / 100) +
               R"(], "components": [{"type": "MeshRenderer", "_mesh": ")" + kind[0] +
               R"(", "_material": ")" + kind[1] + R"(", "_colour": "#4D96FF80"}]})";
  }
  Load(objects);
  Render();
  EXPECT_EQ(renderer->Stats().meshInstances, 500);
  EXPECT_EQ(renderer->Stats().drawCalls, 1 + 5) << "the sky, then one draw a batch";

  Find("R0").SetActive(false);
  // R4 was one of 100 transparent boxes. The other 99 keep their batch and R4 joins the lit boxes,
  // so the number of draws stays the same; the instance count falls by one for the inactive R0.
  Find("R4").GetComponent<MeshRenderer>()->SetMaterial("lit");
  Render();
  EXPECT_EQ(renderer->Stats().meshInstances, 499);
  EXPECT_EQ(renderer->Stats().drawCalls, 1 + 5) << "a lit box joins the lit boxes' batch";

  // R1 was a lit cylinder. If lit and unlit had batches of their own this would make a sixth, so
  // the unchanged count shows that they share one for the same mesh.
  Find("R1").GetComponent<MeshRenderer>()->SetMaterial("unlit");
  Render();
  EXPECT_EQ(renderer->Stats().drawCalls, 1 + 5) << "an unlit cylinder is drawn with the lit ones";
}

TEST_F(Renderer3D, WithoutACameraTheSkyAndTheInterfaceAreStillDrawn) {
  // The false leaves the camera out of the scene; the box is still loaded, so its absence from the
  // centre pixel means something.
  Load(Box("Box", {0, 0, 5}, "#E63946"), false);
  struct Fill final : EngineSystem {
    void OnLateFrame(Engine& engine) override {
      Overlay::Of(engine).ScreenQuads().push_back({{0, 0}, {8, 8}, {0, 0}, {1, 1}, Vec4(1), 0});
    }
  };
  game->AddSystem(std::make_unique<Fill>());
  Render();
  EXPECT_LT(Difference(Pixel(4, 4), Vec3(1.0f)), kTolerance);
  EXPECT_LT(Difference(Pixel(kWidth / 2, kHeight - 1), Hex(0x6EC6FF)), 4 * kTolerance);
  EXPECT_LT(Difference(Pixel(kWidth / 2, 0), Hex(0xFFE3B3)), 0.05f);
  EXPECT_GT(Difference(Centre(), Hex(0xE63946) * 0.75f), 0.2f) << "no camera, no meshes";
}

TEST_F(Renderer3D, APictureFromAPoseOfItsOwnShowsTheSceneAndLeavesTheFrameAsItWas) {
  // Out of the camera's sight: a red box under a yellow one, seen from their front.
  Load(Box("Red", {10, 0, 5}, "#E63946", "unlit") + "," +
       Box("Yellow", {10, 1.2f, 5}, "#FFD93D", "unlit") + "," + Box("Seen", {0, 0, 5}, "#4D96FF"));
  // Takes the picture in the middle of a frame, as a component would, with the interface out.
  struct Snapshot final : EngineSystem {
    void OnLateFrame(Engine& engine) override {
      // The quad goes in before the picture is taken, so the overlay isn't empty at that moment
      // and the check that the picture shows no interface has something to catch.
      Overlay::Of(engine).ScreenQuads().push_back({{0, 0}, {8, 8}, {0, 0}, {1, 1}, Vec4(1), 0});
      if (!take) return;
      // The 60 degrees are the vertical angle: 24 rows / (2 * 5 * tan 30) gives the 4.2 pixels a
      // unit at distance 5.
      PictureView view = PictureView::LookingAt({10, 0, 0}, {10, 0, 5}, 60, 0.3f, 100);
      // Left empty, the lighting is the scene's own; with a value, it holds for this picture
      // alone.
      view.lighting = lighting;
      // 32 x 24 pixels: a unit at the boxes is 4.2 of them.
      drawn = DrawScenePicture(
          engine, view, 32, 24, [this](Picture given) { picture = std::move(given); }, why);
      // One request for each time the test sets the flag, so the frames rendered while waiting
      // don't ask for more pictures.
      take = false;
    }
    bool take = false;
    std::optional<SceneLighting> lighting;
    PictureDrawn drawn = PictureDrawn::Failed;
    Picture picture;
    std::string why;
  };
  auto system = std::make_unique<Snapshot>();
  // The reference is taken before the pointer is moved: ownership passes to the game, but the
  // object stays where it is, so the test can go on setting its fields.
  Snapshot& snapshot = *system;
  game->AddSystem(std::move(system));
  Render();
  // A copy, because the next Render overwrites the frame; the figures are copied for the same
  // reason.
  const Picture alone = frame;
  const RenderStats stats = renderer->Stats();
  // A different frame in between, so that a frame drawn astray leaves the target unlike `alone`.
  Find("Seen").SetActive(false);
  Render();
  // Makes sure that hiding the blue box changes the frame. Without a difference, the later
  // comparison with `alone` couldn't tell a fresh frame from a stale one.
  ASSERT_NE(frame.rgba, alone.rgba);

  Find("Seen").SetActive(true);
  // Clears the old picture first, since a width of 0 is the sign that nothing has arrived yet. The
  // wait stops after 30 frames, so a picture that never comes fails the size checks instead of
  // hanging. A failed ASSERT in here leaves only this lambda, not the test.
  const auto takePicture = [&] {
    snapshot.picture = {};
    snapshot.take = true;
    Render();
    ASSERT_EQ(snapshot.drawn, PictureDrawn::Yes) << snapshot.why;
    EXPECT_EQ(frame.rgba, alone.rgba) << "the frame around the picture is drawn as without it";
    EXPECT_EQ(renderer->Stats().drawCalls, stats.drawCalls) << "and its figures are the frame's";
    // Handed over once the GPU is done, in the render phase of a later frame.
    for (int frames = 0; snapshot.picture.width == 0 && frames < 30; ++frames) Render();
  };
  takePicture();

  // A reference, not a copy, so after the second takePicture it shows the new picture.
  const Picture& picture = snapshot.picture;
  ASSERT_EQ(picture.width, 32);
  ASSERT_EQ(picture.height, 24);
  ASSERT_EQ(picture.rgba.size(), 32u * 24 * 4);
  const auto at = [&](int x, int rowFromTop) {
    // Four bytes a pixel, row after row: at(16, 12) starts at byte (12 * 32 + 16) * 4 = 1600.
    const std::size_t i = (static_cast<std::size_t>(rowFromTop) * picture.width + x) * 4;
    return Vec3(picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]) / 255.0f;
  };
  EXPECT_LT(Difference(at(16, 12), Hex(0xE63946)), kTolerance) << "the box in the middle";
  // The yellow box is 1.2 units above the red one, about 5 pixels, which puts it around row 12 - 5
  // = 7 from the top.
  EXPECT_LT(Difference(at(16, 7), Hex(0xFFD93D)), kTolerance) << "rows run from the top";
  EXPECT_LT(Difference(at(2, 14), Hex(0xFFE3B3)), kTolerance) << "the sky around it";
  // Row 22 from the top is the second from the bottom, where the white 8 x 8 quad would show if
  // the overlay were drawn into the picture.
  EXPECT_LT(Difference(at(1, 22), Hex(0xFFE3B3)), kTolerance) << "no interface on it";

  // In a light and sky of its own, which the frame does not take.
  snapshot.lighting = SceneLighting{};
  snapshot.lighting->skyHorizonColour = Vec4(Hex(0x4A4E69), 1);
  // This also compares the frame with `alone` again, so a horizon colour leaking from the picture
  // into the frame would fail here.
  takePicture();
  ASSERT_EQ(picture.rgba.size(), 32u * 24 * 4);
  EXPECT_LT(Difference(at(2, 14), Hex(0x4A4E69)), kTolerance);
  EXPECT_LT(Difference(at(16, 12), Hex(0xE63946)), kTolerance);
}

TEST_F(Renderer3D, AbsurdPictureSizesAreRefused) {
  Load(Box("Red", {0, 0, 5}, "#E63946"));
  // Known bytes that no callback may replace. They are checked only after more frames, since a
  // picture is handed over late rather than within the call.
  Picture picture{1, 1, {1, 2, 3, 4}};
  // A zero width, a negative height and a width far too large. Only the first pair names its type;
  // the list takes its element type from it.
  for (const auto& [width, height] : {std::pair{0, 16}, {16, -1}, {100000, 16}}) {
    std::string why;
    EXPECT_EQ(
        DrawScenePicture(
            *game, {}, width, height, [&](Picture given) { picture = std::move(given); }, why),
        PictureDrawn::Failed)
        << width << "x" << height;
    EXPECT_NE(why.find("cannot be drawn"), std::string::npos) << why;
  }
  Render(3);
  EXPECT_EQ(picture.rgba, (std::vector<std::uint8_t>{1, 2, 3, 4})) << "nothing is handed over";
}

TEST_F(Renderer3D, APictureStillOnItsWayWhenTheRendererGoesIsNeverHandedOver) {
  Load(Box("Red", {0, 0, 5}, "#E63946"));
  bool handed = false;
  std::string why;
  // The request has to be accepted, or the callback's silence afterwards would prove nothing. No
  // frame runs before the game goes, so the picture is still pending.
  ASSERT_EQ(DrawScenePicture(
                *game, {}, 16, 16, [&](Picture) { handed = true; }, why),
            PictureDrawn::Yes);
  game.reset();  // the renderer frees the pending read back while its context is current
  EXPECT_FALSE(handed);
}

// A browser takes a WebGL context away with everything made in it, and later gives an empty
// one back: here a context goes and a new one takes its place.
TEST_F(Renderer3D, AfterTheContextIsLostTheNextOneShowsTheSameFrameAndThePictureOnItsWay) {
  Load(Box("Lit", {0, 0, 5}, "#4D96FF") + "," + Box("Red", {10, 0, 5}, "#E63946", "unlit"));
  const std::uint32_t id = Overlay::Of(*game).Pictures().Add(
      "halves", {2, 1, {0xE6, 0x39, 0x46, 0xFF, 0x6B, 0xCB, 0x77, 0xFF}});
  struct Fill final : EngineSystem {
    explicit Fill(std::uint32_t picture) : picture(picture) {}
    void OnLateFrame(Engine& engine) override {
      Overlay::Of(engine).ScreenQuads().push_back(
          {{4, 4}, {24, 24}, {0, 0}, {1, 1}, Vec4(1), picture});
    }
    std::uint32_t picture;
  };
  game->AddSystem(std::make_unique<Fill>(id));
  Render();
  const Picture before = frame;
  Picture picture;
  std::string why;
  // Asked for after the last frame and with no Render before the context goes, so its pixels are
  // still on the GPU when they are lost.
  ASSERT_EQ(DrawScenePicture(
                *game, PictureView::LookingAt({10, 0, 0}, {10, 0, 5}, 60, 0.3f, 100), 32, 24,
                [&](Picture given) { picture = std::move(given); }, why),
            PictureDrawn::Yes)
      << why;

  // The renderer must let go first: its GL names belong to the old context, and in the new one the
  // same numbers may stand for other objects or none.
  renderer->ForgetContext();
  context.reset();
  std::string error;
  // The same size as before, so the new frame can be compared with the old one byte for byte.
  context = OffscreenContext::Create(kWidth, kHeight, error);
  ASSERT_TRUE(context) << error;
  Render();
  EXPECT_EQ(frame.rgba, before.rgba) << "programs, meshes and the picture's texture made anew";
  for (int frames = 0; picture.width == 0 && frames < 30; ++frames) Render();
  ASSERT_EQ(picture.width, 32) << "the picture lost on its way is drawn again";
  const std::size_t middle = (12 * 32 + 16) * 4;
  EXPECT_LT(
      Difference(
          Vec3(picture.rgba[middle], picture.rgba[middle + 1], picture.rgba[middle + 2]) / 255.0f,
          Hex(0xE63946)),
      kTolerance);
}

TEST(ScenePicture, WithoutARendererNothingIsDrawnAndTheCallerIsTold) {
  engine::Engine headless(engine::EngineSettings{GAME_DATA_DIR, 1});
  Picture picture{1, 1, {1, 2, 3, 4}};
  std::string why;
  // The answer differs from Failed, so a caller can tell a game that runs without graphics from a
  // picture that went wrong.
  EXPECT_EQ(DrawScenePicture(
                headless, {}, 16, 16, [&](Picture given) { picture = std::move(given); }, why),
            PictureDrawn::NoRenderer);
  // A frame is run so that a late hand-over would show; the width of 1 means that the callback
  // never replaced the picture.
  headless.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(picture.width, 1);
}

TEST_F(Renderer3D, AShaderThatDoesNotCompileIsReportedByProgramAndStage) {
  LogCapture log;
  // The vertex shader is a real one, so only the fragment stage can fail, and the message must
  // name that stage. A result of 0 means no program.
  EXPECT_EQ(BuildProgram("broken", shaders::kSpriteVertex, "#version 300 es\nnot glsl"), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "fragment shader of the broken program"));
  // The counterpart: valid sources give a program other than 0, so the failure above is due to the
  // broken text and not to the context.
  EXPECT_NE(BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment), 0u);
}

}  // namespace
