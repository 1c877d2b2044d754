/*
 * Drives the engine through whole frames and pins down which component hooks run, in what order,
 * and what becomes of objects, references and scenes along the way. Recorder components append
 * "label:hook" entries to a journal, and a test usually clears it after setup, runs frames or
 * changes the hierarchy, then compares it with an exact list. Frame lengths are picked against the
 * 0.02 s physics step, since the time left over from earlier frames decides whether step entries
 * appear. Components declared inside tests act from within their own hooks, so the engine is also
 * checked while it walks the scene.
 */
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "support/Journal.h"

using namespace engine;
using test::Journal;
using test::Recorder;

namespace {

// Adds nothing to its base; the name gives these tests their own suite, and LoadFromHook extends
// it with a parameter.
class Lifecycle : public test::EngineTest {};

TEST_F(Lifecycle, CreationAndEnableComeBeforeAnyFirstFrameAndFirstFrameBeforeEveryFrame) {
  SceneObject& holder = engine.CreateObject("Holder");
  // Deactivated before any component is added, so creation hooks are held back. The child keeps
  // its own active flag and is inactive only through its parent.
  holder.SetActive(false);
  AddRecorder(holder, "a");
  AddRecorder(engine.CreateObject("Child", &holder), "b");
  EXPECT_TRUE(journal.empty()) << "no hooks run on an inactive object";

  holder.SetActive(true);
  // Each object is finished before the walk goes down: the parent's recorder gets create and
  // enable before the child's recorder gets create.
  EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "b:create", "b:enable"}));

  journal.clear();
  engine.RunFrame(0.02f);  // exactly one physics step
  // Phases span all components: both first-frame hooks run before either step, and both steps
  // before either frame hook.
  EXPECT_EQ(journal, (Journal{"a:first", "b:first", "a:step", "b:step", "a:frame", "b:frame"}));
}

TEST_F(Lifecycle, FirstFrameWaitsUntilTheComponentIsEnabled) {
  SceneObject& object = engine.CreateObject("Object");
  Recorder& recorder = AddRecorder(object, "a");
  // The object is active, so the recorder was already created and enabled when added. Disabling it
  // before any frame is what leaves its first-frame hook outstanding.
  recorder.SetEnabled(false);
  Frames(3, 0.02f);
  journal.clear();
  recorder.SetEnabled(true);
  engine.RunFrame(0.01f);  // no physics step this frame
  // Three frames of 0.02 s use up whole steps, so 0.01 s more is too little for another and no
  // step entry appears. The first-frame hook comes in the same frame as the first ordinary one.
  EXPECT_EQ(journal, (Journal{"a:enable", "a:first", "a:frame"}));
}

TEST_F(Lifecycle, DeactivationDisablesAndEndsRoutinesButDisablingAComponentDoesNot) {
  // Its routine never finishes by itself, so the count stops rising only if the engine ends the
  // routine.
  struct Ticker : Recorder {
    using Recorder::Recorder;
    int ticks = 0;
    Routine Tick() {
      while (true) {
        co_await WaitFrame{};
        ++ticks;
      }
    }
  };
  SceneObject& parent = engine.CreateObject("Parent");
  SceneObject& child = engine.CreateObject("Child", &parent);
  auto& ticker = child.AddComponent<Ticker>(&journal, "t");
  ticker.StartRoutine(ticker.Tick());
  Frames(2);
  EXPECT_EQ(ticker.ticks, 2);

  ticker.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(ticker.ticks, 4) << "a disabled component's routines go on";
  // Enabled again before the deactivation below; a component that was already disabled would have
  // no disable hook left to record.
  ticker.SetEnabled(true);

  journal.clear();
  parent.SetActive(false);
  EXPECT_EQ(journal, (Journal{"t:disable"}));
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  Frames(2);
  EXPECT_EQ(ticker.ticks, 4) << "deactivating an ancestor ends the routines";
  // The count staying at 4 could also mean a paused routine; an empty scheduler shows that it is
  // gone.
  EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);

  parent.SetActive(true);
  // The journal was not cleared in between, so the earlier disable is still its first entry.
  EXPECT_EQ(journal, (Journal{"t:disable", "t:enable"})) << "creation runs once only";
}

