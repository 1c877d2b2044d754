/*
 * Keeps one picture in the overlay's store under the boss's icon name and fills it in two stages.
 * Creation finds or adds the entry and remembers its handle, and the duel's start event requests a
 * render of the head. The pixels come back later through a callback, are cut to a badge and
 * replace the stored picture under the same handle. A zero handle means there is nothing to fill
 * and turns the drawing off.
 */
#include "boss/BossPortrait.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "boss/BossController.h"
#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScenePicture.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

namespace {

constexpr float kRimWidth = 6;
// The rim shades toward the frame of the bars, #1D1D2C, and this far of the way at the bottom.
const engine::Vec3 kRimShade = engine::Vec3(29, 29, 44) / 255.0f;
constexpr float kRimShadeShare = 0.6f;
constexpr float kNearPlane = 0.5f;
constexpr float kFarPlane = 100;

std::uint8_t Byte(float channel) {
  // Clamping comes before the conversion, since a float outside the byte's range has no defined
  // result. The fraction is dropped, so 0.5 becomes 127.
  return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

void BossPortrait::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_head", _head, engine::Required);
  fields.Field("_look", _look);
  fields.Field("_size", _size, engine::Range{16, 1024});
  fields.Field("_cameraOffset", _cameraOffset);
  fields.Field("_lookOffset", _lookOffset);
  fields.Field("_fieldOfView", _fieldOfView, engine::Range{1, 179});
  fields.Field("_rimColour", _rimColour);
}

void BossPortrait::OnCreate() {
  const BossController* controller = Object().GetComponent<BossController>();
  if (controller == nullptr || controller->Icon().empty()) {
    engine::Log::Error("BossPortrait on \"" + Object().Path() +
                       "\": no BossController naming an \"_icon\" beside it; no portrait is drawn");
    return;
  }
  engine::PictureStore& store = engine::Overlay::Of(GetEngine()).Pictures();
  _picture = store.Find(controller->Icon());
  if (_picture != 0) return;
  // An empty badge: the rim around the dark of the bar's frame, as the portrait will be.
  engine::Picture empty;
  empty.width = empty.height = _size;
  empty.rgba.resize(static_cast<std::size_t>(_size) * _size * 4);
  for (std::size_t i = 0; i < empty.rgba.size(); i += 4) {
    // Only the colour is set here. CutBadge writes the fourth byte, alpha, for every pixel.
    for (int c = 0; c < 3; ++c) empty.rgba[i + c] = Byte(kRimShade[c]);
  }
  CutBadge(empty, _rimColour);
  _picture = store.Add(controller->Icon(), std::move(empty));
}

void BossPortrait::OnFirstFrame() {
  GameStatesManager* states = GameStatesManager::Require(*this);
  if (states == nullptr) return;
  _subscriptions.Subscribe(states->OnStartBossFight, this, &BossPortrait::DrawPortrait);
}

void BossPortrait::DrawPortrait() {
  if (_picture == 0) return;
  // Both offsets are turned with the boss, so the badge shows the same side of the head whichever
  // way the arena faces.
  const engine::Quat turn = Object().Rotation();
  const engine::Vec3 head = _head->Position();
  engine::PictureView view = engine::PictureView::LookingAt(
      head + turn * _cameraOffset, head + turn * _lookOffset, _fieldOfView, kNearPlane, kFarPlane);
  if (const engine::RenderSettings* look = _look.Get()) {
    view.lighting = look->Values();
    view.lighting->lightDirection = turn * view.lighting->lightDirection;
  }
  std::string why;
  // Cut and stored when the GPU hands the pixels over, a frame later; by then the level may be
  // gone with this component, or back with another.
  const engine::Ref<BossPortrait> self(this);
  const auto ready = [self](engine::Picture picture) {
    if (BossPortrait* portrait = self.Get()) portrait->Fill(std::move(picture));
  };
  // Only an outright failure is logged. Any other result passes silently.
  if (engine::DrawScenePicture(GetEngine(), view, _size, _size, ready, why) ==
      engine::PictureDrawn::Failed) {
    engine::Log::Warning("BossPortrait on \"" + Object().Path() + "\": " + why +
                         "; the bar keeps an empty badge");
  }
}

void BossPortrait::Fill(engine::Picture picture) {
  CutBadge(picture, _rimColour);
  engine::Overlay::Of(GetEngine()).Pictures().Replace(_picture, std::move(picture));
}

void BossPortrait::CutBadge(engine::Picture& picture, engine::Vec4 rimColour) {
  const int size = picture.width;
  // Pixel indexes run from 0 to size - 1, so 160 pixels put the centre at 79.5, between the two
  // middle ones. The radius is then 79, and the rim covers distances beyond 73.
  const float centre = (size - 1) * 0.5f;
  const float radius = size * 0.5f - 1;
  const engine::Vec3 rim(rimColour);
  for (int y = 0; y < picture.height; ++y) {
    // Rows run from the top, so the rim darkens toward the bottom.
    const engine::Vec3 shaded = rim + (kRimShade - rim) * (kRimShadeShare * y / size);
    for (int x = 0; x < size; ++x) {
      std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const float distance = std::hypot(x - centre, y - centre);
      // The rim colour is also written outside the disc, so the half-transparent edge pixels carry
      // it instead of the background.
      if (distance > radius - kRimWidth) {
        for (int c = 0; c < 3; ++c) pixel[c] = Byte(shaded[c]);
      }
      // For a radius of 79, alpha is full up to a distance of 78.5, 127 at 79, and zero from 79.5
      // outward.
      pixel[3] = Byte(radius + 0.5f - distance);
    }
  }
}
