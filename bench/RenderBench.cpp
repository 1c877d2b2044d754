// The renderer's cost for a busy frame: 500 mesh renderers of five mesh and material pairs
// along the road, drawn offscreen at the phone's portrait size on Mesa's software rasterizer.
// Reports draw calls and instances per frame; the time is a whole frame, GL work included.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"

namespace {

using engine::Vec3;
using engine::Vec4;

struct Kind {
  const char* mesh;
  const char* material;
  Vec4 colour;
};

// Cars, barrels, trees, cones and the see-through ray, in palette colours.
constexpr Kind kKinds[] = {
    {"box", "lit", {1.0f, 0x6B / 255.0f, 0x6B / 255.0f, 1.0f}},
    {"cylinder", "lit", {0x4D / 255.0f, 0x96 / 255.0f, 1.0f, 1.0f}},
    {"sphere", "lit", {0x3E / 255.0f, 0x9C / 255.0f, 0x4B / 255.0f, 1.0f}},
    {"cone", "lit", {1.0f, 0x9F / 255.0f, 0x1C / 255.0f, 1.0f}},
    {"box", "transparent", {0.0f, 0xE5 / 255.0f, 1.0f, 0.35f}},
};

void BuildBusyScene(engine::Engine& engine) {
  engine::SceneObject& camera = engine.CreateObject("Camera");
  camera.SetLocalPose({0, 7, -9}, engine::EulerToQuat({25, 0, 0}));
  camera.AddComponent<engine::Camera>();
  for (int i = 0; i < 500; ++i) {
    const Kind& kind = kKinds[i % 5];
    engine::SceneObject& object = engine.CreateObject("Renderer " + std::to_string(i));
    object.SetLocalPosition(Vec3(static_cast<float>(i % 10) - 4.5f, 0.5f, 2.0f + i / 10 * 2.0f));
    object.SetLocalScale(Vec3(0.8f));
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(kind.mesh);
    renderer.SetMaterial(kind.material);
    renderer.SetColour(kind.colour);
    // Half of them move every frame, as traffic does, so their matrices change.
    if (i % 2 == 0) object.AddComponent<bench::Mover>();
  }
}

void BM_RenderBusyFrame(benchmark::State& state) {
  std::string error;
  const auto context =
      engine::OffscreenContext::Create(540, 960, error, static_cast<int>(state.range(0)));
  if (!context) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Engine engine;
  auto owned = std::make_unique<engine::Renderer>();
  const engine::Renderer& renderer = *owned;
  engine.AddSystem(std::move(owned));
  engine.GetInput().SetScreen(540, 960, {0, 0, 540, 960});
  BuildBusyScene(engine);

  auto frame = [&] {
    context->BeginFrame();
    engine.RunFrame(bench::kFrame);
    context->EndFrame();
  };
  frame();  // the first frame builds the shaders and buffers
  for (auto _ : state) frame();
  state.counters["draw_calls"] = renderer.Stats().drawCalls;
  state.counters["instances"] = renderer.Stats().meshInstances;
}
BENCHMARK(BM_RenderBusyFrame)->ArgName("samples")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