TEST_F(Lifecycle, DestructionIsDeferredAndLeavesReferencesReadingNone) {
  SceneObject& object = engine.CreateObject("Doomed");
  SceneObject& child = engine.CreateObject("Child", &object);
  Recorder& recorder = AddRecorder(child, "a");
  Ref<SceneObject> objectRef(object);
  Ref<Recorder> recorderRef(recorder);
  // Uses up the first-frame hook, so that it cannot show up in the journal compared below.
  Frames(1, 0.02f);
  journal.clear();

  engine.Destroy(object);
  EXPECT_TRUE(objectRef) << "the object lives until the end of the frame";
  // Destroying an object leaves the components below it findable until the frame ends, whereas a
  // component destroyed directly vanishes from searches at once, as
  // EverySearchSkipsComponentsMarkedForDestruction checks.
  EXPECT_EQ(engine.FindComponent<Recorder>(), &recorder);
  engine.RunFrame(0.02f);
  // The doomed recorder still takes its full turn, step and frame, and is disabled before it is
  // destroyed.
  EXPECT_EQ(journal, (Journal{"a:step", "a:frame", "a:disable", "a:destroy"}));
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.Get(), nullptr);
  EXPECT_EQ(engine.FindComponent<Recorder>(), nullptr);

  // A new object may take the freed slot; the old reference must not see it.
  SceneObject& newcomer = engine.CreateObject("Newcomer");
  EXPECT_FALSE(objectRef);
  EXPECT_NE(objectRef.Get(), &newcomer);
}

// References compare by what they were taken of, as handles do, whether it lives or not: two
// dead ones are not the same reference, and erasing one from a list leaves the others.
TEST_F(Lifecycle, ReferencesAreEqualOnlyWhenTakenOfTheSameObject) {
  SceneObject& first = engine.CreateObject("First");
  SceneObject& second = engine.CreateObject("Second");
  const Ref<SceneObject> firstRef(first);
  const Ref<SceneObject> secondRef(second);
  EXPECT_EQ(firstRef, Ref<SceneObject>(first));
  EXPECT_NE(firstRef, secondRef);
  EXPECT_EQ(firstRef, &first);

  engine.Destroy(first);
  engine.Destroy(second);
  engine.RunFrame(0.02f);
  // Holds two dead references and one never set, the three kinds that a comparison by current
  // target alone would mix up.
  std::vector<Ref<SceneObject>> list{firstRef, secondRef, Ref<SceneObject>()};
  EXPECT_NE(firstRef, secondRef) << "both dead, still two objects";
  EXPECT_EQ(firstRef, Ref<SceneObject>(firstRef));
  EXPECT_NE(firstRef, Ref<SceneObject>()) << "a dead reference is not one never set";
  // Comparing with nullptr asks whether the target lives, while comparing two references asks
  // whether they were taken of the same object. A dead reference therefore equals nullptr yet
  // differs from an empty reference.
  EXPECT_EQ(firstRef, nullptr) << "but it reads as none";
  // std::erase removes whatever compares equal, so if dead references were equal to each other,
  // secondRef would go as well.
  std::erase(list, firstRef);
  EXPECT_EQ(list, (std::vector<Ref<SceneObject>>{secondRef, Ref<SceneObject>()}));

  SceneObject& newcomer = engine.CreateObject("Newcomer");
  EXPECT_NE(Ref<SceneObject>(newcomer), firstRef) << "even in the slot the first one had";
  EXPECT_NE(Ref<SceneObject>(newcomer), secondRef);
}

