#pragma once
// The points the machine takes in, shown where they go: "+N" rises from the upgrade bar for a
// gain and "-N" falls from it in the hazard red for a damage. A quick run of gains (or of
// damages) sums into the number already rising (or falling), which grows as it takes more; a new
// number takes the oldest of a fixed set (_numbers, each a Text with a UiGroup on its object,
// under a full-screen panel of the screen's canvas), so that nothing is made during play and no
// text is written but on a change. The numbers are placed once the frame's animations have moved
// the bar and the camera, so that they keep with a bar that wobbles and a camera that shakes.

#include <vector>

#include "platform/anim/AnimationFollower.h"
#include "platform/event/Subscriptions.h"
#include "platform/math/Math.h"

namespace engine {
class Text;
class UiGroup;
class UiRect;
}  // namespace engine

class GainNumbers final : public engine::AnimationFollower {
 public:
  // Shows `points` taken in: a gain above zero, a loss below.
  void Show(float points);

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnFirstFrame() override;
  void OnAnimated() override;

 private:
  struct Number {
    engine::Ref<engine::Text> text;
    engine::Ref<engine::UiRect> rect;
    engine::Ref<engine::UiGroup> group;
    float value = 0;
    float age = 0;
    float sinceLastAdded = 0;
    float grow = 0;  // a bump of size after each change summed in, fading
    bool live = false;
  };

  void Write(Number& number);
  // Where the numbers start, in the panel's units: over the anchor as the camera sees it.
  engine::Vec2 AnchorOnPanel() const;
  void Place(Number& number, engine::Vec2 anchor);

  engine::Ref<engine::SceneObject> _anchor;
  std::vector<engine::Ref<engine::Text>> _numbers;
  engine::Vec4 _gainColour{1.0f};                          // RGBA, 0 to 1
  engine::Vec4 _lossColour{0.902f, 0.224f, 0.275f, 1.0f};  // RGBA, 0 to 1
  float _rise = 120;     // panel units a gain rises (a loss falls) over its life
  float _life = 0.6f;    // seconds
  float _streak = 0.3f;  // seconds: a change within this long of the last of its sign sums in
  engine::Vec2 _offset{0.0f, 70.0f};  // from the anchor's place on the screen

  std::vector<Number> _pool;
  engine::Subscriptions _subscriptions;
};
