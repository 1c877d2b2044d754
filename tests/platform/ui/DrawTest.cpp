#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/Image.h"
#include "platform/ui/PicturePainter.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace engine;

namespace {

class Draw : public test::UiTest {
 protected:
  // A 3 x 2 PNG in the data folder's pictures.
  void WritePicture(const std::string& name) {
    // Only the first pixel is given, opaque red; the other bytes are zero. The tests look at the
    // picture's size and identity, not at its colours.
    const std::uint8_t pixels[3 * 2 * 4] = {255, 0, 0, 255};
    const std::string path = (data.Root() / "assets/pictures").string();
    std::filesystem::create_directories(path);
    // The last argument is the length of a row in bytes: 3 pixels of 4 bytes.
    ASSERT_TRUE(stbi_write_png((path + "/" + name + ".png").c_str(), 3, 2, 4, pixels, 3 * 4));
  }
};

// Parents draw before their children, earlier siblings before later ones; a group's alpha
// multiplies down through nested groups into each image's own alpha; inactive objects and
// disabled images are left out.
TEST_F(Draw, ElementsDrawInHierarchyOrderWithTheirGroupsAlpha) {
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "UiGroup", "_alpha": 0.5},
                                       {"type": "Image", "_colour": [1, 0, 0, 1]}],
       "children": [
         {"name": "Inner", "components": [{"type": "UiGroup", "_alpha": 0.5},
                                          {"type": "Image", "_colour": [0, 1, 0, 0.8]}]},
         {"name": "Hidden", "active": false, "components": [{"type": "Image"}]},
         {"name": "Off", "components": [{"type": "Image", "enabled": false}]}]},
      {"name": "Last", "components": [{"type": "Image", "_colour": [0, 0, 1, 1]}]}]}]})");
  Frames(1);
  // Panel, Inner and Last, in that order. Panel's group halves its own image too, and Inner ends
  // at 0.5 * 0.5 * 0.8 = 0.2, compared loosely because the product is rounded.
  ASSERT_EQ(ScreenQuads().size(), 3u);
  EXPECT_EQ(ScreenQuads()[0].colour, Vec4(1, 0, 0, 0.5f));
  EXPECT_NEAR(ScreenQuads()[1].colour.w, 0.2f, 1e-6f);
  EXPECT_EQ(ScreenQuads()[2].colour, Vec4(0, 0, 1, 1));

  // Alpha 0 on the outer group takes Inner away with it, so only Last remains.
  Get<UiGroup>("Canvas/Panel").SetAlpha(0);
  Frames(1);
  ASSERT_EQ(ScreenQuads().size(), 1u) << "a faded-out panel draws nothing, each frame anew";
}

// The interface keeps each element's parts: what is added during play shows in the next frame,
// what is destroyed (at the end of a frame) is gone from the one after, also when a new element
// takes a destroyed one's place.
TEST_F(Draw, PartsAddedAndDestroyedDuringPlayShowFromTheNextFrame) {
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "Image", "_colour": [1, 0, 0, 1]}]}]}]})");
  SceneObject& panel = Object("Canvas/Panel");
  Image& added = panel.AddComponent<Image>();
  added.SetColour(Vec4(0, 1, 0, 1));
  Frames(1);
  ASSERT_EQ(ScreenQuads().size(), 2u);
  EXPECT_EQ(ScreenQuads()[1].colour, Vec4(0, 1, 0, 1));

  engine.Destroy(*panel.GetComponent<Image>());
  panel.AddComponent<UiRect>().SetSize({100, 50});
  Frames(2);
  ASSERT_EQ(ScreenQuads().size(), 1u);
  EXPECT_EQ(ScreenQuads()[0].colour, Vec4(0, 1, 0, 1));
  EXPECT_EQ(ScreenQuads()[0].max - ScreenQuads()[0].min, Vec2(100, 50));

  engine.Destroy(panel);
  Frames(2);
  EXPECT_TRUE(ScreenQuads().empty());
  engine.CreateObject("Next", &Object("Canvas")).AddComponent<Image>();
  Frames(1);
  ASSERT_EQ(ScreenQuads().size(), 1u);
  EXPECT_EQ(ScreenQuads()[0].colour, Vec4(1.0f));
}

