/*
 * Turns the JSON text of a controller file into an AnimationDefinition, and works out a curve's
 * value at a given time. ParseAnimationDefinition hands the document to Parse, whose order
 * matters: triggers, bools and clips come first, then the states that refer to clips, then the
 * entry and the transitions that refer to states. References by name become indexes on the way. A
 * failed check throws a ParseError that says where in the file it happened, and the outer function
 * turns it into an error text and a null result. Curve::Sample relies on the key order checked
 * here and blends with ApplyEase.
 */
#include "platform/anim/AnimationDefinition.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/io/DataDocument.h"

namespace engine {

using nlohmann::json;

namespace {

// Thrown inside the parser only and turned into its error at the edge.
struct ParseError {
  std::string message;
};

// Callers add to the place as they go deeper, which gives texts such as: popup.json: clip "Open":
// curve 0: key 2: keys go in time order. Because it never returns, StateIndex can end with a call
// to it.
[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
  throw ParseError{where + ": " + problem};
}

std::string Quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Gives the first match, or -1 when there is none.
int IndexOf(const std::vector<std::string>& names, std::string_view name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// A misspelt key becomes an error instead of a setting that is silently left out. It also makes
// sure that the value is an object, which the lookups after it depend on.
void CheckKeys(const json& object, std::initializer_list<const char*> keys,
               const std::string& where) {
  if (!object.is_object()) Fail(where, "expected a JSON object");
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
      Fail(where, "unknown key " + Quote(key));
    }
  }
}

// The reference points into the document, so it is good only while that lives.
const json& Required(const json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) Fail(where, "needs " + Quote(key));
  return *it;
}

std::string Text(const json& value, const std::string& where) {
  if (!value.is_string()) Fail(where, "expected a text");
  return value.get<std::string>();
}

// The limit is far below the largest float, so the conversion stays finite, and so does the
// difference of two values that Sample takes.
float Number(const json& value, const std::string& where) {
  if (!value.is_number()) Fail(where, "expected a number");
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::abs(number) > 1e30) Fail(where, "the number is out of range");
  return static_cast<float>(number);
}

struct PropertyInfo {
  const char* name;
  AnimatedProperty property;
  int components;  // 0: a true or false
};
// ParseCurve's error text lists these names by hand, so a new property has to be added there too.
constexpr PropertyInfo kProperties[] = {{"position", AnimatedProperty::Position, 3},
                                        {"scale", AnimatedProperty::Scale, 3},
                                        {"rotation", AnimatedProperty::Rotation, 3},
                                        {"alpha", AnimatedProperty::Alpha, 1},
                                        {"fill", AnimatedProperty::Fill, 1},
                                        {"anchoredPosition", AnimatedProperty::AnchoredPosition, 2},
                                        {"active", AnimatedProperty::Active, 0}};

struct EaseName {
  const char* name;
  Ease ease;
};
// The error text for an unknown ease repeats these names as well.
constexpr EaseName kEases[] = {{"linear", Ease::Linear},
                               {"outBack", Ease::OutBack},
                               {"inQuad", Ease::InQuad},
                               {"outQuad", Ease::OutQuad},
                               {"step", Ease::Step}};

// The property decides the form: true or false is stored as 1 or 0, and a list fills the vector
// from the front, so [10, 20] for anchoredPosition becomes (10, 20, 0).
Vec3 KeyValue(const json& value, const PropertyInfo& info, const std::string& where) {
  if (info.components == 0) {
    if (!value.is_boolean()) Fail(where, "expected true or false");
    return Vec3(value.get<bool>() ? 1.0f : 0.0f);
  }
  if (info.components == 1 && value.is_number()) return Vec3(Number(value, where));
  // A plain number for a one-part property has returned by now, but a list of one, such as [0.5],
  // is accepted too.
  if (!value.is_array() || value.size() != static_cast<std::size_t>(info.components)) {
    Fail(where, info.components == 1
                    ? std::string("expected a number")
                    : "expected an array of " + std::to_string(info.components) + " numbers");
  }
  Vec3 result(0.0f);
  for (int i = 0; i < info.components; ++i) result[i] = Number(value[i], where);
  return result;
}

