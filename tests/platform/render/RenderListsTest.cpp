// The systems' own lists of what they serve hold, frame after frame of a running level with its
// pools busy, exactly what a scan of the whole scene would find, in the same order.

#include <vector>

#include "core/GameStatesManager.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderLists.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// The reference for the lists: FindComponents gathers from the whole scene, then whatever is
// inactive or disabled is dropped. Erasing keeps the order of what is left, so the order can be
// compared too.
template <class T>
std::vector<T*> Scanned(Engine& engine) {
  std::vector<T*> found;
  engine.FindComponents(found);
  std::erase_if(found, [](T* component) { return !component->IsActiveAndEnabled(); });
  return found;
}

// Copies the served entries into a plain vector, so that a comparison with Scanned covers each
// pointer and its place, not just the count.
template <class T>
std::vector<T*> Listed(const ServedList<T>& list) {
  std::vector<T*> listed;
  list.CopyTo(listed);
  return listed;
}

TEST(RenderLists, HoldWhatTheSceneHoldsInCreationOrderWhileTheLevelRuns) {
  test::RegisterTestComponents();
  Engine engine(EngineSettings{GAME_DATA_DIR, 7});
  ASSERT_TRUE(engine.LoadSceneList());
  ASSERT_TRUE(engine.LoadSceneNow(0));
  engine.RunFrame(1.0f / 60.0f);
  engine.RunFrame(1.0f / 60.0f);
  GameStatesManager::Instance->CallLevelStart();
  RenderLists& lists = RenderLists::Of(engine);
  ParticleSystem& particles = ParticleSystem::Of(engine);
  // At a sixtieth of a second each, 1200 frames make 20 seconds of play. ASSERT stops at the first
  // frame that differs, so the number in the message tells when list and scene parted.
  for (int frame = 0; frame < 1200; ++frame) {
    engine.RunFrame(1.0f / 60.0f);
    ASSERT_EQ(Listed(lists.Meshes()), Scanned<MeshRenderer>(engine)) << "frame " << frame;
    ASSERT_EQ(Listed(particles.Effects()), Scanned<ParticleEffect>(engine)) << "frame " << frame;
    // The scan keeps creation order, so its front is the camera expected; with none enabled the
    // list must give null.
    const std::vector<Camera*> cameras = Scanned<Camera>(engine);
    ASSERT_EQ(lists.MainCamera(), cameras.empty() ? nullptr : cameras.front());
  }
}

TEST(RenderLists, TheMainCameraIsTheFirstEnabledOneAndDestroyedOnesAreSkippedAtOnce) {
  test::RegisterTestComponents();
  Engine engine;
  auto& first = engine.CreateObject("First").AddComponent<Camera>();
  auto& second = engine.CreateObject("Second").AddComponent<Camera>();
  RenderLists& lists = RenderLists::Of(engine);
  EXPECT_EQ(lists.MainCamera(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(lists.MainCamera(), &second);
  first.SetEnabled(true);
  EXPECT_EQ(lists.MainCamera(), &first) << "back in its place in creation order";
  engine.Destroy(first);
  EXPECT_EQ(lists.MainCamera(), &second) << "marked for destruction, skipped before the frame ends";
  // The marked camera goes with this frame, so `first` must not be used from here on.
  engine.RunFrame(0.01f);
  EXPECT_EQ(lists.MainCamera(), &second);
}

}  // namespace
