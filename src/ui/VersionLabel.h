#pragma once
// Shows the game's version, as its build names it ("v1.0.0"), on the text of its own object: small
// on the settings panel, so a player can say which release they play.
//
//   {"type": "VersionLabel"}

#include "platform/scene/Component.h"

class VersionLabel final : public engine::Component {
 public:
  void OnCreate() override;
};
