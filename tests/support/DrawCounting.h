#pragma once
// The level draw-call tests: a phone's budget of draw calls a frame, and the offscreen picture
// they count on, a small one since the number of draws does not depend on the size.

#include <memory>
#include <string>

#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderComponents.h"
#include "support/Journal.h"

namespace test {

inline constexpr int kDrawCallBudget = 60;
inline constexpr int kDrawCountWidth = 135;
inline constexpr int kDrawCountHeight = 240;

// Registers the game's and the renderer's components and makes the picture; null, with the
// reason in `error`, where offscreen GL is not available.
inline std::unique_ptr<engine::OffscreenContext> StartDrawCounting(std::string& error) {
  RegisterTestComponents();
  engine::RegisterRenderComponents();
  return engine::OffscreenContext::Create(kDrawCountWidth, kDrawCountHeight, error);
}

}  // namespace test
