/*
 * Runs small JSON state machines on real scene objects and reads back the transform, interface
 * values and state after a counted number of frames. A test writes the controller file first and
 * loads the scene that names it second, because the controller reads its file with the scene. A
 * trigger or bool set between frames takes effect in the next frame that runs, and a newly entered
 * state starts at time zero in that frame. Bad files are checked twice: straight through the
 * parser, and through a loaded scene by its log.
 */
#include "platform/anim/AnimationController.h"

#include "platform/anim/AnimationDefinition.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

using namespace engine;

namespace {

// A hint that pops in with an overshoot and shrinks away, after a short intro; and a machine
// that idles or drives by a bool. Every 0.1 s frame lands on a key, give or take rounding.
constexpr const char* kPopup = R"({
  "triggers": ["Appear", "Disappear"],
  "clips": {
    "Intro": {"length": 0.3, "curves": [{"property": "scale", "keys": [[0, [0, 0, 0]]]}]},
    "Pop": {"curves": [{"property": "scale",
                        "keys": [[0, [0, 0, 0]], [0.25, [1, 1, 1], "outBack"]]}]},
    "Shrink": {"curves": [{"property": "scale", "keys": [[0, [1, 1, 1]], [0.2, [0, 0, 0]]]}]}
  },
  "states": [{"name": "Intro", "clip": "Intro"}, {"name": "Hidden"},
             {"name": "Appear", "clip": "Pop"}, {"name": "Shown"},
             {"name": "Disappear", "clip": "Shrink"}],
  "transitions": [
    {"from": "Intro", "to": "Hidden", "afterClip": true},
    {"from": "Hidden", "to": "Appear", "trigger": "Appear"},
    {"from": "Appear", "to": "Shown", "afterClip": true},
    {"from": "any", "to": "Disappear", "trigger": "Disappear"}
  ]})";

// Both transitions test the same bool for opposite values, so one of them holds at any time; a
// missing "value" means true. The sway ends on the angle it began with, so the loop has no jump,
// and the one-key lean is a constant pose.
constexpr const char* kMachine = R"({
  "bools": {"Idle": true},
  "clips": {
    "Sway": {"length": 1, "curves": [{"property": "rotation", "keys": [
      [0, [0, 0, -5]], [0.5, [0, 0, 5]], [1, [0, 0, -5]]]}]},
    "Lean": {"curves": [{"property": "rotation", "keys": [[0, [10, 0, 0]]]}]}
  },
  "states": [{"name": "Idle", "clip": "Sway", "loop": true},
             {"name": "Drive", "clip": "Lean"}],
  "transitions": [{"from": "any", "to": "Idle", "bool": "Idle"},
                  {"from": "any", "to": "Drive", "bool": "Idle", "value": false}]})";

