#pragma once
// Marks an element the keyboard can press: its name for those who cannot see the screen, its
// place in the focus order, and whether Space or Enter press it when it is the first such
// element on the screen (the level's start, the duel, the end screen's button), rather than only
// when it is picked on purpose (the settings' switches, the in-game restart).
//
//   {"type": "KeyFocus", "_label": "Next level", "_order": 0, "_keyTap": true}
//
// UiSystem::FocusTargets lists those a press would reach now.

#include <string>
#include <utility>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

class KeyFocus : public Component {
 public:
  const std::string& Label() const { return _label; }
  // For a button whose job changes with the screen it is on: its name says what it does now.
  void SetLabel(std::string label) { _label = std::move(label); }
  int Order() const { return _order; }
  bool KeyTap() const { return _keyTap; }

  void DescribeFields(FieldVisitor& fields) override {
    fields.Field("_label", _label);
    fields.Field("_order", _order);
    fields.Field("_keyTap", _keyTap);
  }

 private:
  std::string _label;
  int _order = 0;
  bool _keyTap = true;
};

}  // namespace engine