TEST_F(Lifecycle, DestroyingAComponentRemovesOnlyIt) {
  SceneObject& object = engine.CreateObject("Object");
  Recorder& a = AddRecorder(object, "a");
  AddRecorder(object, "b");
  // Spends the first-frame hooks and leaves 0.01 s accumulated. The 0.005 s frame below brings
  // that to 0.015 s, still short of a step, so no step entries appear.
  Frames(1, 0.01f);
  journal.clear();
  engine.Destroy(a);
  Frames(1, 0.005f);
  EXPECT_EQ(journal, (Journal{"a:frame", "b:frame", "a:disable", "a:destroy"}));
  EXPECT_EQ(object.Components().size(), 1u);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPose) {
  SceneObject& from = engine.CreateObject("From");
  from.SetLocalPosition({1, 2, 3});
  // A turn of 90 degrees about y points local +z along world +x, so the child's local (0, 0, 5)
  // lands at world (6, 2, 3).
  from.SetLocalRotation(EulerToQuat({0, 90, 0}));
  SceneObject& to = engine.CreateObject("To");
  to.SetLocalPosition({-4, 0, 10});
  to.SetLocalRotation(EulerToQuat({0, -30, 0}));
  // The scale of 2 forces a correction: to keep its world scale of 1, the moved object needs a
  // local scale of 0.5 under this parent.
  to.SetLocalScale({2, 2, 2});
  SceneObject& moved = engine.CreateObject("Moved", &from);
  moved.SetLocalPosition({0, 0, 5});
  moved.SetLocalRotation(EulerToQuat({10, 0, 0}));

  const Vec3 position = moved.Position();
  const Quat rotation = moved.Rotation();
  EXPECT_NEAR(position.x, 6.0f, 1e-4f);  // five ahead of a parent that faces +x

  moved.SetParent(&to);
  EXPECT_EQ(moved.Parent(), &to);
  EXPECT_EQ(to.ChildCount(), 1u);
  EXPECT_EQ(from.ChildCount(), 0u);
  EXPECT_LT(glm::length(moved.Position() - position), 1e-4f);
  EXPECT_LT(Angle(moved.Rotation(), rotation), 0.01f);
  EXPECT_NEAR(moved.LossyScale().x, 1.0f, 1e-5f);

  moved.SetParent(nullptr);
  // Without a parent the local position is the world position, so it must equal the one noted
  // before the first move.
  EXPECT_LT(glm::length(moved.LocalPosition() - position), 1e-4f);

  // Passing false keeps the local numbers and lets the world pose change. The local y of 2 is
  // doubled by the new parent's scale to a world y of 4, so the positions are sure to differ.
  moved.SetParent(&to, false);
  EXPECT_NE(moved.Position(), position) << "without keeping the pose the local pose stays";
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
  SceneObject& shelf = engine.CreateObject("Shelf");
  shelf.SetActive(false);
  SceneObject& item = engine.CreateObject("Item");
  AddRecorder(item, "i");
  // The item started active, so its create and enable entries are already in the journal and have
  // to go.
  journal.clear();
  item.SetParent(&shelf);
  EXPECT_FALSE(item.ActiveInHierarchy());
  item.SetParent(nullptr);
  EXPECT_EQ(journal, (Journal{"i:disable", "i:enable"}));
}

TEST_F(Lifecycle, HooksMayChangeTheHierarchyWhileItIsWalked) {
  // Acts once, at its first disable: it takes its sibling out of the parent whose children are
  // being deactivated, then switches it off. Clearing the pointer keeps a later disable from doing
  // it again.
  struct Saboteur : Recorder {
    using Recorder::Recorder;
    Engine* owner = nullptr;
    SceneObject* victim = nullptr;
    void OnDisable() override {
      Note("disable");
      if (victim != nullptr) {
        victim->SetParent(nullptr);  // pulls a sibling out of the walk
        victim->SetActive(false);
        victim = nullptr;
      }
    }
  };
  SceneObject& root = engine.CreateObject("Root");
  SceneObject& first = engine.CreateObject("First", &root);
  SceneObject& second = engine.CreateObject("Second", &root);
  auto& saboteur = first.AddComponent<Saboteur>(&journal, "s");
  saboteur.victim = &second;
  AddRecorder(second, "v");
  journal.clear();
  root.SetActive(false);
  EXPECT_EQ(second.Parent(), nullptr);
  EXPECT_FALSE(second.ActiveSelf());
  // One disable for the victim: it was still enabled when detached, its own SetActive(false)
  // disabled it, and the walk over the old parent did not disable it again.
  EXPECT_EQ(journal, (Journal{"s:disable", "v:disable"}));
}

TEST_F(Lifecycle, FindsComponentsOnTheObjectItsAncestorsAndTheScene) {
  SceneObject& root = engine.CreateObject("Root");
  SceneObject& leaf = engine.CreateObject("Leaf", &engine.CreateObject("Mid", &root));
  auto& marker = root.AddComponent<test::Marker>();
  Recorder& recorder = AddRecorder(leaf, "r");
  EXPECT_EQ(leaf.GetComponent<test::Marker>(), nullptr);
  // Climbs two levels, through an object without a Marker, so a look at the direct parent alone
  // would fail.
  EXPECT_EQ(leaf.GetComponentInParent<test::Marker>(), &marker);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &recorder);
  EXPECT_EQ(engine.FindComponent<Recorder>(), &recorder);
  EXPECT_EQ(engine.ActiveScene().Find("Root/Mid/Leaf"), &leaf);
  EXPECT_EQ(leaf.Path(), "Root/Mid/Leaf");
  leaf.SetActive(false);
  EXPECT_EQ(engine.FindComponent<Recorder>(), nullptr) << "the scene search skips inactive objects";
  // Passing true includes inactive objects, which finds the recorder that the scene search has
  // just skipped.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &recorder);
}

