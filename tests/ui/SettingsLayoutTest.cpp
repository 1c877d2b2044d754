// The settings panel of the first level, which is also its pause menu, laid out on the phones and
// the windows the game is played on, as the settings and as the pause menu, with every button a
// front end may show (quit, save replay): every button lies inside the panel, clear of the others
// and at least the art guide's 150 units tall, every text fits its element, the parts of a
// setting's row lie side by side, and the panel is whole on the screen.

#include <gtest/gtest.h>

#include <cctype>
#include <string_view>
#include <vector>

#include "bot/GameReplay.h"
#include "platform/app/ReplayRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/Journal.h"
#include "support/PlayScreens.h"
#include "ui/SettingToggle.h"
#include "ui/SettingsMenu.h"

using namespace engine;

namespace {

// One step of engine time per frame, so the waits of 30 frames below are half a second each.
constexpr float kFrame = 1.0f / 60.0f;

using Screen = test::PlayScreen;

// The boxes compared with this come from BoxOf, which has already divided out the canvas scale, so
// one limit serves every screen.
constexpr float kLeastButtonHeight = 150;  // units of the 1080x1920 reference

// A text's font size, as the scene file sets it.
float FontSizeOf(Text& text) {
  // Reads the size by visiting the fields the text describes. The using line keeps the base's
  // other Field overloads visible, which the float override would hide. The name has to match the
  // described field exactly, otherwise size stays 0.
  struct Reader final : ReferenceFieldVisitor {
    using ReferenceFieldVisitor::Field;
    void Field(const char* name, float& value) override {
      if (std::string_view(name) == "_fontSize") size = value;
    }
    void RefField(const char*, ObjectId&, const RefTarget&, bool) override {}
    void RefListField(const char*, RefListAccess&, const RefTarget&, bool) override {}
    void TemplateField(const char*, const TemplateAsset*&, const RefTarget&, bool) override {}
    float size = 0;
  } reader;
  text.DescribeFields(reader);
  return reader.size;
}

// Both boxes must be in the same units. The slack applies to each side: against an outer edge at
// 100, an inner one at 99.6 passes and one at 99.4 does not.
bool Inside(const UiBox& inner, const UiBox& outer) {
  constexpr float kSlack = 0.5f;  // pixels
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// Strict comparisons let neighbours share an edge: spans 0 to 100 and 100 to 200 do not overlap.
bool Overlap(const UiBox& a, const UiBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class SettingsLayout : public ::testing::TestWithParam<Screen> {
 protected:
  // The recorder and the screen size are in place before the scene loads, so the level's first
  // frames already run with them. The saver does nothing, as no replay is to be kept here.
  SettingsLayout() : engine(Settings()) {
    test::RegisterTestComponents();
    auto recorder = std::make_unique<ReplayRecorder>(bot::MakeGameReplay(engine), 2);
    recorder->SetSaver([](const std::string&) {});
    engine.AddSystem(std::move(recorder));
    const Screen& screen = GetParam();
    engine.GetInput().SetScreen(
        screen.width, screen.height,
        {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)});
    EXPECT_TRUE(engine.LoadSceneList());
    EXPECT_TRUE(engine.LoadSceneNow(0));
    Frames(2);  // the level manager loads level 1
  }

  // Static because it runs in the constructor's initializer list, before the engine exists.
  // canQuit puts the quit button into the pause menu, the fullest layout to check.
  static EngineSettings Settings() {
    EngineSettings settings{GAME_DATA_DIR, 1};
    settings.canQuit = true;
    return settings;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
  }
  SceneObject& Find(const char* path) { return *engine.ActiveScene().Find(path); }

  // Where an element is now, in interface units of the screen.
  UiBox BoxOf(const SceneObject& element) {
    // An element without a box fails the test here, and the empty box returned lets the remaining
    // checks run on.
    const std::optional<UiBox> pixels = UiSystem::Of(engine).ScreenBoxOf(element);
    EXPECT_TRUE(pixels.has_value()) << element.Path();
    const float scale = Find("Canvas").GetComponent<Canvas>()->ScaleFactor();
    // At a scale of 0.5, a button 75 pixels tall comes out as 150 units.
    return pixels ? UiBox{pixels->min / scale, pixels->max / scale} : UiBox{};
  }

  // The panel as it shows now, once popped in.
  void ExpectLaidOut(const char* mode) {
    // The same checks run for both modes, so each failure has to say which one it belongs to.
    SCOPED_TRACE(mode);
    const Screen& screen = GetParam();
    const float scale = Find("Canvas").GetComponent<Canvas>()->ScaleFactor();
    const UiBox face = BoxOf(Find("Canvas/Settings/Panel/Box/Face"));
    EXPECT_TRUE(Inside(face, {Vec2(0.0f), Vec2(screen.width, screen.height) / scale}))
        << "the panel is whole on the screen";

    const Font* font = UiSystem::Of(engine).GetFont(engine);
    ASSERT_NE(font, nullptr);
    std::vector<Text*> texts;
    Find("Canvas/Settings/Panel/Box").GetComponentsInChildren(texts);
    for (Text* text : texts) {
      const UiBox box = BoxOf(text->Object());
      const float size = FontSizeOf(*text);
      // Font metrics are for the baked size; a text set at half of it takes half of each advance.
      const float glyphScale = size / Font::kBakedSize;
      const std::string_view all(text->GetText());
      float widest = 0;
      std::size_t lines = 0;
      // The <= makes an empty text count as one line and a trailing newline open another: "A\n"
      // gives two. So lines is at least 1 and lines - 1 below cannot wrap round.
      for (std::size_t start = 0; start <= all.size(); ++lines) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        float width = 0;
        // NextCodepoint moves at forward itself, by as many bytes as the character takes, hence no
        // increment in the loop.
        for (std::size_t at = start; at < end;) width += font->Find(NextCodepoint(all, at)).advance;
        widest = std::max(widest, width * glyphScale);
        start = end + 1;
      }
      const float lineHeight = (font->Ascent() - font->Descent() + font->LineGap()) * glyphScale;
      // Full line steps lie between lines only, and the last line adds just its font size: two
      // lines of size 40 with a step of 48 need 88.
      const float height = static_cast<float>(lines - 1) * lineHeight + size;
      EXPECT_LE(widest, box.Size().x) << '"' << text->GetText() << "\" is too wide for its element";
      EXPECT_LE(height, box.Size().y) << '"' << text->GetText() << "\" is too tall for its element";
      EXPECT_TRUE(Inside(box, face)) << text->Object().Path() << " is outside the panel";
    }

    std::vector<KeyFocus*> buttons;
    Find("Canvas/Settings/Panel/Box").GetComponentsInChildren(buttons);
    // The mode's text picks the count, so it must match the caller's wording exactly. Without the
    // count, a missing button would go unnoticed by the loop below.
    EXPECT_EQ(buttons.size(), std::string_view(mode) == "the pause menu" ? 6u : 5u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const UiBox box = BoxOf(buttons[i]->Object());
      EXPECT_TRUE(Inside(box, face)) << buttons[i]->Label() << " lies outside the panel";
      // The margin absorbs float rounding from the division by the scale.
      EXPECT_GE(box.Size().y, kLeastButtonHeight - 0.01f)
          << buttons[i]->Label() << " is too low to tap";
      // Starting at i + 1 compares each pair once and no button with itself.
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        EXPECT_FALSE(Overlap(box, BoxOf(buttons[j]->Object())))
            << buttons[i]->Label() << " and " << buttons[j]->Label() << " overlap";
      }
    }

    std::vector<SettingToggle*> rows;
    Find("Canvas/Settings/Panel/Box").GetComponentsInChildren(rows);
    // With no rows found, the loop below would pass without checking anything.
    ASSERT_EQ(rows.size(), 3u);
    for (const SettingToggle* row : rows) {
      const SceneObject& object = row->Object();
      // Only direct children are compared, since a deeper element may rightly lie over its own
      // parent.
      for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        EXPECT_TRUE(Inside(BoxOf(object.Child(i)), BoxOf(object))) << object.Child(i).Path();
        for (std::size_t j = i + 1; j < object.ChildCount(); ++j) {
          EXPECT_FALSE(Overlap(BoxOf(object.Child(i)), BoxOf(object.Child(j))))
              << object.Child(i).Path() << " runs into " << object.Child(j).Name();
        }
      }
    }
  }

  Engine engine;
};

TEST_P(SettingsLayout, EveryButtonAndTextFitsInThePanelWholeOnTheScreen) {
  // Both modes share one panel, so the settings are closed and given time to go before the engine
  // is paused.
  SettingsMenu& menu = *Find("Canvas/Settings").GetComponent<SettingsMenu>();
  menu.OpenSettings();
  Frames(30);
  ExpectLaidOut("the settings");
  menu.CloseSettings();
  Frames(30);

  engine.SetPaused(true);
  Frames(30);
  // Makes sure the panel has changed mode, or the second pass would measure the wrong layout.
  ASSERT_TRUE(menu.ShowsPause());
  ExpectLaidOut("the pause menu");
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsLayout, ::testing::ValuesIn(test::kPlayScreens),
                         [](const auto& info) {
                           std::string name = info.param.label;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique: labels "a b" and "a-b" would both
                           // become "a_b" and clash.
                           for (char& c : name) c = std::isalnum(c) ? c : '_';
                           return name;
                         });

}  // namespace
