// Every level's duel bar shows the boss's share in the boss's own colour, the glow of its eyes
// and beams, so that the bar tells at a glance whose fight it is; no two levels share one.

#include <set>
#include <tuple>
#include <vector>

#include "boss/LazerLine.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"
#include "support/Journal.h"
#include "support/LevelRun.h"

using namespace engine;

namespace {

class LevelBossBar : public test::EngineTest {};

TEST_F(LevelBossBar, EveryLevelsBarIsFilledInItsBossBeamColour) {
  ASSERT_TRUE(engine.LoadSceneList());
  std::set<std::tuple<float, float, float>> barColours;
  for (int level = 1; level <= test::LevelSceneCount(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(engine.LoadSceneNow(level));
    Scene& scene = engine.ActiveScene();
    const Vec4 bar =
        scene.Find("Canvas/Safe Frame/Boss Bar/Track/Boss Fill")->GetComponent<Image>()->Colour();
    std::vector<LazerLine*> lasers;
    scene.Find("Final Segment/Arena/Boss")->GetComponentsInChildren(lasers);
    ASSERT_FALSE(lasers.empty()) << "the boss has a laser";
    for (const LazerLine* laser : lasers) {
      const Vec4 beam = laser->Object().GetComponent<LineRenderer>()->Colour();
      EXPECT_EQ(beam, bar) << laser->Object().Path();
    }
    barColours.emplace(bar.x, bar.y, bar.z);
  }
  EXPECT_EQ(barColours.size(), static_cast<std::size_t>(test::LevelSceneCount()))
      << "every boss has a bar of its own colour";
}

}  // namespace