TEST_F(Lifecycle, EverySearchSkipsComponentsMarkedForDestruction) {
  SceneObject& root = engine.CreateObject("Root");
  SceneObject& leaf = engine.CreateObject("Leaf", &root);
  auto& doomed = root.AddComponent<test::Marker>();
  std::vector<test::Marker*> found;
  // Each search is reduced to a count so that the same two loops can check them all. The shared
  // vector is cleared first, so results of an earlier search cannot be counted.
  const std::pair<const char*, std::function<std::size_t()>> searches[] = {
      {"GetComponent", [&] { return root.GetComponent<test::Marker>() ? 1u : 0u; }},
      {"GetComponents",
       [&] {
         found.clear();
         root.GetComponents(found);
         return found.size();
       }},
      {"GetComponentInParent", [&] { return leaf.GetComponentInParent<test::Marker>() ? 1u : 0u; }},
      {"GetComponentInChildren",
       [&] { return root.GetComponentInChildren<test::Marker>() ? 1u : 0u; }},
      {"GetComponentsInChildren",
       [&] {
         found.clear();
         root.GetComponentsInChildren(found);
         return found.size();
       }},
      {"FindComponent", [&] { return engine.FindComponent<test::Marker>() ? 1u : 0u; }},
      {"FindComponents",
       [&] {
         found.clear();
         engine.FindComponents(found);
         return found.size();
       }},
  };
  // Finding the marker beforehand proves that each search reaches it, so the zeros below can come
  // only from the mark.
  for (const auto& [name, search] : searches) EXPECT_EQ(search(), 1u) << name;
  // No frame runs after this, so the component has not been deleted yet; the searches have to
  // respect the mark itself.
  engine.Destroy(doomed);
  for (const auto& [name, search] : searches) EXPECT_EQ(search(), 0u) << name << " after Destroy";
}

// Loads a scene from one of its hooks, as a menu button or the end of a level does.
class LoadsFromHook : public Recorder {
 public:
  LoadsFromHook(Journal* journal, std::string hook) : Recorder(journal, "loader"), _hook(hook) {}
  void OnFirstFrame() override { LoadIf("first"); }
  void OnFrame() override { LoadIf("frame"); }
  void OnDestroy() override { LoadIf("destroy"); }

 private:
  // Makes two requests in a row, so the test can tell which one wins, and journals the answer to
  // the second, for example "loader:frame asked". The answer only says that the text was accepted;
  // the scene changes later.
  void LoadIf(const std::string& hook) {
    if (hook != _hook) return;
    Engine& engine = GetEngine();
    engine.LoadSceneFromText(R"({"objects": [{"name": "Wrong"}]})", "wrong");
    const bool sound = engine.LoadSceneFromText(
        R"({"objects": [{"name": "Next", "components": [{"type": "Recorder", "_label": "next"}]}]})",
        "next");
    Note(hook + (sound ? " asked" : " refused"));
  }
  std::string _hook;
};

class LoadFromHook : public Lifecycle, public ::testing::WithParamInterface<const char*> {};

// Loading at once would delete the scene, the loader with it, while the frame walks it.
TEST_P(LoadFromHook, WaitsForTheEndOfTheFrameAndTheLastRequestWins) {
  SceneObject& holder = engine.CreateObject("Loader");
  holder.AddComponent<LoadsFromHook>(&journal, GetParam());
  AddRecorder(engine.CreateObject("Other"), "other");
  // The destroy hook runs only if the loader is on its way out, so in this case it is marked
  // before the frame. Its request then comes from the end of that frame.
  if (std::string(GetParam()) == "destroy") engine.Destroy(holder);
  journal.clear();

  engine.RunFrame(0.01f);
  const std::string asked = std::string("loader:") + GetParam() + " asked";
  EXPECT_TRUE(std::find(journal.begin(), journal.end(), asked) != journal.end()) << asked;
  EXPECT_EQ(journal.back(), "other:destroy") << "the old scene goes last, at the end of the frame";
  EXPECT_TRUE(std::find(journal.begin(), journal.end(), "other:frame") != journal.end())
      << "the frame went on over the old scene";
  EXPECT_EQ(engine.ActiveScene().Name(), "next");
  EXPECT_NE(engine.ActiveScene().Find("Next"), nullptr);
  EXPECT_EQ(engine.ActiveScene().Find("Other"), nullptr);
}