// Headless, nothing shows the overlay: the interface lays out nothing for it, yet the pointer
// still finds its elements.
TEST_F(Draw, AnOverlayThatNothingShowsGetsNoQuads) {
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Button", "components": [{"type": "Image"}]}]}]})");
  Overlay::Of(engine).SetShown(false);
  Frames(1);
  EXPECT_TRUE(ScreenQuads().empty());
  EXPECT_EQ(UiSystem::Of(engine).ElementAt({540, 960}), &Object("Canvas/Button"));
}

TEST_F(Draw, TheFillAmountShowsTheLeftShareOfTheImage) {
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [{"type": "UiRect", "_size": [400, 40]},
                                     {"type": "Image", "_fillAmount": 0.25}]}]}]})");
  Frames(1);
  ASSERT_EQ(ScreenQuads().size(), 1u);
  // The whole bar is 400 x 40 about (540, 960), so it runs from 340 to 740. A quarter of 400 is
  // 100, which puts the right edge at 440. The picture's range is cut to the same 0.25, so it is
  // cropped and not squeezed.
  EXPECT_EQ(ScreenQuads()[0].min, Vec2(340, 940));
  EXPECT_EQ(ScreenQuads()[0].max, Vec2(440, 980));
  EXPECT_EQ(ScreenQuads()[0].uvMax, Vec2(0.25f, 1.0f));

  Image& bar = Get<Image>("Canvas/Bar");
  // Amounts above 1 are clamped, and at 0 the image gives no quad at all instead of one without
  // width.
  bar.SetFillAmount(1.3f);
  EXPECT_EQ(bar.FillAmount(), 1.0f);
  bar.SetFillAmount(0);
  Frames(1);
  EXPECT_TRUE(ScreenQuads().empty());
}

TEST_F(Draw, PicturesComeFromPngFilesByNameAndAMissingOneIsReported) {
  // The file has to exist before Load, which is when pictures are read and a missing one is
  // logged.
  WritePicture("icon");
  LogCapture log;
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Icon", "components": [{"type": "Image", "_picture": "icon"}]},
      {"name": "Again", "components": [{"type": "Image", "_picture": "icon"}]},
      {"name": "Lost", "components": [{"type": "Image", "_picture": "nowhere"}]}]}]})");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Image on \"Canvas/Lost\": picture \"nowhere\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "assets/pictures/nowhere.png"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);

  Frames(1);
  ASSERT_EQ(ScreenQuads().size(), 3u);
  EXPECT_NE(ScreenQuads()[0].picture, 0u);
  EXPECT_EQ(ScreenQuads()[1].picture, ScreenQuads()[0].picture) << "read once, shared";
  EXPECT_EQ(ScreenQuads()[2].picture, 0u) << "the missing picture shows the plain colour";
  EXPECT_EQ(Get<Image>("Canvas/Icon").PictureSize(), Vec2(3, 2));

  Image& lost = Get<Image>("Canvas/Lost");
  // Changing the picture takes effect on the size at once, without a frame in between.
  lost.SetPicture("icon");
  EXPECT_EQ(lost.PictureSize(), Vec2(3, 2));
  lost.SetPicture("");
  EXPECT_EQ(lost.PictureSize(), Vec2(0, 0));
}

// A painted picture is painted as the image is created where the overlay is shown, so that play
// never waits for it; where nothing shows the overlay, only once its pixels are asked for.
TEST_F(Draw, PaintedPicturesArePaintedWithTheLoadOnlyWhereTheyAreShown) {
  static int paintings = 0;
  RegisterPicturePainter("test_counted", [] {
    ++paintings;
    return Picture{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255)};
  });
  const std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Icon", "components": [{"type": "Image", "_picture": "test_counted"}]},
                   {"name": "Again", "components": [{"type": "Image", "_picture": "test_counted"}]}]}]})";
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "headless");
    Engine game;
    Overlay::Of(game).SetShown(shown);
    paintings = 0;
    ASSERT_TRUE(game.LoadSceneFromText(scene, "painted"));
    game.RunFrame(kFrame);
    EXPECT_EQ(paintings, shown ? 1 : 0);
    const Image& icon = *game.ActiveScene().Find("Canvas/Icon")->GetComponent<Image>();
    EXPECT_EQ(icon.PictureSize(), Vec2(4, 2));
    EXPECT_EQ(paintings, 1) << "painted once, shared";
  }
}

