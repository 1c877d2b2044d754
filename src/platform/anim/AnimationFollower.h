#pragma once
// A component that places something from where this frame's animations have put things: a ring
// laid round a button that slides in, a label kept on the screen beside a bar that pops. Read in
// OnFrame, an animated pose is still the last frame's, and what follows it trails by a frame;
// OnAnimated runs late in the frame instead, once every animation controller has run and before
// the interface is laid out and drawn. A subclass that overrides OnEnable calls this one's.
//
//   class FocusRing final : public engine::AnimationFollower {
//     void OnAnimated() override;  // lays the ring round the pick where it is now
//   };

#include "platform/scene/Component.h"

namespace engine {

class AnimationFollower : public Component {
 public:
  virtual void OnAnimated() = 0;
  void OnEnable() override;
};

}  // namespace engine
