// A level's components may be driven as soon as the level is loaded, before any of them has had
// its first frame: a handler subscribed elsewhere, a button or a test may call them then. Every
// operation of the components that run routines is called right after the load, and the level
// then plays on.

#include <functional>
#include <ostream>
#include <string>

#include "absorb/AbsorbRay.h"
#include "boss/BossFightSegment.h"
#include "core/GameStatesManager.h"
#include "player/CameraController.h"
#include "player/PlayerMovementController.h"
#include "player/UpgradeManager.h"
#include "road/ItemSpawner.h"
#include "road/RoadGenerator.h"
#include "road/RoadMovement.h"
#include "road/VehicleSpawner.h"
#include "support/Journal.h"
#include "ui/SettingsMenu.h"

using namespace engine;

namespace {

// One frame at 60 frames a second.
constexpr float kFrame = 1.0f / 60.0f;

// One test case: the component's name, which labels the test, and a function that finds the
// component in a given engine and drives it.
struct Operations {
  std::string component;
  std::function<void(Engine&)> call;  // every public operation of the component, in turn
};

// GoogleTest finds this by argument lookup and prints the name for a failing case; a struct
// without a printer is shown as raw bytes.
void PrintTo(const Operations& operations, std::ostream* out) {
  *out << operations.component;
}

// The operations of the level's first active T.
template <class T>
Operations On(std::string name, void (*calls)(T&)) {
  // Name and function pointer are captured by value, because the table's entries outlive this
  // call. The component is looked up only when the case runs, since each case builds its own
  // engine.
  return {name, [name, calls](Engine& engine) {
            if (T* component = engine.FindComponent<T>()) {
              calls(*component);
            } else {
              // A missing or inactive component fails the case; otherwise it would pass without
              // having called anything.
              ADD_FAILURE() << "the level has no active " << name;
            }
          }};
}

class BeforeTheFirstFrame : public ::testing::TestWithParam<Operations> {};

// The calls come straight after the load with no RunFrame between them, which is the whole point:
// adding a frame there would give the components their first frame and empty the test of meaning.
TEST_P(BeforeTheFirstFrame, EveryOperationMayBeCalledRightAfterTheLoad) {
  test::RegisterTestComponents();
  Engine engine(EngineSettings{GAME_DATA_DIR, 1});
  // The scene list is loaded first, because the next line picks its scene by index from it.
  ASSERT_TRUE(engine.LoadSceneList());
  ASSERT_TRUE(engine.LoadSceneNow(1));
  GetParam().call(engine);
  // 30 frames of 1/60 s are half a second of play, in which the components get their first frames
  // after the calls and whatever the calls began is carried on.
  for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
  EXPECT_TRUE(GameStatesManager::Instance) << "the level plays on";
}

// Has static storage, so the lambdas below can use it without a capture and still convert to the
// plain function pointer that On takes.
const Vec3 kAhead(0.0f, 0.0f, 10.0f);

// Each entry names its component type explicitly, since T cannot be deduced from a lambda. A new
// component needs only a new entry here; its name becomes part of a test name, so it must be
// unique and made of letters and digits.
const Operations kOperations[] = {
    On<RoadGenerator>("RoadGenerator",
                      [](RoadGenerator& generator) {
                        generator.GetNextSegmentPosition();
                        generator.StartGenerating();
                        generator.EnableFinalSegment();
                      }),
    On<RoadMovement>("RoadMovement",
                     [](RoadMovement& road) {
                       // Stopping comes first, so it is tried on a road that nothing here has
                       // started; the start then leaves it asked to move for the frames that
                       // follow.
                       road.StopMovement();
                       road.StartMovement();
                     }),
    On<ItemSpawner>("ItemSpawner",
                    [](ItemSpawner& spawner) {
                      // As with the road, the stop meets a spawner not yet started by this case,
                      // and the start is the last word.
                      spawner.StopSpawning();
                      spawner.StartSpawning();
                    }),
    On<VehicleSpawner>("VehicleSpawner",
                       [](VehicleSpawner& spawner) {
                         spawner.StopSpawning();
                         spawner.StartSpawning();
                       }),
    On<GameStatesManager>("GameStatesManager",
                          [](GameStatesManager& manager) {
                            // The start goes first because it moves the state to Gameplay; the
                            // three calls after it leave the state as it is.
                            manager.CallLevelStart();
                            manager.CallFinalSegment();
                            manager.CallFightTap();
                            manager.SendRestartLevelData();
                          }),
    On<AbsorbRay>("AbsorbRay",
                  [](AbsorbRay& ray) {
                    // The ray is switched on, off and then on in its final form, so the parts are
                    // refreshed after all three changes.
                    ray.EnableRay();
                    ray.DisableRay();
                    ray.EnableFinalRay();
                    ray.RefreshParts();
                  }),
    On<PlayerMovementController>("PlayerMovementController",
                                 [](PlayerMovementController& machine) {
                                   machine.StartMovement();
                                   machine.StopMovement();
                                   machine.LookAtPoint(kAhead);
                                   machine.SetAbsorbBossPosition(kAhead, 0.5f);
                                 }),
    On<CameraController>("CameraController",
                         [](CameraController& camera) {
                           camera.ShakeCamera();
                           camera.CameraMove(kAhead);
                           camera.SetUpgradeCameraPosition(1);
                           camera.SetFightCamera();
                           camera.SetFightAxis();
                           camera.SetCameraToAbsorb(0.5f);
                           camera.DefeatCamera(0.5f);
                         }),
    On<UpgradeManager>("UpgradeManager",
                       [](UpgradeManager& upgrades) {
                         // The gain precedes the loss, so the decrease works on progress that has
                         // just been raised.
                         upgrades.IncreaseUpgradeProgress(1000.0f);
                         upgrades.DecreaseUpgradeProgress(10.0f);
                       }),
    On<BossFightSegment>("BossFightSegment",
                         [](BossFightSegment& segment) {
                           // These follow the order of a duel: preparation, fight, a blow, then
                           // the move for the absorption, all within one call and with no frame in
                           // between.
                           segment.PrepareBossFight();
                           segment.StartFight();
                           segment.Attack();
                           segment.MoveToAbsorbPosition(0.5f);
                         }),
    On<SettingsMenu>("SettingsMenu",
                     [](SettingsMenu& menu) {
                       menu.OpenSettings();
                       menu.CloseSettings();
                     }),
};

// Runs the test once for each table entry and names it after the component, as in
// Level1/BeforeTheFirstFrame.EveryOperationMayBeCalledRightAfterTheLoad/RoadMovement, so one
// component can be chosen with a filter.
INSTANTIATE_TEST_SUITE_P(Level1, BeforeTheFirstFrame, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operations>& info) {
                           return info.param.component;
                         });

}  // namespace