class Animation : public test::UiTest {
 protected:
  // One object with a controller for the named file.
  AnimationController& Make(const std::string& file, const std::string& text) {
    // The file has to be in the folder before Load, which is when the controller looks for it.
    data.Write(file, text);
    Load(R"({"objects": [{"name": "Hint", "children": [{"name": "Child"}], "components": [
        {"type": "AnimationController", "_controller": ")" +
         file + "\"}]}]}");
    // The controller belongs to the scene just loaded, so the reference is good only as long as
    // that scene stays.
    return Get<AnimationController>("Hint");
  }
  void Tenths(int count) { Frames(count, 0.1f); }
  Vec3 Scale() { return Object("Hint").LocalScale(); }
};

// The frames follow the clips: three tenths end the intro, the fourth enters Appear at time zero,
// and three more pass the end of the 0.25 s pop.
TEST_F(Animation, ATriggerWaitsUntilATransitionTakesItAndIsUsedUpThen) {
  AnimationController& hint = Make("scenes/animations/popup.json", kPopup);
  EXPECT_EQ(hint.CurrentState(), "Intro");
  EXPECT_EQ(Scale(), Vec3(0.0f)) << "the entry state's clip is written on creation";

  hint.SetTrigger("Appear");  // no transition out of the intro takes it
  Tenths(2);
  EXPECT_EQ(hint.CurrentState(), "Intro");
  // The intro's only key is at 0, so it is the explicit "length" of 0.3 that holds this state
  // until the third frame.
  Tenths(1);
  EXPECT_EQ(hint.CurrentState(), "Hidden");
  Tenths(1);
  EXPECT_EQ(hint.CurrentState(), "Appear") << "the kept trigger fires once it can";
  // Pop states no length and ends at its last key, 0.25. Two frames reach 0.2 and the third would
  // be at 0.3, so the value has to be held at the last key and not carried on past it.
  Tenths(3);
  EXPECT_EQ(hint.CurrentState(), "Shown");
  EXPECT_EQ(Scale(), Vec3(1.0f)) << "the clip ends on its last key exactly";

  hint.SetTrigger("Disappear");
  Tenths(1);
  EXPECT_EQ(hint.CurrentState(), "Disappear");
  // The transition starts from any state, Disappear included. A trigger that stayed set would
  // enter the state again each frame and hold the scale at 1, so the scale of 0 below is the real
  // proof.
  Tenths(5);
  EXPECT_EQ(hint.CurrentState(), "Disappear") << "used up: it does not restart the state";
  EXPECT_EQ(Scale(), Vec3(0.0f));
}

TEST_F(Animation, APopOvershootsBeforeItSettles) {
  AnimationController& hint = Make("scenes/animations/popup.json", kPopup);
  // Runs out the intro, so that the trigger below is taken in the very next frame.
  Tenths(3);
  hint.SetTrigger("Appear");
  Tenths(1);  // into Appear, at its start
  float highest = 0;
  // 25 steps of 0.01 s cover the 0.25 s of the pop. Tenths would be too coarse to come near its
  // peak.
  for (int frame = 0; frame < 25; ++frame) {
    Frames(1, 0.01f);
    highest = std::max(highest, Scale().x);
  }
  EXPECT_GT(highest, 1.05f);
  EXPECT_LT(highest, 1.15f);
  EXPECT_EQ(Scale(), Vec3(1.0f));

  // Each ease must start at 0 and end at 1, or a property would jump at its keys. The end has a
  // tolerance because a polynomial ease need not round to exactly 1.
  for (Ease ease : {Ease::Linear, Ease::OutBack, Ease::InQuad, Ease::OutQuad, Ease::Step}) {
    EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f);
    EXPECT_NEAR(ApplyEase(ease, 1.0f), 1.0f, 1e-6f);
  }
  // Halfway the common back ease gives 1 - 2.70158/8 + 1.70158/4 = 1.0877, already above the
  // target.
  EXPECT_NEAR(ApplyEase(Ease::OutBack, 0.5f), 1.0877f, 1e-3f);
}

// A finished clip leaves the properties to the game code; a switched-off controller keeps its
// state and its triggers and writes nothing until it is switched on again.
TEST_F(Animation, AFinishedClipAndASwitchedOffControllerWriteNothing) {
  AnimationController& hint = Make("scenes/animations/popup.json", kPopup);
  // Taken straight out of the intro, since the transition starts from any state. The first of the
  // four frames enters Disappear and the other three outlast its 0.2 s.
  hint.SetTrigger("Disappear");
  Tenths(4);
  ASSERT_EQ(hint.CurrentState(), "Disappear");
  EXPECT_EQ(Scale(), Vec3(0.0f));
  // No clip here writes a scale of 2, so a single write by the controller would show.
  Object("Hint").SetLocalScale(Vec3(2.0f));
  Tenths(3);
  EXPECT_EQ(Scale(), Vec3(2.0f)) << "the shrink is over and leaves the scale to the game";

  hint.SetEnabled(false);
  hint.SetTrigger("Disappear");
  Tenths(3);
  EXPECT_EQ(Scale(), Vec3(2.0f));
  hint.SetEnabled(true);
  // One frame enters the state again and writes its first key, scale 1, without having moved on in
  // the clip. Had the trigger been lost while the controller was off, the scale would still be 2.
  Tenths(1);
  EXPECT_EQ(Scale(), Vec3(1.0f)) << "the kept trigger restarts the shrink";
}

TEST_F(Animation, BoolsPickTheStateAndALoopKeepsPlaying) {
  AnimationController& machine = Make("scenes/animations/machine.json", kMachine);
  EXPECT_TRUE(machine.GetBool("Idle"));
  Tenths(13);
  Frames(1, 0.05f);
  // 1.35 s into the sway, 0.35 s into its second turn: the bool that holds all along has not
  // restarted it.
  EXPECT_EQ(machine.CurrentState(), "Idle");
  // The sway climbs from -5 to 5 within 0.5 s, so at 0.35 s it is at -5 + 10 * 0.7 = 2. Restarted
  // each frame it would still be at -5.
  EXPECT_NEAR(QuatToEuler(Object("Hint").LocalRotation()).z, 2.0f, 0.01f);

  machine.SetBool("Idle", false);
  // One frame is enough: the bool is tested and the new state's first key is written in the same
  // frame.
  Frames(1);
  EXPECT_EQ(machine.CurrentState(), "Drive");
  EXPECT_NEAR(QuatToEuler(Object("Hint").LocalRotation()).x, 10.0f, 1e-3f);
  machine.SetBool("Idle", true);
  Frames(1);
  EXPECT_EQ(machine.CurrentState(), "Idle");
}

