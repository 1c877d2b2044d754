/*
 * Follows a tap on a full-screen, invisible image through the game's states. Whether the image
 * catches a tap depends on its pointer target flag, which the handler changes on game events; a
 * tap it lets go lands on the element below. Pointer logs on both elements tell who was reached,
 * and a counter subscribed to the manager tells which events the tap raised. The scene must run
 * one frame before events are raised, since the handler subscribes then.
 */
#include "ui/TapHandler.h"

#include "core/GameStatesManager.h"
#include "platform/ui/UiFixture.h"
#include "ui/ScreenComponents.h"

using namespace engine;

namespace {

// A level's manager and, on one canvas, a button-like element below the full-screen tap image.
constexpr const char* kLevel = R"({"objects": [
    {"name": "Game States", "components": [{"type": "GameStatesManager"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Below", "components": [{"type": "UiRect", "_size": [400, 400]}, {"type": "Image"},
                                       {"type": "PointerLog", "_label": "below"}]},
      {"name": "Tap", "components": [
        {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_size": [0, 0]},
        {"type": "Image", "_colour": [1, 1, 1, 0]}, {"type": "TapHandler"},
        {"type": "PointerLog", "_label": "tap"}]}]}]})";

const Vec2 kMiddle(540, 960);

// Counts the game-wide events that taps raise.
struct TapCounter : Component {
  int starts = 0;
  int fightTaps = 0;
  void Start() { ++starts; }
  void FightTap() { ++fightTaps; }
};

class Taps : public test::UiTest {
 protected:
  Taps() {
    RegisterScreenComponents();
    StartScene();
  }
  // Also called between the cases of a test: each load brings a new manager and a new counter, so
  // the counts begin at 0 again.
  void StartScene() {
    Load(kLevel);
    Frames(1);  // first frame: the handler subscribes
    manager = GameStatesManager::Instance.Get();
    counter = &engine.CreateObject("Counter").AddComponent<TapCounter>();
    manager->OnStartLevel.Subscribe(counter, &TapCounter::Start);
    manager->OnFightTap.Subscribe(counter, &TapCounter::FightTap);
  }
  bool Catches() { return Get<Image>("Canvas/Tap").PointerTarget(); }
  // Who heard a tap's pointer down.
  std::string TapReaches() {
    // The journal is cleared first, so its front entry is this tap's pointer down. Callers lose
    // what was logged before.
    journal.clear();
    Tap(kMiddle);
    return journal.empty() ? "nobody" : journal.front();
  }

  GameStatesManager* manager = nullptr;
  TapCounter* counter = nullptr;
};

// The press and release are made apart to look at the state between them. The release still goes
// to the image that took the press, but without a click. The next tap lands below and starts
// nothing.
TEST_F(Taps, TheFirstTapStartsTheLevelOnceAndTheImageLetsGoAtOnce) {
  ASSERT_TRUE(Catches());
  Press(kMiddle);
  EXPECT_EQ(counter->starts, 1);
  EXPECT_EQ(manager->State(), GameState::Gameplay);
  EXPECT_FALSE(Catches()) << "within the call that started the level";
  Release(kMiddle);
  EXPECT_EQ(journal, (test::Journal{"tap:down", "tap:up"})) << "no click: it let go";

  EXPECT_EQ(TapReaches(), "below:down");
  EXPECT_EQ(counter->starts, 1);
}

TEST_F(Taps, ATapWhileTheFightIsPreparedDoesNothingEvenIfItReachesTheImage) {
  manager->CallLevelStart();
  manager->CallPrepareBossFight();
  // Set by hand to force the tap onto the image, so that the state alone has to hold it back. The
  // one start counted comes from CallLevelStart.
  Get<Image>("Canvas/Tap").SetPointerTarget(true);
  EXPECT_EQ(TapReaches(), "tap:down");
  EXPECT_EQ(manager->State(), GameState::PrepareBossFight);
  EXPECT_EQ(counter->starts, 1);
  EXPECT_EQ(counter->fightTaps, 0);
}

// The image catches taps again once the duel starts. The count is checked after every tap, so one
// that counted twice or not at all shows at once.
TEST_F(Taps, EveryTapInTheDuelIsOneFightTap) {
  manager->CallLevelStart();
  manager->CallPrepareBossFight();
  manager->CallBossFight();
  EXPECT_TRUE(Catches());
  for (int tap = 1; tap <= 3; ++tap) {
    EXPECT_EQ(TapReaches(), "tap:down");
    EXPECT_EQ(counter->fightTaps, tap);
  }
  manager->OnFightTap.Unsubscribe(counter, &TapCounter::FightTap);
  TapReaches();
  EXPECT_EQ(manager->State(), GameState::BossFight) << "with no subscriber a tap changes nothing";
}

// The two endings differ in who gets the tap, but in both the state stays Finish and no fight tap
// is raised.
TEST_F(Taps, AfterAVictoryTapsPassByAfterADefeatTheyReachTheImageToNoEffect) {
  struct Case {
    const char* ending;
    void (*end)(GameStatesManager&);
    const char* reaches;
  };
  const Case cases[] = {
      {"victory", [](GameStatesManager& m) { m.CallVictory(1.0f); }, "below:down"},
      {"defeat", [](GameStatesManager& m) { m.CallDefeat(1.0f); }, "tap:down"}};
  for (const Case& c : cases) {
    StartScene();
    manager->CallLevelStart();
    manager->CallPrepareBossFight();
    manager->CallBossFight();
    manager->CallPostBossFight(0.6f);
    c.end(*manager);
    EXPECT_EQ(TapReaches(), c.reaches) << c.ending;
    EXPECT_EQ(manager->State(), GameState::Finish) << c.ending;
    EXPECT_EQ(counter->fightTaps, 0) << c.ending;
  }
}

// Both the handler and the counter listen for the level's start, so one subscriber remains there.
// The other two events had the handler alone and drop to 0. The counts are read after a frame,
// when the destruction has taken effect.
TEST_F(Taps, TheHandlerUnsubscribesWhenDestroyed) {
  const std::size_t starts = manager->OnStartLevel.SubscriberCount();
  engine.Destroy(Object("Canvas/Tap"));
  Frames(1);
  EXPECT_EQ(manager->OnStartLevel.SubscriberCount(), starts - 1) << "the counter's stays";
  EXPECT_EQ(manager->OnStartBossFight.SubscriberCount(), 0u);
  EXPECT_EQ(manager->OnVictory.SubscriberCount(), 0u);

  // Raises the events with the handler gone: a subscription left behind would call into a
  // destroyed component here.
  manager->CallLevelStart();
  manager->CallBossFight();
  manager->CallVictory(1.0f);
  EXPECT_EQ(counter->starts, 1);
}

}  // namespace
