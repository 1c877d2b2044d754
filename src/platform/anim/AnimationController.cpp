/*
 * Runs a small state machine over a shared, read-only AnimationDefinition and writes the current
 * state's clip to scene objects. EnsureLoaded fetches the definition, sizes the parameters, lets
 * Bind resolve the target of each curve and then enters the entry state. After that, Update
 * advances the time, writes the clip and takes at most one transition. States, clips, triggers and
 * bools are referred to by their index in the definition, so _triggers, _bools and _bindings must
 * keep its order and size.
 */
#include "platform/anim/AnimationController.h"

#include "platform/anim/AnimationDefinition.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace engine {

void AnimationController::SetTrigger(std::string_view name) {
  if (!EnsureLoaded()) return;
  // An unknown name is logged by ParameterIndex and changes nothing. The trigger is only noted
  // here; Update acts on it.
  if (const int index = ParameterIndex(name, true); index >= 0) _triggers[index] = true;
}

void AnimationController::ResetTrigger(std::string_view name) {
  if (!EnsureLoaded()) return;
  if (const int index = ParameterIndex(name, true); index >= 0) _triggers[index] = false;
}

void AnimationController::SetBool(std::string_view name, bool value) {
  if (!EnsureLoaded()) return;
  if (const int index = ParameterIndex(name, false); index >= 0) _bools[index] = value;
}

bool AnimationController::GetBool(std::string_view name) const {
  // A query does not load the file, so it gives false until something else has loaded it, whatever
  // the starting value in the file.
  if (_definition == nullptr) return false;
  const int index = ParameterIndex(name, false);
  return index >= 0 && _bools[index];
}

std::string_view AnimationController::CurrentState() const {
  return _definition != nullptr ? std::string_view(_definition->states[_state].name)
                                : std::string_view();
}

void AnimationController::Update(float deltaTime) {
  if (!EnsureLoaded()) return;
  // The clip is written before the transitions are tested, so a clip reaches its end value before
  // its state is left. With a length of 0.5, a time of 0.48 and a frame of 0.05, the time becomes
  // 0.53, the clip is written at 0.5 and an afterClip transition passes. Enter then starts again
  // from 0, so the extra 0.03 is not carried over.
  _time += deltaTime;
  WriteClip();
  const AnimationDefinition& definition = *_definition;
  const int clip = definition.states[_state].clip;
  // A state without a clip counts as length 0, so its afterClip transitions can be taken at once.
  const float length = clip >= 0 ? definition.clips[clip].length : 0.0f;
  for (const Transition& transition : definition.transitions) {
    const bool fromAny = transition.from == Transition::kAnyState;
    if (!fromAny && transition.from != _state) continue;
    if (transition.trigger >= 0 && !_triggers[transition.trigger]) continue;
    if (transition.condition >= 0 && _bools[transition.condition] != transition.conditionValue) {
      continue;
    }
    if (transition.afterClip && _time < length) continue;
    // Without this, a bool that stays true would enter the same state again each frame and hold
    // its clip at the start.
    if (fromAny && transition.to == _state && transition.trigger < 0) continue;
    // Only the trigger of the transition taken is cleared; others that are set wait for later
    // frames.
    if (transition.trigger >= 0) _triggers[transition.trigger] = false;
    Enter(transition.to);
    // One transition a frame at most, so states that lead to each other cannot loop here forever.
    return;
  }
}

void AnimationController::DescribeFields(FieldVisitor& fields) {
  fields.Field("_controller", _controller);
}

void AnimationController::OnCreate() {
  EnsureLoaded();
}

void AnimationController::OnEnable() {
  AnimationSystem::Of(GetEngine()).Add(*this);
}

// Loaded on creation, or at the first parameter set on a controller whose object has never been
// active; a file that cannot be used is reported once and leaves the controller idle.
bool AnimationController::EnsureLoaded() {
  if (_definition != nullptr) return true;
  // An object that is not live yet returns before _loadTried is set, so a later call can still
  // load. After a real attempt has failed, this line also stops the error from being logged again.
  if (_loadTried || !Object().IsLive()) return false;
  _loadTried = true;
  std::string error = "field \"_controller\" names no controller file";
  if (!_controller.empty()) {
    _definition = AnimationSystem::Of(GetEngine()).Definition(GetEngine(), _controller, error);
  }
  if (_definition == nullptr) {
    Log::Error("AnimationController on \"" + Object().Path() + "\": " + error);
    return false;
  }
  // Parameters and bindings must be in place before Enter, which writes the first values through
  // _bindings.
  _triggers.assign(_definition->triggers.size(), false);
  _bools.assign(_definition->boolDefaults.begin(), _definition->boolDefaults.end());
  Bind();
  Enter(_definition->entry);
  return true;
}