Curve ParseCurve(const json& description, const std::string& where) {
  CheckKeys(description, {"object", "property", "keys"}, where);
  Curve curve;
  if (description.contains("object"))
    curve.object = Text(description["object"], where + ": object");
  const std::string propertyName =
      Text(Required(description, "property", where), where + ": property");
  // The property has to be known before the keys are read, since it decides what form their values
  // take.
  const auto info = std::find_if(std::begin(kProperties), std::end(kProperties),
                                 [&](const PropertyInfo& p) { return propertyName == p.name; });
  if (info == std::end(kProperties)) {
    Fail(where, "unknown property " + Quote(propertyName) +
                    " (known: position, scale, rotation, alpha, fill, anchoredPosition, active)");
  }
  curve.property = info->property;

  const json& keys = Required(description, "keys", where);
  // At least one key is required: Sample reads the first and last key, and ParseClip the last,
  // without checking.
  if (!keys.is_array() || keys.empty()) Fail(where + ": keys", "expected an array of keys");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string at = where + ": key " + std::to_string(i);
    const json& key = keys[i];
    if (!key.is_array() || key.size() < 2 || key.size() > 3) {
      Fail(at, "expected [time, value] or [time, value, ease]");
    }
    Keyframe frame;
    frame.time = Number(key[0], at);
    if (frame.time < 0) Fail(at, "a key's time is not negative");
    // Equal times are allowed and make a jump. With keys at 0, 1 and 1, the curve heads for the
    // second key's value before 1 and has the third's from 1 on.
    if (!curve.keys.empty() && frame.time < curve.keys.back().time) {
      Fail(at, "keys go in time order");
    }
    frame.value = KeyValue(key[1], *info, at);
    // A true or false cannot be blended, so it changes only when the next key's time comes.
    frame.ease = info->components == 0 ? Ease::Step : Ease::Linear;
    if (key.size() == 3) {
      const std::string easeName = Text(key[2], at);
      const auto ease = std::find_if(std::begin(kEases), std::end(kEases),
                                     [&](const EaseName& e) { return easeName == e.name; });
      if (ease == std::end(kEases)) {
        Fail(at, "unknown ease " + Quote(easeName) +
                     " (known: linear, outBack, inQuad, outQuad, step)");
      }
      // For a true or false the ease name is still checked, but Step stays in force.
      if (info->components != 0) frame.ease = ease->ease;
    }
    curve.keys.push_back(frame);
  }
  return curve;
}

Clip ParseClip(const std::string& name, const json& description, const std::string& where) {
  CheckKeys(description, {"length", "curves"}, where);
  Clip clip;
  clip.name = name;
  const json& curves = Required(description, "curves", where);
  if (!curves.is_array()) Fail(where + ": curves", "expected an array");
  for (std::size_t i = 0; i < curves.size(); ++i) {
    clip.curves.push_back(ParseCurve(curves[i], where + ": curve " + std::to_string(i)));
    // Keys are in time order, so the last one is the curve's latest, and the clip lasts at least
    // until the latest key of its curves.
    clip.length = std::max(clip.length, clip.curves.back().keys.back().time);
  }
  if (description.contains("length")) {
    // A given length replaces the one found from the keys, even if it is shorter: keys up to 0.5
    // with a length of 0.3 give 0.3.
    clip.length = Number(description["length"], where + ": length");
    if (clip.length < 0) Fail(where + ": length", "a clip's length is not negative");
  }
  return clip;
}

// Searches the states parsed so far, so it may be called only once all of them are in the
// definition.
int StateIndex(const AnimationDefinition& definition, const json& value, const std::string& where) {
  const std::string name = Text(value, where);
  for (std::size_t i = 0; i < definition.states.size(); ++i) {
    if (definition.states[i].name == name) return static_cast<int>(i);
  }
  Fail(where, "no state " + Quote(name));
}

Transition ParseTransition(const AnimationDefinition& definition, const json& description,
                           const std::string& where) {
  CheckKeys(description, {"from", "to", "trigger", "bool", "value", "afterClip"}, where);
  Transition transition;
  const json& from = Required(description, "from", where);
  // The word "any" is taken before state names are looked up, so a state with that name cannot be
  // given as the start of a transition.
  if (from != "any") transition.from = StateIndex(definition, from, where + ": from");
  transition.to = StateIndex(definition, Required(description, "to", where), where + ": to");
  if (description.contains("trigger")) {
    const std::string trigger = Text(description["trigger"], where + ": trigger");
    transition.trigger = definition.FindTrigger(trigger);
    if (transition.trigger < 0)
      Fail(where + ": trigger", Quote(trigger) + " is not among \"triggers\"");
  }
  if (description.contains("bool")) {
    const std::string condition = Text(description["bool"], where + ": bool");
    transition.condition = definition.FindBool(condition);
    if (transition.condition < 0)
      Fail(where + ": bool", Quote(condition) + " is not among \"bools\"");
    if (description.contains("value")) {
      if (!description["value"].is_boolean()) Fail(where + ": value", "expected true or false");
      transition.conditionValue = description["value"].get<bool>();
    }
  } else if (description.contains("value")) {
    // Alone, the value would have nothing to be compared with.
    Fail(where + ": value", "a value needs a \"bool\"");
  }
  if (description.contains("afterClip")) {
    if (!description["afterClip"].is_boolean())
      Fail(where + ": afterClip", "expected true or false");
    transition.afterClip = description["afterClip"].get<bool>();
  }
  // With no condition at all, nothing would hold the transition back. An afterClip of false counts
  // as none.
  if (transition.trigger < 0 && transition.condition < 0 && !transition.afterClip) {
    Fail(where, "a transition needs a \"trigger\", a \"bool\" or \"afterClip\"");
  }
  if (transition.from == Transition::kAnyState && transition.trigger < 0 &&
      transition.condition < 0) {
    Fail(where, "a transition from any state needs a \"trigger\" or a \"bool\"");
  }
  return transition;
}

