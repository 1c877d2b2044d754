/*
 * After each frame's animations, takes the keyboard's pick, converts its screen box to canvas
 * units and lays the ring round it. The ring is shown and hidden by the alpha of its UiGroup,
 * looked up on the first frame; without that group OnAnimated does nothing.
 */
#include "ui/FocusRing.h"

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

void FocusRing::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_ring", _ring, engine::Required);
  fields.Field("_margin", _margin, engine::Range{0, 1000});
}

void FocusRing::OnFirstFrame() {
  if (_ring) _fade = _ring->GetComponent<engine::UiGroup>();
  if (_fade) _fade->SetAlpha(0);
}

// Without a pick nothing is looked up: the keyboard's pick is the rare case.
void FocusRing::OnAnimated() {
  engine::UiRect* ring = _ring.Get();
  engine::UiGroup* fade = _fade.Get();
  if (ring == nullptr || fade == nullptr) return;
  const engine::Engine& engine = GetEngine();
  const auto* focus = engine.GetSystem<engine::KeyboardFocus>();
  const std::optional<engine::FocusTarget> picked =
      focus != nullptr ? focus->Picked(engine) : std::nullopt;
  const engine::UiSystem* ui = engine.GetSystem<engine::UiSystem>();
  const std::optional<engine::UiBox> box =
      picked && ui != nullptr ? ui->ScreenBoxOf(*picked->object) : std::nullopt;
  const engine::Canvas* canvas = Object().GetComponentInParent<engine::Canvas>();
  // Written before the early return, so that losing the pick hides the ring in the same frame.
  fade->SetAlpha(box && canvas != nullptr ? 1.0f : 0.0f);
  if (!box || canvas == nullptr) return;
  const float scale = canvas->ScaleFactor();
  const engine::UiBox screen = canvas->RootBox();
  // Scaled first, because the margin is in canvas units: at scale 2, an edge at 100 becomes 50,
  // and 14 less is 36.
  const engine::Vec2 min = glm::max(box->min / scale - engine::Vec2(_margin), screen.min);
  const engine::Vec2 max = glm::min(box->max / scale + engine::Vec2(_margin), screen.max);
  // With anchors and pivot at zero, the anchored position is the ring's minimum corner.
  ring->SetAnchors(engine::Vec2(0.0f), engine::Vec2(0.0f));
  ring->SetPivot(engine::Vec2(0.0f));
  ring->SetAnchoredPosition(min);
  ring->SetSize(max - min);
}
