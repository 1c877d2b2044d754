// The engine's hot paths: routines, events, the frame loop over a full scene, and activation.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "BenchComponents.h"
#include "platform/event/Event.h"
#include "platform/routine/FramePool.h"

namespace {

using bench::kFrame;
using engine::Engine;
using engine::FramePool;
using engine::Routine;
using engine::SceneObject;
using engine::WaitFrame;

class RoutineOwner : public engine::Component {
 public:
  Routine WaitsOneFrame() { co_await WaitFrame{}; }
  Routine Ticks() {
    while (true) co_await WaitFrame{};
  }
  void StartTicking(int count) {
    for (int i = 0; i < count; ++i) StartRoutine(Ticks());
  }
};

// Frames taken from the heap while the benchmark ran; anything but 0 means the pool was cold.
void ReportHeapFrames(benchmark::State& state, std::size_t before) {
  state.counters["heap_frames"] = static_cast<double>(FramePool::HeapAllocations() - before);
}

// Creating a routine and running its first step up to its wait. The routines are let finish
// in batches, outside the timing, so that the scheduler's tables stay the same size.
void BM_StartRoutine(benchmark::State& state) {
  constexpr int kBatch = 1000;
  Engine engine;
  auto& owner = engine.CreateObject("Owner").AddComponent<RoutineOwner>();
  // One full batch first, so that the pool and the tables already hold a batch.
  for (int i = 0; i < kBatch; ++i) {
    benchmark::DoNotOptimize(owner.StartRoutine(owner.WaitsOneFrame()));
  }
  engine.RunFrame(kFrame);

  const std::size_t heapBefore = FramePool::HeapAllocations();
  int pending = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(owner.StartRoutine(owner.WaitsOneFrame()));
    if (++pending == kBatch) {
      state.PauseTiming();
      engine.RunFrame(kFrame);
      pending = 0;
      state.ResumeTiming();
    }
  }
  ReportHeapFrames(state, heapBefore);
}
BENCHMARK(BM_StartRoutine);

// A whole frame in which every routine resumes once and waits again.
void BM_ResumeFrameWaits(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  auto& owner = engine.CreateObject("Owner").AddComponent<RoutineOwner>();
  owner.StartTicking(count);
  engine.RunFrame(kFrame);

  const std::size_t heapBefore = FramePool::HeapAllocations();
  for (auto _ : state) engine.RunFrame(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
  ReportHeapFrames(state, heapBefore);
}
BENCHMARK(BM_ResumeFrameWaits)->Arg(100)->Arg(1000);

void BM_RaiseEvent(benchmark::State& state) {
  constexpr int kSubscribers = 10;
  Engine engine;
  SceneObject& object = engine.CreateObject("Listeners");
  engine::Event<float> beat;
  for (int i = 0; i < kSubscribers; ++i) {
    beat.Subscribe(&object.AddComponent<bench::Listener>(), &bench::Listener::OnBeat);
  }
  for (auto _ : state) {
    beat.Raise(1.0f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSubscribers);
}
BENCHMARK(BM_RaiseEvent);

constexpr int kSceneObjects = 1000;
constexpr int kSceneComponentsEach = 10;
constexpr int kSceneMovers = kSceneObjects * kSceneComponentsEach / 2;

// A level-sized scene: half the components move their object every frame, half have no
// per-frame hook. The all-idle run shows what the frame loop costs for components it skips.
void BM_FrameOfBusyScene(benchmark::State& state) {
  const bool withMovers = state.range(0) == kSceneMovers;
  Engine engine;
  for (int i = 0; i < kSceneObjects; ++i) {
    SceneObject& object = engine.CreateObject("Prop");
    if (withMovers) {
      bench::AddFiller(object, kSceneComponentsEach);
    } else {
      for (int c = 0; c < kSceneComponentsEach; ++c) object.AddComponent<bench::Idle>();
    }
  }
  engine.RunFrame(kFrame);  // first-frame hooks out of the way

  for (auto _ : state) engine.RunFrame(kFrame);
  state.SetItemsProcessed(state.iterations() * kSceneObjects * kSceneComponentsEach);
}
BENCHMARK(BM_FrameOfBusyScene)
    ->ArgName("movers")
    ->Arg(kSceneMovers)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// Taking an object out of play and back, as a pool does. Deactivation ends the routines of each
// of its components, so the count of routines running elsewhere in the scene is the argument.
void BM_ActivateDeactivate(benchmark::State& state) {
  constexpr int kComponents = 10;
  Engine engine;
  engine.CreateObject("Background")
      .AddComponent<RoutineOwner>()
      .StartTicking(static_cast<int>(state.range(0)));
  SceneObject& pooled = engine.CreateObject("Pooled");
  bench::AddFiller(pooled, kComponents);
  engine.RunFrame(kFrame);

  for (auto _ : state) {
    pooled.SetActive(false);
    pooled.SetActive(true);
  }
}
BENCHMARK(BM_ActivateDeactivate)->ArgName("routines_elsewhere")->Arg(0)->Arg(1000);

// Unloading a scene of many top-level objects, each with a component: every one is disabled,
// gets its destroy hook and is deleted. Its cost must grow with the count, not its square.
void BM_UnloadScene(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < count; ++i) engine.CreateObject("Prop").AddComponent<bench::Idle>();
    state.ResumeTiming();
    engine.LoadSceneFromText(R"({"objects": []})", "empty");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UnloadScene)
    ->ArgName("objects")
    ->Arg(25000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