std::unique_ptr<AnimationDefinition> Parse(const json& document, const std::string& file) {
  CheckKeys(document, {"triggers", "bools", "clips", "states", "entry", "transitions"}, file);
  auto definition = std::make_unique<AnimationDefinition>();
  definition->file = file;

  if (document.contains("triggers")) {
    const json& triggers = document["triggers"];
    if (!triggers.is_array()) Fail(file + ": triggers", "expected an array of names");
    for (const json& trigger : triggers) {
      definition->triggers.push_back(Text(trigger, file + ": triggers"));
    }
  }
  if (document.contains("bools")) {
    const json& bools = document["bools"];
    if (!bools.is_object()) Fail(file + ": bools", "expected {\"Name\": starting value, ...}");
    for (const auto& [name, value] : bools.items()) {
      if (!value.is_boolean()) Fail(file + ": bools: " + Quote(name), "expected true or false");
      // Both lists grow together, so one index finds a bool's name and its starting value. The
      // library goes through an object's members in name order, so the indexes do not follow the
      // file.
      definition->bools.push_back(name);
      definition->boolDefaults.push_back(value.get<bool>());
    }
  }

  // Filled in step with the definition's clips, so a position found here is also the clip's index
  // there.
  std::vector<std::string> clipNames;
  if (document.contains("clips")) {
    const json& clips = document["clips"];
    if (!clips.is_object()) Fail(file + ": clips", "expected {\"Name\": clip, ...}");
    for (const auto& [name, clip] : clips.items()) {
      definition->clips.push_back(ParseClip(name, clip, file + ": clip " + Quote(name)));
      clipNames.push_back(name);
    }
  }

  const json& states = Required(document, "states", file);
  if (!states.is_array() || states.empty()) Fail(file + ": states", "expected an array of states");
  for (std::size_t i = 0; i < states.size(); ++i) {
    const std::string where = file + ": state " + std::to_string(i);
    CheckKeys(states[i], {"name", "clip", "loop"}, where);
    AnimationState state;
    state.name = Text(Required(states[i], "name", where), where + ": name");
    for (const AnimationState& other : definition->states) {
      // References go by name and StateIndex stops at the first match, so a second state of that
      // name could not be reached.
      if (other.name == state.name) Fail(where, "a second state named " + Quote(state.name));
    }
    if (states[i].contains("clip")) {
      const std::string clip = Text(states[i]["clip"], where + ": clip");
      state.clip = IndexOf(clipNames, clip);
      if (state.clip < 0) Fail(where + ": clip", "no clip " + Quote(clip));
    }
    if (states[i].contains("loop")) {
      if (!states[i]["loop"].is_boolean()) Fail(where + ": loop", "expected true or false");
      state.loop = states[i]["loop"].get<bool>();
    }
    definition->states.push_back(state);
  }
  if (document.contains("entry")) {
    definition->entry = StateIndex(*definition, document["entry"], file + ": entry");
  }

  if (document.contains("transitions")) {
    const json& transitions = document["transitions"];
    if (!transitions.is_array()) Fail(file + ": transitions", "expected an array");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      // File order is kept, as it decides which transition wins when several could be taken.
      definition->transitions.push_back(
          ParseTransition(*definition, transitions[i], file + ": transition " + std::to_string(i)));
    }
  }
  return definition;
}

}  // namespace

// Turns the share of time passed between two keys into the share of the value's change.
float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutBack: {
      constexpr float kOvershoot = 1.70158f;
      const float u = t - 1.0f;
      // Goes past the end value and comes back: a t of 0 gives 0, 0.5 gives about 1.09, and 1
      // gives 1.
      return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
    }
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::Step:
      return t >= 1.0f ? 1.0f : 0.0f;
  }
  return t;
}

// Needs at least one key, in time order. Before the first key and after the last the value is
// held. A key's ease shapes the way towards it, so the first key's has no effect. From 0 at time 0
// to 10 at time 2 with inQuad, time 1 gives a share of 0.25 and so 2.5.
Vec3 Curve::Sample(float time) const {
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& to = keys[i];
    // Being strictly before this key and not before the one in front of it means that their times
    // differ, so the division below is never by zero.
    if (time < to.time) {
      const Keyframe& from = keys[i - 1];
      const float share = ApplyEase(to.ease, (time - from.time) / (to.time - from.time));
      return from.value + (to.value - from.value) * share;
    }
  }
  return keys.back().value;
}

int AnimationDefinition::FindTrigger(std::string_view name) const {
  return IndexOf(triggers, name);
}

int AnimationDefinition::FindBool(std::string_view name) const {
  return IndexOf(bools, name);
}

// Returns null with the error filled in when the text cannot be used, and never a half-built
// definition.
std::unique_ptr<AnimationDefinition> ParseAnimationDefinition(const std::string& text,
                                                              const std::string& file,
                                                              std::string& error) {
  json document;
  if (!ParseDataDocument(text, file, document, error)) return nullptr;
  try {
    return Parse(document, file);
  } catch (const json::exception& fault) {
    // Faults thrown by the JSON library itself do not say which file they concern, so its name is
    // put in front.
    error = file + ": " + fault.what();
  } catch (const ParseError& parseError) {
    error = parseError.message;
  }
  return nullptr;
}

}  // namespace engine