// Every property a clip can move, on the controller's object and on a child.
TEST_F(Animation, ClipsMoveTransformsInterfaceElementsAndActivation) {
  // Paths in "object" start at the controller's own object, and a curve without one moves that
  // object itself. A curve with a single key is constant, so the rotation is at 90 degrees from
  // the start.
  data.Write("scenes/animations/all.json", R"({"triggers": ["Go"],
    "clips": {"All": {"curves": [
      {"property": "position", "keys": [[0, [0, 0, 0]], [0.2, [1, 2, 3]]]},
      {"property": "rotation", "keys": [[0.2, [0, 90, 0]]]},
      {"property": "alpha", "keys": [[0, 0], [0.2, 0.6]]},
      {"object": "Bar", "property": "fill", "keys": [[0, 0], [0.2, 0.5]]},
      {"object": "Bar", "property": "anchoredPosition", "keys": [[0.2, [0, -300]]]},
      {"object": "Bar", "property": "active", "keys": [[0, true], [0.1, false]]}]}},
    "states": [{"name": "Still"}, {"name": "All", "clip": "All"}],
    "transitions": [{"from": "Still", "to": "All", "trigger": "Go"}]})");
  // Alpha needs the UiGroup, fill the Image and anchoredPosition the UiRect on the object that its
  // curve names.
  Load(R"({"objects": [{"name": "Panel", "components": [
      {"type": "UiGroup"},
      {"type": "AnimationController", "_controller": "scenes/animations/all.json"}],
      "children": [{"name": "Bar", "components": [{"type": "UiRect"}, {"type": "Image"}]}]}]})");
  Get<AnimationController>("Panel").SetTrigger("Go");
  // This frame only enters the state, at time zero, where the first key still has the bar active.
  Frames(1, 0.05f);
  EXPECT_TRUE(Object("Panel/Bar").ActiveSelf());
  // Three more frames bring the clip to 0.15 s, past the key at 0.1 that switches the bar off.
  Frames(3, 0.05f);
  EXPECT_FALSE(Object("Panel/Bar").ActiveSelf()) << "activation steps at its key";
  // At 0.25 s the clip is over and its last values stand. The bar's fill reaches 0.5 although the
  // bar went inactive halfway, so curves go on writing to an inactive object.
  Frames(2, 0.05f);
  EXPECT_EQ(Object("Panel").LocalPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(QuatToEuler(Object("Panel").LocalRotation()).y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Get<UiGroup>("Panel").Alpha(), 0.6f);
  EXPECT_FLOAT_EQ(Object("Panel/Bar").GetComponent<Image>()->FillAmount(), 0.5f);
  EXPECT_EQ(Object("Panel/Bar").GetComponent<UiRect>()->AnchoredPosition(), Vec2(0, -300));
}

