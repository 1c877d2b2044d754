#pragma once
// Plays the states of a controller file (AnimationDefinition.h) on its object and the objects
// below it, moved along by named triggers and bools.
//
//   {"type": "AnimationController", "_controller": "scenes/animations/popup.json"}
//
// A trigger stays set until a transition that needs it is taken, which clears it. Each frame the
// state's clip advances by the frame time and is written out, then the first transition in file
// order whose conditions hold is taken and the new state's clip is written at its start. A clip
// that does not loop writes its end value exactly once it is over and then leaves the properties
// alone. A transition from any state into the current one restarts it only on a trigger.
// Switched off, the controller keeps its state and parameters and stops writing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace engine {

struct AnimationDefinition;

class AnimationController : public Component {
 public:
  // Unknown names are reported with the controller file and the object.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // The name of the current state; empty while the file is not loaded.
  std::string_view CurrentState() const;

  // The animation system calls it once a frame.
  void Update(float deltaTime);
  // Reads the controller file now, also for an object that has never been active; true once it
  // is loaded. Creation does it anyway; the animation system does it for a whole scene early.
  bool EnsureLoaded();

  void DescribeFields(FieldVisitor& fields) override;
  void OnCreate() override;
  void OnEnable() override;

 private:
  // What a curve writes to, found once when the file is loaded; none for a curve whose object
  // or component is missing (reported then).
  struct Binding {
    Ref<SceneObject> object;
    Ref<Component> component;
  };

  void Bind();
  int ParameterIndex(std::string_view name, bool trigger) const;
  void Enter(int state);
  void WriteClip();

  std::string _controller;
  const AnimationDefinition* _definition = nullptr;
  bool _loadTried = false;
  // A byte each, true or false: std::vector<bool>'s packed bits would cost the download more
  // code than a controller's few parameters take memory.
  std::vector<std::uint8_t> _triggers;
  std::vector<std::uint8_t> _bools;
  std::vector<std::vector<Binding>> _bindings;  // by clip, then curve
  int _state = 0;
  float _time = 0;
  bool _clipDone = false;  // a clip that does not loop has written its end
};

}  // namespace engine