// The strings must match those that LoadsFromHook hands to LoadIf; any other value would never
// request a scene.
INSTANTIATE_TEST_SUITE_P(Hooks, LoadFromHook, ::testing::Values("first", "frame", "destroy"));

TEST_F(Lifecycle, TheLoaderSaysWhetherAHookLoadWasSound) {
  struct BadLoader : Component {
    // Starts true, so a false afterwards proves that the hook ran and was told of the failure
    // within the same frame.
    bool loaded = true;
    void OnFrame() override { loaded = GetEngine().LoadSceneFromText("{", "broken"); }
  };
  LogCapture log;
  auto& loader = engine.CreateObject("Loader").AddComponent<BadLoader>();
  engine.RunFrame(kFrame);
  EXPECT_FALSE(loader.loaded);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(engine.ActiveScene().Find("Loader"), nullptr) << "the scene stays";
}

TEST_F(Lifecycle, UnloadingRunsDestroyHooksRootByRootAndUnloadsRootsAddedMeanwhile) {
  // Journals its own destruction first, then creates a new root while the scene is being torn
  // down, which makes the list of roots grow during the walk.
  struct AddsARoot : Recorder {
    using Recorder::Recorder;
    void OnDestroy() override {
      Recorder::OnDestroy();
      AddRecorderTo(GetEngine().CreateObject("Late"));
    }
    void AddRecorderTo(SceneObject& object) { object.AddComponent<Recorder>(_journal, "late"); }
  };
  AddRecorder(engine.CreateObject("A"), "a");
  SceneObject& b = engine.CreateObject("B");
  b.AddComponent<AddsARoot>(&journal, "b");
  AddRecorder(engine.CreateObject("B1", &b), "b1");
  AddRecorder(engine.CreateObject("C"), "c");
  journal.clear();
  EXPECT_EQ(engine.ActiveScene().ObjectCount(), 4u);

  ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": []})", "empty"));
  // Called outside a frame, the load is complete on return. Root a is finished before b begins;
  // within b the whole subtree is disabled first, then destroyed from the parent down. The late
  // root appears between b:destroy and b1:destroy and is unloaded after c, the last of the
  // original roots.
  EXPECT_EQ(journal, (Journal{"a:disable", "a:destroy", "b:disable", "b1:disable", "b:destroy",
                              "late:create", "late:enable", "b1:destroy", "c:disable", "c:destroy",
                              "late:disable", "late:destroy"}));
  EXPECT_TRUE(engine.ActiveScene().Roots().empty());
  EXPECT_EQ(engine.ActiveScene().ObjectCount(), 0u);
  EXPECT_EQ(engine.ComponentCount(), 0u);
}