void AnimationController::Bind() {
  const AnimationDefinition& definition = *_definition;
  // Each curve gets a slot, and a curve that cannot be bound keeps an empty one, so that WriteClip
  // can use the same index for curves and bindings.
  _bindings.assign(definition.clips.size(), {});
  for (std::size_t c = 0; c < definition.clips.size(); ++c) {
    const Clip& clip = definition.clips[c];
    _bindings[c].resize(clip.curves.size());
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
      const Curve& curve = clip.curves[i];
      const std::string where = "AnimationController on \"" + Object().Path() +
                                "\": " + definition.file + ": clip \"" + clip.name + "\": curve " +
                                std::to_string(i) + ": ";
      SceneObject* target = Object().Find(curve.object);
      if (target == nullptr) {
        Log::Error(where + "no object \"" + curve.object + "\" below the controller's object");
        continue;
      }
      // Position, scale, rotation and active are written to the object itself. For them needed
      // stays null, and a null component is no error.
      Component* component = nullptr;
      const char* needed = nullptr;
      if (curve.property == AnimatedProperty::Alpha) {
        component = target->GetComponent<UiGroup>();
        needed = "UiGroup";
      } else if (curve.property == AnimatedProperty::Fill) {
        component = target->GetComponent<Image>();
        needed = "Image";
      } else if (curve.property == AnimatedProperty::AnchoredPosition) {
        component = target->GetComponent<UiRect>();
        needed = "UiRect";
      }
      if (needed != nullptr && component == nullptr) {
        Log::Error(where + "\"" + target->Path() + "\" has no " + needed);
        continue;
      }
      _bindings[c][i] = {target, component};
    }
  }
}

// Needs a loaded definition. Gives -1 for an unknown name, which callers must check before they
// index.
int AnimationController::ParameterIndex(std::string_view name, bool trigger) const {
  const int index = trigger ? _definition->FindTrigger(name) : _definition->FindBool(name);
  if (index < 0) {
    Log::Error("AnimationController on \"" + Object().Path() + "\": " + _definition->file +
               " has no " + (trigger ? "trigger" : "bool") + " \"" + std::string(name) + "\"");
  }
  return index;
}

void AnimationController::Enter(int state) {
  _state = state;
  _time = 0;
  // Cleared before WriteClip, or a finished clip in the state just left would block the first
  // write of the new one.
  _clipDone = false;
  WriteClip();
}

void AnimationController::WriteClip() {
  const AnimationState& state = _definition->states[_state];
  if (state.clip < 0 || _clipDone) return;
  const Clip& clip = _definition->clips[state.clip];
  float time = _time;
  if (state.loop) {
    // Only the local time wraps. _time keeps growing, so afterClip on a looping state holds from
    // the end of the first round onwards.
    time = Repeat(_time, clip.length);
  } else if (_time >= clip.length) {
    time = clip.length;
    _clipDone = true;
  }
  const std::vector<Binding>& bindings = _bindings[state.clip];
  for (std::size_t i = 0; i < clip.curves.size(); ++i) {
    SceneObject* object = bindings[i].object.Get();
    // Empty when Bind found no target; the other curves of the clip still play.
    if (object == nullptr) continue;
    Component* component = bindings[i].component.Get();
    const Curve& curve = clip.curves[i];
    const Vec3 value = curve.Sample(time);
    // The casts below rely on Bind having picked the component type by this same property, so a
    // new component property needs a case in both places.
    switch (curve.property) {
      case AnimatedProperty::Position:
        object->SetLocalPosition(value);
        break;
      case AnimatedProperty::Scale:
        object->SetLocalScale(value);
        break;
      case AnimatedProperty::Rotation:
        object->SetLocalRotation(EulerToQuat(value));
        break;
      case AnimatedProperty::Alpha:
        if (component != nullptr) static_cast<UiGroup*>(component)->SetAlpha(value.x);
        break;
      case AnimatedProperty::Fill:
        if (component != nullptr) static_cast<Image*>(component)->SetFillAmount(value.x);
        break;
      case AnimatedProperty::AnchoredPosition:
        if (component != nullptr) static_cast<UiRect*>(component)->SetAnchoredPosition(Vec2(value));
        break;
      case AnimatedProperty::Active:
        // Active is keyed as 1 or 0, so half is the dividing line. SetActive is called only on a
        // change, not on each frame of the clip.
        if (object->ActiveSelf() != (value.x > 0.5f)) object->SetActive(value.x > 0.5f);
        break;
    }
  }
}

}  // namespace engine