TEST_F(Animation, BadControllerFilesAreReportedWithTheirPlace) {
  // Most cases need one state and one more part.
  const auto withState = [](const std::string& rest) {
    return R"({"states": [{"name": "A"}], )" + rest + "}";
  };
  // Wraps one curve as curve 0 of clip "C", which is why the messages below begin with that place.
  const auto withClip = [&](const std::string& curve) {
    return withState(R"("clips": {"C": {"curves": [)" + curve + "]}}");
  };
  struct Case {
    std::string text;
    const char* message;
  };
  // States, transitions, curves and keys are counted from zero: with keys at 1 and then 0.5, it is
  // key 1 that breaks the time order. Each text holds one mistake, so the message cannot come from
  // another.
  const Case cases[] = {
      {"{", "malformed JSON"},
      {R"({"states": []})", "bad.json: states: expected an array of states"},
      {withState(R"("transitions": [{"from": "A", "to": "B", "afterClip": true}])"),
       "bad.json: transition 0: to: no state \"B\""},
      {withState(R"("transitions": [{"from": "any", "to": "A", "trigger": "Go"}])"),
       "transition 0: trigger: \"Go\" is not among \"triggers\""},
      {withState(R"("transitions": [{"from": "any", "to": "A", "afterClip": true}])"),
       "a transition from any state needs a \"trigger\" or a \"bool\""},
      {withClip(R"({"property": "size", "keys": [[0, 1]]})"),
       "clip \"C\": curve 0: unknown property \"size\""},
      {withClip(R"({"property": "scale", "keys": [[0, [1, 1]]]})"),
       "clip \"C\": curve 0: key 0: expected an array of 3 numbers"},
      {withClip(R"({"property": "fill", "keys": [[1, 0], [0.5, 1]]})"),
       "clip \"C\": curve 0: key 1: keys go in time order"},
      {withClip(R"({"property": "fill", "keys": [[0, 0, "bounce"]]})"), "unknown ease \"bounce\""},
      {R"({"states": [{"name": "A", "clip": "Missing"}]})", "state 0: clip: no clip \"Missing\""},
      {R"({"states": [{"name": "A", "lop": true}]})", "state 0: unknown key \"lop\""},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so that the text of an earlier failure cannot satisfy a later one.
    std::string error;
    EXPECT_EQ(ParseAnimationDefinition(c.text, "bad.json", error), nullptr) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// A controller that cannot play is reported once, with its object, and stays idle.
TEST_F(Animation, AControllerReportsItsMissingFileTargetsAndParameters) {
  // The clip has two bad curves, and both must be reported: the missing UiGroup does not end the
  // check before the missing object is found.
  data.Write("scenes/animations/hint.json", R"({"triggers": ["Appear"],
    "clips": {"Fade": {"curves": [
      {"property": "alpha", "keys": [[0, 1]]},
      {"object": "Gone", "property": "scale", "keys": [[0, [1, 1, 1]]]}]}},
    "states": [{"name": "A", "clip": "Fade"}]})");
  // Has to exist before Load, since the controllers report their problems while the scene is
  // loaded.
  LogCapture log;
  Load(R"({"objects": [
      {"name": "Hint", "components": [
        {"type": "AnimationController", "_controller": "scenes/animations/hint.json"}]},
      {"name": "Lost", "components": [
        {"type": "AnimationController", "_controller": "scenes/animations/none.json"}]},
      {"name": "Unset", "components": [{"type": "AnimationController"}]}]})");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "AnimationController on \"Hint\": "
                           "scenes/animations/hint.json: clip \"Fade\": curve 0: "
                           "\"Hint\" has no UiGroup"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "curve 1: no object \"Gone\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "AnimationController on \"Lost\": "
                           "scenes/animations/none.json: cannot be read"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "AnimationController on \"Unset\": field "
                           "\"_controller\" names no controller file"));
  // From here on only errors caused by the calls below are counted.
  log.Clear();
  Get<AnimationController>("Hint").SetTrigger("Apear");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "hint.json has no trigger \"Apear\""));
  Get<AnimationController>("Lost").SetTrigger("Appear");
  Frames(2);
  // The one error is the misspelt trigger on "Hint", whose file was read and so knows its trigger
  // names. "Lost" has already reported its missing file and stays quiet about the trigger and the
  // frames.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(Get<AnimationController>("Lost").CurrentState(), "");
}

// A part that waits hidden until the game first switches it on (an upgrade of the machine) has
// its file read with the scene, so that switching it on in play reads and allocates nothing.
TEST_F(Animation, AControllerUnderAnInactiveObjectIsReadyWithItsScene) {
  data.Write("scenes/animations/popup.json", kPopup);
  Load(R"({"objects": [
      {"name": "Shown", "components": [
        {"type": "AnimationController", "_controller": "scenes/animations/popup.json"}]},
      {"name": "Part", "active": false, "children": [{"name": "Fin", "components": [
        {"type": "AnimationController", "_controller": "scenes/animations/popup.json"}]}]}]})");
  auto& fin = *Object("Part/Fin").GetComponent<AnimationController>();
  // The entry state is set although the object has not been active yet.
  EXPECT_EQ(fin.CurrentState(), "Intro");
  Object("Part").SetActive(true);
  fin.SetTrigger("Appear");
  // Three frames finish the intro and the fourth takes the waiting trigger, the same timing as for
  // a controller that was active from the start.
  Tenths(4);
  EXPECT_EQ(fin.CurrentState(), "Appear");
}

}  // namespace
