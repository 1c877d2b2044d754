// The settings panel of the first level's main menu, driven by taps as a player would: it opens
// and closes without starting the level, its switches act at once and are kept across launches,
// and it is gone once the level runs.

#include <gtest/gtest.h>

#include "bot/GameReplay.h"
#include "core/GameStatesManager.h"
#include "platform/anim/ReducedMotion.h"
#include "platform/app/ReplayRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "support/DataFolder.h"
#include "support/Journal.h"
#include "ui/SettingsMenu.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Screen points of the 1080x1920 reference screen, from the bottom left.
constexpr Vec2 kGear{955, 1795};
// The three switch rows share one x and lie 190 units apart (1085, 895, 705); a row moved in the
// panel's layout needs its point moved here too.
constexpr Vec2 kSoundRow{540, 1085};
constexpr Vec2 kVibrationRow{540, 895};
constexpr Vec2 kReducedMotionRow{540, 705};
constexpr Vec2 kDone{540, 486};
constexpr Vec2 kSaveReplay{205, 486};
// One point with two meanings: with the panel open a tap here closes it, with the panel closed the
// same tap starts the level.
constexpr Vec2 kBesideThePanel{540, 300};

// One launch of the game on the given preferences file. Two in a row on the same file stand for a
// relaunch. State() reads the manager through its static Instance, not through `engine`, so the
// tests end one launch before they begin the next.
class SettingsLevel {
 public:
  // `savesReplays`: the front end keeps the levels as replays and takes them to save, as the
  // browser does.
  explicit SettingsLevel(const std::filesystem::path& preferences, bool savesReplays = false)
      : engine(EngineSettings{GAME_DATA_DIR, 1}, std::make_unique<FilePreferences>(preferences)) {
    test::RegisterTestComponents();
    if (savesReplays) {
      auto recorder = std::make_unique<ReplayRecorder>(bot::MakeGameReplay(engine), 2);
      // The saver holds `this`, so the fixture has to stay where it was built.
      recorder->SetSaver([this](const std::string& text) { saved = text; });
      engine.AddSystem(std::move(recorder));
    }
    EXPECT_TRUE(engine.LoadSceneList());
    EXPECT_TRUE(engine.LoadSceneNow(0));
    engine.RunFrame(kFrame);  // the level manager loads level 1
    // The level's scene is in place only at the end of the frame before; this one gives its
    // components their first frame, so that a tap finds them running.
    engine.RunFrame(kFrame);
  }

  // Press and release get a frame each, so the interface sees both edges. With the settling frames
  // a tap takes 22 frames, about 0.37 s of game time.
  void Tap(Vec2 at) {
    engine.GetInput().SetPointer({true, true, false, at});
    engine.RunFrame(kFrame);
    engine.GetInput().SetPointer({false, false, true, at});
    engine.RunFrame(kFrame);
    for (int i = 0; i < 20; ++i) engine.RunFrame(kFrame);  // the panel pops in or out
  }

  // Needs the level's scene to be active, since the found object is used at once.
  bool PanelOpen() { return engine.ActiveScene().Find("Canvas/Settings/Panel")->ActiveSelf(); }
  GameState State() const { return GameStatesManager::Instance->State(); }
  std::string Icon(const char* row) {
    const std::string path = std::string("Canvas/Settings/Panel/Box/") + row + "/Icon";
    return engine.ActiveScene().Find(path)->GetComponent<Image>()->GetPicture();
  }

  Engine engine;
  std::string saved;  // the replays last handed over to save
};

