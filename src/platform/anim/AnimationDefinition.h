#pragma once
// What an animation controller file describes: parameters, clips of keyframed curves, states
// and the transitions between them. One definition is shared by every controller that names the
// file. The format, in scenes/animations/:
//
//   {
//     "triggers": ["Appear", "Disappear"],
//     "bools": {"Idle": true},                       // with their starting values
//     "clips": {
//       "Pop": {"curves": [{"property": "scale",
//                           "keys": [[0, [0, 0, 0]], [0.25, [1, 1, 1], "outBack"]]}]},
//       "Bob": {"length": 1, "curves": [{"object": "Icon", "property": "anchoredPosition",
//                                        "keys": [[0, [0, 0]], [0.5, [0, 12]], [1, [0, 0]]]}]}
//     },
//     "states": [{"name": "Hidden"}, {"name": "Shown", "clip": "Pop"},
//                {"name": "Bobbing", "clip": "Bob", "loop": true}],
//     "entry": "Hidden",                              // default: the first state
//     "transitions": [
//       {"from": "any", "to": "Shown", "trigger": "Appear"},
//       {"from": "Shown", "to": "Bobbing", "afterClip": true},
//       {"from": "Bobbing", "to": "Shown", "bool": "Idle", "value": false}
//     ]
//   }
//
// A key is [time, value] or [time, value, ease]; the ease shapes the stretch that ends at the key:
// "linear" (default), "outBack" (overshoots, then settles: the pop-in), "inQuad", "outQuad" or
// "step" (holds the previous value until the key's time). Properties and their values:
// "position", "scale", "rotation" (Euler degrees): [x, y, z] of the local transform; "alpha": the
// UiGroup's alpha; "fill": the Image's fill amount; "anchoredPosition": [x, y] of the UiRect;
// "active": true or false (always stepped). "object" is a path below the controller's object,
// default the object itself. A clip lasts until its last key unless "length" says otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace engine {

enum class Ease { Linear, OutBack, InQuad, OutQuad, Step };
// The eased share of a stretch at t in [0, 1]: 0 at t = 0 and 1 at t = 1 for every ease.
float ApplyEase(Ease ease, float t);

enum class AnimatedProperty { Position, Scale, Rotation, Alpha, Fill, AnchoredPosition, Active };

struct Keyframe {
  float time = 0;
  Vec3 value{0.0f};  // the first one or two components for the smaller properties
  Ease ease = Ease::Linear;
};

struct Curve {
  std::string object;
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<Keyframe> keys;  // at least one, in time order

  // Before the first key its value, after the last key that one's.
  Vec3 Sample(float time) const;
};

struct Clip {
  std::string name;
  float length = 0;
  std::vector<Curve> curves;
};

struct AnimationState {
  std::string name;
  int clip = -1;  // none: the state holds whatever was last written
  bool loop = false;
};

struct Transition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  int trigger = -1;    // a trigger that must be set, and that the transition consumes
  int condition = -1;  // a bool that must have `conditionValue`
  bool conditionValue = true;
  bool afterClip = false;  // only once the state's clip has played to its end
};

struct AnimationDefinition {
  std::string file;
  std::vector<std::string> triggers;
  std::vector<std::string> bools;
  std::vector<std::uint8_t> boolDefaults;  // true or false, as the controller keeps them
  std::vector<Clip> clips;
  std::vector<AnimationState> states;
  std::vector<Transition> transitions;  // checked in this order
  int entry = 0;

  // -1 when there is none by that name.
  int FindTrigger(std::string_view name) const;
  int FindBool(std::string_view name) const;
};

// nullptr with `error` naming the file and the place of the fault.
std::unique_ptr<AnimationDefinition> ParseAnimationDefinition(const std::string& text,
                                                              const std::string& file,
                                                              std::string& error);

}  // namespace engine