// The game relies on creation order: a component switched off and on again keeps its turn, and
// what a hook switches during the frame's walk takes effect as it would in a walk over every
// component: switched off before its turn, it is skipped; on again after the walk's place, it
// has its turn now; before it, at the next frame.
TEST_F(Lifecycle, FrameHooksRunInCreationOrderWhateverIsSwitchedDuringTheWalk) {
  struct Switcher : Recorder {
    using Recorder::Recorder;
    std::function<void()> onFrame;
    void OnFrame() override {
      Recorder::OnFrame();
      // The callback is moved out before it is called, so it runs in one frame only and the later
      // frames show just its lasting effects.
      if (onFrame) std::exchange(onFrame, nullptr)();
    }
  };
  auto add = [&](const char* label) -> Switcher& {
    return engine.CreateObject(label).AddComponent<Switcher>(&journal, label);
  };
  Switcher& z = add("z");
  Switcher& a = add("a");
  Switcher& b = add("b");
  Switcher& c = add("c");
  Switcher& d = add("d");
  engine.RunFrame(0.02f);  // one physics step; the next two frames take none
  // These switches happen between frames. Turning a off and on must not move it behind the others,
  // and z and c stay off until b's hook enables them.
  z.SetEnabled(false);
  c.SetEnabled(false);
  a.SetEnabled(false);
  a.SetEnabled(true);
  // Runs in b's turn: z's place has passed, so it waits for the next frame; c is still ahead and
  // runs in this one; d is skipped; a has had its turn and must not get a second.
  b.onFrame = [&] {
    z.SetEnabled(true);
    c.SetEnabled(true);
    d.SetEnabled(false);
    a.SetEnabled(false);
    a.SetEnabled(true);
  };
  // Keeps only step and frame entries, because the switching also journals enables and disables
  // that are not under test.
  auto framesOf = [&](auto run) {
    journal.clear();
    run();
    Journal frames;
    for (const std::string& entry : journal) {
      if (entry.ends_with(":frame") || entry.ends_with(":step")) frames.push_back(entry);
    }
    return frames;
  };
  EXPECT_EQ(framesOf([&] { engine.RunFrame(0.005f); }), (Journal{"a:frame", "b:frame", "c:frame"}));
  EXPECT_EQ(framesOf([&] { engine.RunFrame(0.005f); }),
            (Journal{"z:frame", "a:frame", "b:frame", "c:frame"}));
  d.SetEnabled(true);
  // The two short frames left 0.01 s, and 0.02 s more makes 0.03 s, which holds exactly one step.
  EXPECT_EQ(framesOf([&] { engine.RunFrame(0.02f); }),
            (Journal{"z:step", "a:step", "b:step", "c:step", "d:step", "z:frame", "a:frame",
                     "b:frame", "c:frame", "d:frame"}));
}

TEST_F(Lifecycle, AbsurdFrameTimesAreReportedAndClamped) {
  LogCapture log;
  engine.RunFrame(-1.0f);
  // NaN fails every ordered comparison, so a plain test for negative values would let it through.
  engine.RunFrame(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once, not every frame";
  EXPECT_EQ(engine.GetTime().Now(), 0.0);
  engine.RunFrame(5.0f);
  EXPECT_FLOAT_EQ(engine.GetTime().FrameTime(), 0.1f);
}

TEST_F(Lifecycle, PhysicsStepsFollowTheAccumulatedTimeAndReadTheStepLength) {
  struct StepCounter : Component {
    int steps = 0;
    float seenDelta = 0;
    void OnPhysicsStep() override {
      ++steps;
      seenDelta = GetTime().DeltaTime();
    }
  };
  auto& counter = engine.CreateObject("Counter").AddComponent<StepCounter>();
  // The 50 steps of 0.02 s add up to one second over 60 frames, so some frames take no step and
  // the count follows time, not frames.
  Frames(60);
  EXPECT_EQ(counter.steps, 50);
  EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);
  // Outside a physics step the same call gives the frame's length again, so the step's value must
  // not linger.
  EXPECT_FLOAT_EQ(engine.GetTime().DeltaTime(), kFrame);
  engine.RunFrame(1.0f);  // a stall: clamped to 0.1 s, five steps
  EXPECT_EQ(counter.steps, 55);
}

// Systems are kept by their type once found; a type asked for before its system was added, and a
// type a system derives from, still find it, and each engine finds only its own.
TEST_F(Lifecycle, SystemsAreFoundByTheirTypeOnceAddedInTheirOwnEngineOnly) {
  struct Base : EngineSystem {};
  struct Derived : Base {};
  // Asks before the system exists, so a remembered "not found" would make the next lookup fail.
  EXPECT_EQ(engine.GetSystem<Derived>(), nullptr);
  auto owned = std::make_unique<Derived>();
  // Taken before the move, since the unique_ptr is null once the engine owns the system.
  Derived* added = owned.get();
  engine.AddSystem(std::move(owned));
  EXPECT_EQ(engine.GetSystem<Derived>(), added);
  EXPECT_EQ(engine.GetSystem<Base>(), added);
  EXPECT_EQ(engine.GetSystem<Derived>(), added) << "again, as it was kept";
  // A second engine in the same process would expose a lookup cache shared between engines.
  Engine other;
  EXPECT_EQ(other.GetSystem<Derived>(), nullptr);
}

}  // namespace