// Painted ahead (a front end's step of its own), a picture is not painted again by the images
// that show it.
TEST_F(Draw, PicturesPaintedAheadAreTheOnesImagesShow) {
  static int paintings = 0;
  RegisterPicturePainter("test_dot", [] {
    ++paintings;
    return PaintPicture(4, 4, [](Vec2 p) { return shapes::Circle(p, {0.5f, 0.5f}, 0.5f); });
  });
  PaintRegisteredPictures(engine);
  EXPECT_EQ(paintings, 1);
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Dot", "components": [{"type": "Image", "_picture": "test_dot"}]}]}]})");
  EXPECT_EQ(Get<Image>("Canvas/Dot").PictureSize(), Vec2(4, 4));
  EXPECT_EQ(paintings, 1);
}

// A world canvas's panel stands at its object, turned by FaceCamera to look along the camera's
// forward, so its quads face the camera squarely. Without an object named, FaceCamera follows
// the camera that the scene is drawn from.
TEST_F(Draw, AWorldCanvasTurnsToTheCameraAndDrawsWorldQuads) {
  // The two cameras are turned differently, so following the wrong one would show. Bar names a
  // camera that is disabled and must follow it all the same; Sign names none and must follow the
  // enabled one.
  Load(R"({"objects": [
      {"name": "Camera", "position": [0, 5, -10], "rotation": [20, 30, 0],
       "components": [{"type": "Camera", "enabled": false}]},
      {"name": "Main Camera", "rotation": [10, -15, 0], "components": [{"type": "Camera"}]},
      {"name": "Bar", "position": [1, 2, 3], "components": [
         {"type": "WorldCanvas", "_size": [400, 60], "_unitSize": 0.01},
         {"type": "FaceCamera", "_camera": "Camera"}],
       "children": [{"name": "Fill", "components": [
         {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [0, 1], "_pivot": [0, 0.5],
          "_size": [100, 0]},
         {"type": "Image"}]}]},
      {"name": "Sign", "components": [{"type": "FaceCamera"}]}]})");
  Frames(1);
  EXPECT_LT(Angle(Object("Bar").Rotation(), LookRotation(Object("Camera").Forward())), 0.01f);
  EXPECT_LT(Angle(Object("Sign").Rotation(), LookRotation(Object("Main Camera").Forward())), 0.01f);

  Overlay& overlay = Overlay::Of(engine);
  // A world canvas must not leave anything on the screen's list as well.
  EXPECT_TRUE(overlay.ScreenQuads().empty());
  ASSERT_EQ(overlay.WorldQuads().size(), 1u);
  const Mat4& quad = overlay.WorldQuads()[0].transform;
  // The fill covers the left quarter of the 4 x 0.6 panel: 1 wide, centred 1.5 left of the middle.
  const Vec3 centre = Object("Bar").TransformPoint({-1.5f, 0, 0});
  EXPECT_LT(glm::length(Vec3(quad[3]) - centre), 1e-4f);
  EXPECT_NEAR(glm::length(Vec3(quad[0])), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::length(Vec3(quad[1])), 0.6f, 1e-4f);
}

TEST_F(Draw, FaceCameraWithoutAnyCameraReportsItOnce) {
  LogCapture log;
  Load(R"({"objects": [{"name": "Sign", "components": [{"type": "FaceCamera"}]}]})");
  // Three frames without a camera, yet one error: the report must not be repeated each frame.
  Frames(3);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "FaceCamera on \"Sign\": the scene has no enabled"));
}

}  // namespace
