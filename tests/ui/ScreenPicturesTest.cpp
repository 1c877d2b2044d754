// The pictures the screens draw by code: each one is there under its name, transparent round
// its shape and solid inside, and a held button shows its face lower than a raised one.

#include <gtest/gtest.h>

#include "platform/ui/PicturePainter.h"
#include "ui/ScreenPictures.h"

using namespace engine;

namespace {

struct Pixel {
  int r, g, b, a;
};

Pixel At(const Picture& picture, float x, float y) {
  const int px = static_cast<int>(x * (picture.width - 1));
  const int py = static_cast<int>(y * (picture.height - 1));
  const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(py) * picture.width + px) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Picture Paint(const char* name) {
  const PicturePainter* painter = FindPicturePainter(name);
  EXPECT_NE(painter, nullptr) << name;
  return painter != nullptr ? (*painter)() : Picture{};
}

TEST(ScreenPictures, EveryPictureIsSolidInsideAndClearInItsCorners) {
  RegisterScreenPictures();
  // Where each picture is surely covered (x, y from the top left, in fractions).
  struct Case {
    const char* name;
    float x, y;
  };
  const Case cases[] = {{"button", 0.5f, 0.4f},        {"button_pressed", 0.5f, 0.5f},
                        {"button_round", 0.5f, 0.4f},  {"button_round_pressed", 0.5f, 0.5f},
                        {"icon_restart", 0.2f, 0.54f}, {"icon_next", 0.68f, 0.5f},
                        {"banner", 0.5f, 0.5f}};
  for (const Case& c : cases) {
    const Picture picture = Paint(c.name);
    ASSERT_GT(picture.width, 0) << c.name;
    ASSERT_EQ(picture.rgba.size(), static_cast<std::size_t>(picture.width) * picture.height * 4);
    EXPECT_EQ(At(picture, c.x, c.y).a, 255) << c.name;
    for (const float x : {0.0f, 1.0f}) {
      for (const float y : {0.0f, 1.0f}) EXPECT_EQ(At(picture, x, y).a, 0) << c.name;
    }
  }
}

// Raised, the face (#FFB703) reaches down to 12 % above the bottom, where the #FB8500 lip begins;
// held, the face has sunk onto a thinner lip.
TEST(ScreenPictures, AHeldButtonsFaceSinksOntoItsLip) {
  RegisterScreenPictures();
  const Picture up = Paint("button");
  const Picture held = Paint("button_pressed");
  const Pixel lip = At(up, 0.5f, 0.9f);
  EXPECT_EQ(lip.r, 0xFB);
  EXPECT_EQ(lip.g, 0x85);
  const Pixel face = At(up, 0.5f, 0.7f);
  EXPECT_EQ(face.r, 0xFF);
  EXPECT_EQ(face.g, 0xB7);
  EXPECT_NE(At(held, 0.5f, 0.9f).g, 0x85) << "the face covers the lip's upper part";
  EXPECT_EQ(At(held, 0.5f, 0.06f).a, 0) << "and has left the top";
  EXPECT_EQ(At(up, 0.5f, 0.06f).a, 255);
}

}  // namespace
