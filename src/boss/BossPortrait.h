#pragma once
// The boss's picture on the duel's bar, drawn by the game from the boss in the level: a round
// badge of its head and shoulders, the camera placed from the head's aiming bone, cut to a disc
// with a rim in the boss's glow colour shaded toward the bar's frame, transparent outside.
//
//   {"type": "BossPortrait", "_head": "Full/Rig/Torso/Head", "_look": "Portrait Look",
//    "_size": 160, "_cameraOffset": [2, 1.25, 6.2], "_lookOffset": [-0.25, 0, -0.2],
//    "_fieldOfView": 38, "_rimColour": "#FF2E63"}
//
// `_look`, a RenderSettings kept switched off so that it never lights the level, gives the
// badge its own light and sky (every boss against the dark steel of an arena, whatever the
// level's weather), its light turned with the boss as the camera is; without it the level's own
// are used.
//
// It sits beside the BossController and fills the picture the controller names (`_icon`) in the
// overlay's store. On creation it stores an empty badge of the final size (the rim around the
// dark of the bar's frame), so that the bar, which sizes its icon from the picture when the
// final segment is placed, finds it; a picture already stored under the name (the level played
// again) is kept until redrawn. The badge is drawn when the duel starts: the boss has just risen
// with its eyes lit, and has not yet turned its head to the beams, which it does from the
// duel's next frame. Without a renderer (headless) the empty badge stays.

#include <cstdint>

#include "platform/event/Subscriptions.h"
#include "platform/math/Math.h"
#include "platform/render/Overlay.h"
#include "platform/scene/Component.h"

namespace engine {
class RenderSettings;
}  // namespace engine

class BossPortrait final : public engine::Component {
 public:
  // Draws the badge now, to be put into the store once the GPU hands it over (a frame later);
  // without a renderer it does nothing.
  void DrawPortrait();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  // Keeps a disc of the picture, rings it with the rim colour shaded toward the bottom, and makes
  // the rest transparent, with a soft edge of one pixel. A square picture is expected.
  static void CutBadge(engine::Picture& picture, engine::Vec4 rimColour);
  void Fill(engine::Picture picture);

  engine::Ref<engine::SceneObject> _head;
  engine::Ref<engine::RenderSettings> _look;
  std::int32_t _size = 160;  // pixels, width and height of the badge
  // In the boss's own frame (its object's rotation), from the head's position.
  engine::Vec3 _cameraOffset{2.0f, 1.25f, 6.2f};  // world units from the head, in the boss's frame
  engine::Vec3 _lookOffset{-0.25f, 0.0f, -0.2f};  // world units from the head, in the boss's frame
  float _fieldOfView = 38;                        // degrees
  engine::Vec4 _rimColour{1.0f};                  // RGBA, 0 to 1

  std::uint32_t _picture = 0;  // in the overlay's store; 0 without a name to fill
  engine::Subscriptions _subscriptions;
};
