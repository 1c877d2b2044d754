#include "ui/SafeArea.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

void SafeArea::OnCreate() {
  _panelRect = GetComponent<engine::UiRect>();
  if (!_panelRect) {
    engine::Log::Error("SafeArea on \"" + Object().Path() + "\": the object has no UiRect");
    return;
  }
  UpdateSafeArea();
}

// The anchors are fractions of the parent's size, so the panel should sit directly on the
// canvas, whose area is the whole screen.
void SafeArea::UpdateSafeArea() {
  const engine::Input& input = GetEngine().GetInput();
  const engine::PixelRect& safe = input.SafeArea();
  const engine::Vec2 screen(static_cast<float>(input.ScreenWidth()),
                            static_cast<float>(input.ScreenHeight()));
  if (!(screen.x > 0 && screen.y > 0)) return;
  _panelRect->SetAnchors(engine::Vec2(safe.x, safe.y) / screen,
                         engine::Vec2(safe.x + safe.width, safe.y + safe.height) / screen);
}
