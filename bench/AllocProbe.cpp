// Counts heap allocations in steady play: builds a level-sized scene that keeps routines,
// events and pooled objects busy, lets it warm up, then counts every operator new over a run of
// frames. The engine promises none; --require-zero turns a count above 0 into a failure.
// --level plays the first level's road instead, and --fight the same level won through its boss
// fight; the few frames in which the level moves on (a new state, the victory) log it and report
// it, and are counted apart from the steady ones.
//
// To see who allocates: gdb -ex 'break AllocatedInSteadyFrame' -ex run --args alloc_probe

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "BenchComponents.h"
#include "GameComponents.h"
#include "core/GameStatesManager.h"
#include "platform/event/Event.h"
#include "platform/routine/FramePool.h"
#include "support/LevelRun.h"

namespace {

std::atomic<std::size_t> gAllocations{0};
std::atomic<std::size_t> gBytes{0};
std::atomic<bool> gInSteadyFrames{false};
volatile std::size_t gLastSteadySize = 0;

}  // namespace

// A place for a breakpoint: called on every allocation made during the counted frames.
[[gnu::noinline]] void AllocatedInSteadyFrame(std::size_t size) {
  gLastSteadySize = size;
}

namespace {

void* TryAllocate(std::size_t size, std::size_t alignment) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  gBytes.fetch_add(size, std::memory_order_relaxed);
  if (gInSteadyFrames.load(std::memory_order_relaxed)) AllocatedInSteadyFrame(size);
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* Allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
  void* memory = TryAllocate(size, alignment);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

void Release(void* memory) noexcept {
  std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return TryAllocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return TryAllocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return TryAllocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return TryAllocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory) noexcept {
  Release(memory);
}
void operator delete[](void* memory) noexcept {
  Release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  Release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  Release(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
  Release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
  Release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  Release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
  Release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  Release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  Release(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(memory);
}

namespace {

using bench::kFrame;
using engine::Engine;
using engine::Routine;
using engine::SceneObject;
using engine::Vec3;

constexpr int kObjects = 1000;
constexpr int kComponentsEach = 10;
constexpr int kListeners = 20;
constexpr int kPatrolObjects = 100;  // two patrols each: 200 routines
constexpr int kPooled = 32;
constexpr int kWarmUpFrames = 120;
constexpr int kCountedFrames = 600;

// What the scene did, so that a count of 0 cannot come from a scene that stood still.
struct Activity {
  std::size_t handedOut = 0;
  std::size_t returned = 0;
  std::size_t rounds = 0;
  std::size_t raises = 0;
};
Activity gActivity;

// Walks in legs, each a frame wait, a nested turn on the physics step and a pause, then starts
// its next round before this one ends, as a looping behaviour does.
class Patrol : public engine::Component {
 public:
  void Configure(int legs, float pause) {
    _legs = legs;
    _pause = pause;
  }
  void OnEnable() override { StartRound(); }

 private:
  void StartRound() { StartRoutine(Patrolling()); }
  Routine Turning() {
    co_await engine::WaitPhysicsStep{};
    Object().SetLocalRotation(Object().LocalRotation() * kTurn);
  }
  Routine Patrolling() {
    for (int leg = 0; leg < _legs; ++leg) {
      co_await engine::WaitFrame{};
      co_await Turning();
      co_await engine::WaitSeconds{_pause};
      Object().SetLocalPosition(Object().LocalPosition() + Vec3{0.1f, 0.0f, 0.0f});
    }
    ++gActivity.rounds;
    StartRound();
  }

  static inline const engine::Quat kTurn = engine::EulerToQuat({0.0f, 5.0f, 0.0f});
  int _legs = 1;
  float _pause = 0.1f;
};

// A pooled object's life: out for a while, then back to the pool by deactivating itself from
// its own routine.
class Lifetime : public engine::Component {
 public:
  void OnEnable() override { StartRoutine(Living()); }

 private:
  Routine Living() {
    co_await engine::WaitSeconds{0.25f};
    co_await engine::WaitFrame{};
    ++gActivity.returned;
    Object().SetActive(false);
  }
};

// Hands out one free pooled object a frame.
class Spawner : public engine::Component {
 public:
  void SetPool(std::vector<SceneObject*> pool) { _pool = std::move(pool); }
  void OnFrame() override {
    for (std::size_t tried = 0; tried < _pool.size(); ++tried) {
      SceneObject& candidate = *_pool[_next];
      _next = (_next + 1) % _pool.size();
      if (!candidate.ActiveSelf()) {
        ++gActivity.handedOut;
        candidate.SetActive(true);
        return;
      }
    }
  }

 private:
  std::vector<SceneObject*> _pool;
  std::size_t _next = 0;
};

class Broadcaster : public engine::Component {
 public:
  engine::Event<float> OnBeat;
  void OnFrame() override {
    ++gActivity.raises;
    OnBeat.Raise(GetTime().DeltaTime());
  }
};

// 1,000 objects with 10 components each; what is not a special role is filler, half of it
// moving every frame.
void BuildLevel(Engine& engine) {
  SceneObject& director = engine.CreateObject("Director");
  auto& broadcaster = director.AddComponent<Broadcaster>();
  auto& spawner = director.AddComponent<Spawner>();
  bench::AddFiller(director, kComponentsEach - 2);
  int made = 1;

  for (int i = 0; i < kListeners; ++i, ++made) {
    SceneObject& object = engine.CreateObject("Listener");
    broadcaster.OnBeat.Subscribe(&object.AddComponent<bench::Listener>(), &bench::Listener::OnBeat);
    bench::AddFiller(object, kComponentsEach - 1);
  }

  for (int i = 0; i < kPatrolObjects; ++i, ++made) {
    SceneObject& object = engine.CreateObject("Patrol");
    object.AddComponent<Patrol>().Configure(1 + i % 4, 0.05f + 0.01f * static_cast<float>(i % 7));
    object.AddComponent<Patrol>().Configure(1 + i % 3, 0.08f + 0.02f * static_cast<float>(i % 5));
    bench::AddFiller(object, kComponentsEach - 2);
  }

  std::vector<SceneObject*> pool;
  for (int i = 0; i < kPooled; ++i, ++made) {
    SceneObject& object = engine.CreateObject("Pooled");
    object.SetActive(false);  // in the pool until the spawner hands it out
    object.AddComponent<Lifetime>();
    bench::AddFiller(object, kComponentsEach - 1);
    pool.push_back(&object);
  }
  spawner.SetPool(std::move(pool));

  for (; made < kObjects; ++made) bench::AddFiller(engine.CreateObject("Prop"), kComponentsEach);
}

// A level played as a player would: the tap that starts it and the finger sweeping the
// machine across the road, so that the counted frames are full of traffic, items and pieces
// flying into the ray, until the machine reaches the arena, whatever the level's time. The same
// level won with the taps of the duel script: the counted frames go on from the road through
// the arrival at the arena, the duel, the boss's destruction and its absorption, and end with
// the victory. A level that gets to neither within the stuck frames is reported.
constexpr int kLevelWarmUpFrames = 300;
constexpr int kLevelStuckFrames = 120 * 60;

// Hears the victory, so that a count of the fight cannot come from a fight that was not won.
struct VictoryWatch : engine::Component {
  void Victory(float /*delay*/) { won = true; }
  bool won = false;
};

struct Count {
  std::size_t allocations = 0;
  std::size_t bytes = 0;
  std::size_t heapFrames = 0;
  int frames = 0;
  // Frames in which the level moves on (a new state, the victory): they log and report, so
  // they are the level's moments, not steady frames.
  int moments = 0;
  std::size_t momentAllocations = 0;
};

// Counts the allocations of the steady frames of the synthetic scene (level 0) or of a level,
// on the road or (`fight`) through its won boss fight.
bool Measure(int level, bool fight, Count& count) {
  Engine engine(engine::EngineSettings{GAME_DATA_DIR, 1});
  test::LevelRun run(engine, fight ? "tools/scripts/duel.txt" : "tools/scripts/sweep.txt");
  run.SetLevel(level);
  const auto frame = [&] { level > 0 ? run.Frame() : engine.RunFrame(kFrame); };
  if (level > 0) {
    std::string error;
    if (!run.Start(error)) {
      std::fprintf(stderr, "level %d could not be played: %s\n", level, error.c_str());
      return false;
    }
  } else {
    BuildLevel(engine);
  }
  for (int i = 0; i < (level > 0 ? kLevelWarmUpFrames : kWarmUpFrames); ++i) frame();
  if (level > 0 && (!GameStatesManager::Instance ||
                    GameStatesManager::Instance->State() != GameState::Gameplay)) {
    std::fprintf(stderr, "level %d did not start\n", level);
    return false;
  }

  VictoryWatch* watch = nullptr;
  if (fight) {
    watch = &GameStatesManager::Instance->Object().AddComponent<VictoryWatch>();
    GameStatesManager::Instance->OnVictory.Subscribe(watch, &VictoryWatch::Victory);
  }
  const std::size_t allocationsBefore = gAllocations.load();
  const std::size_t bytesBefore = gBytes.load();
  const std::size_t heapFramesBefore = engine::FramePool::HeapAllocations();
  std::size_t momentBytes = 0;
  gActivity = {};
  gInSteadyFrames = true;
  // The road ends at the arena; the fight ends with the victory, and the screens that follow it
  // are the level's end.
  const auto over = [&] {
    if (level == 0) return count.frames == kCountedFrames;
    return fight ? watch->won : GameStatesManager::Instance->State() != GameState::Gameplay;
  };
  while (!over() && count.frames < kLevelStuckFrames) {
    const GameState stateBefore = level > 0 ? GameStatesManager::Instance->State() : GameState{};
    const bool wonBefore = watch != nullptr && watch->won;
    const std::size_t before = gAllocations.load();
    const std::size_t bytesBeforeFrame = gBytes.load();
    frame();
    ++count.frames;
    if (level > 0 && (GameStatesManager::Instance->State() != stateBefore ||
                      (watch != nullptr && watch->won != wonBefore))) {
      ++count.moments;
      count.momentAllocations += gAllocations.load() - before;
      momentBytes += gBytes.load() - bytesBeforeFrame;
    }
  }
  gInSteadyFrames = false;
  count.allocations = gAllocations.load() - allocationsBefore - count.momentAllocations;
  count.bytes = gBytes.load() - bytesBefore - momentBytes;
  count.heapFrames = engine::FramePool::HeapAllocations() - heapFramesBefore;
  std::printf("scene %d: %zu components, %zu routines running\n", engine.ActiveSceneIndex(),
              engine.ComponentCount(), engine.GetScheduler().RunningCount());
  if (!over()) {
    std::fprintf(stderr, "level %d is stuck: %d frames did not reach %s\n", level, count.frames,
                 fight ? "the victory" : "the arena");
    return false;
  }
  return true;
}

void Report(const std::string& what, const Count& count) {
  const int steady = count.frames - count.moments;
  if (count.moments > 0) {
    std::printf("%s: the %d moments (new states, the victory) took %zu allocations\n", what.c_str(),
                count.moments, count.momentAllocations);
  }
  std::printf("%s: heap allocations per steady frame: %g\n", what.c_str(),
              static_cast<double>(count.allocations) / steady);
  std::printf("%s: heap allocations in %d steady frames: %zu (%zu bytes, %zu for routine frames)\n",
              what.c_str(), steady, count.allocations, count.bytes, count.heapFrames);
}

}  // namespace

// --level: every level scene of the scene list in turn; --scene N: level N alone; --fight:
// through the boss fight of the first level (or of --scene N).
int main(int argc, char** argv) {
  bool requireZero = false;
  bool levels = false;
  bool fight = false;
  int onlyLevel = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--require-zero") == 0) {
      requireZero = true;
    } else if (std::strcmp(argv[i], "--level") == 0) {
      levels = true;
    } else if (std::strcmp(argv[i], "--fight") == 0) {
      fight = true;
    } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      onlyLevel = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--require-zero] [--level | --scene N] [--fight]\n", argv[0]);
      return 2;
    }
  }
  RegisterGameComponents();

  std::vector<int> runs;
  if (onlyLevel > 0) {
    runs.push_back(onlyLevel);
  } else if (fight) {
    runs.push_back(1);
  } else if (levels) {
    for (int level = 1; level <= test::LevelSceneCount(); ++level) runs.push_back(level);
  } else {
    runs.push_back(0);
  }
  bool allocated = false;
  for (const int level : runs) {
    Count count;
    if (!Measure(level, fight, count)) return 1;
    Report(level > 0 ? "level " + std::to_string(level) : "synthetic scene", count);
    allocated = allocated || count.allocations > 0;
    if (level == 0) {
      std::printf(
          "in %d frames: %zu objects handed out, %zu returned, %zu patrol rounds, %zu raises\n",
          kCountedFrames, gActivity.handedOut, gActivity.returned, gActivity.rounds,
          gActivity.raises);
      const bool stoodStill = gActivity.handedOut == 0 || gActivity.returned == 0 ||
                              gActivity.rounds == 0 || gActivity.raises == 0;
      if (stoodStill) {
        std::fprintf(stderr, "the scene stood still, so the count says nothing\n");
        return 1;
      }
    }
  }
  return requireZero && allocated ? 1 : 0;
}