TEST(SettingsMenu, OpensAndClosesWithoutStartingTheLevelAndItsSwitchesAreKept) {
  const test::DataFolder folder;
  const std::filesystem::path preferences = folder.Root() / "preferences.json";
  {
    SettingsLevel level(preferences);
    level.Tap(kGear);
    ASSERT_TRUE(level.PanelOpen());
    EXPECT_EQ(level.State(), GameState::MainMenu);
    EXPECT_EQ(level.Icon("Sound"), "speaker");

    level.Tap(kSoundRow);
    level.Tap(kVibrationRow);
    // Opposite to the two above: sound and vibration start on and go off, reduced motion starts
    // off and goes on.
    level.Tap(kReducedMotionRow);
    EXPECT_TRUE(ReducedMotion::Of(level.engine).Enabled());
    // The fallback -1 is neither on nor off, so a setting that was never stored fails the check.
    EXPECT_EQ(level.engine.GetPreferences().GetInt("ReducedMotion", -1), 1);
    EXPECT_FALSE(AudioSystem::Of(level.engine).Enabled());
    EXPECT_FALSE(Haptics::Of(level.engine).Enabled());
    EXPECT_EQ(level.engine.GetPreferences().GetInt("Sound", -1), 0);
    EXPECT_EQ(level.engine.GetPreferences().GetInt("Vibration", -1), 0);
    EXPECT_EQ(level.Icon("Sound"), "speaker_off");
    EXPECT_EQ(level.Icon("Vibration"), "phone_off");
    EXPECT_TRUE(level.PanelOpen()) << "a switch leaves the panel open";

    level.Tap(kDone);
    EXPECT_FALSE(level.PanelOpen());
    EXPECT_EQ(level.State(), GameState::MainMenu);
    // Opened again to try the second way of closing it.
    level.Tap(kGear);
    level.Tap(kBesideThePanel);
    EXPECT_FALSE(level.PanelOpen());
    EXPECT_EQ(level.State(), GameState::MainMenu);

    level.Tap(kBesideThePanel);  // now the level's tap image
    EXPECT_EQ(level.State(), GameState::Gameplay);
    EXPECT_FALSE(level.engine.ActiveScene().Find("Canvas/Settings/Corner/Open")->ActiveSelf());
  }
  // The next launch starts with both off, and shows them off.
  SettingsLevel relaunched(preferences);
  // Read before any tap, so the values can come only from the file the first launch left.
  EXPECT_FALSE(AudioSystem::Of(relaunched.engine).Enabled());
  EXPECT_FALSE(Haptics::Of(relaunched.engine).Enabled());
  relaunched.Tap(kGear);
  EXPECT_EQ(relaunched.Icon("Sound"), "speaker_off");
  relaunched.Tap(kSoundRow);
  EXPECT_TRUE(AudioSystem::Of(relaunched.engine).Enabled());
  EXPECT_EQ(relaunched.engine.GetPreferences().GetInt("Sound", -1), 1);
}

// Two launches on one file: without a recorder the button is hidden, with one that has a saver a
// tap hands the text to `saved`.
TEST(SettingsMenu, SavesTheReplaysWhereTheFrontEndKeepsThem) {
  const test::DataFolder folder;
  {
    SettingsLevel level(folder.Root() / "preferences.json");
    level.Tap(kGear);
    EXPECT_FALSE(
        level.engine.ActiveScene().Find("Canvas/Settings/Panel/Box/Save Replay")->ActiveSelf());
  }
  SettingsLevel level(folder.Root() / "preferences.json", true);
  level.Tap(kGear);
  level.Tap(kSaveReplay);
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the header.
  EXPECT_EQ(level.saved.rfind("replay 1\n", 0), 0u) << level.saved;
  EXPECT_NE(level.saved.find("\nlevel 1\nscene 1\n"), std::string::npos);
  EXPECT_NE(level.saved.find("\ncut-short\nend "), std::string::npos) << "the level under way";
  EXPECT_TRUE(level.PanelOpen()) << "the panel stays for the next setting";
  EXPECT_EQ(level.State(), GameState::MainMenu);
}

TEST(SettingsStorage, AnythingButZeroReadsAsOn) {
  struct Case {
    std::optional<std::int32_t> stored;
    bool on;
  };
  for (const Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{7, true}}) {
    // Fresh for each case, so the one without a stored value really finds nothing.
    MemoryPreferences preferences;
    if (c.stored) {
      preferences.SetInt("Sound", *c.stored);
      preferences.SetInt("Vibration", *c.stored);
    }
    EXPECT_EQ(AudioSystem(preferences, nullptr).Enabled(), c.on) << c.stored.value_or(-1);
    EXPECT_EQ(Haptics(preferences).Enabled(), c.on) << c.stored.value_or(-1);
  }
}

TEST(Haptics, BuzzesThroughTheMotorOnlyWhileOnAndWithinBounds) {
  MemoryPreferences preferences;
  Haptics haptics(preferences);
  haptics.Vibrate({40});  // no motor: nothing, and no fault
  std::vector<int> felt;
  // Copies the pattern, so it can be compared after the call has returned.
  haptics.SetMotor([&](const int* pattern, int count) { felt.assign(pattern, pattern + count); });
  // Ten durations go in and eight come out: -5 is raised to 0, 99999 is cut to the maximum, 60
  // passes as it is and the last two are dropped.
  haptics.Vibrate({-5, 60, 99999, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(felt, (std::vector<int>{0, 60, Haptics::kMaxMilliseconds, 1, 1, 1, 1, 1}));
  // Without this the earlier pattern would still be there, and an empty `felt` could not show that
  // the motor stayed still.
  felt.clear();
  haptics.SetEnabled(false);
  haptics.Vibrate({40});
  EXPECT_TRUE(felt.empty());
}

}  // namespace
