#pragma once
// Fits an interface panel into the part of the screen that notches and rounded corners leave
// free, once, when it is created; a later turn of the device is not followed.

#include "platform/scene/Component.h"
#include "platform/ui/UiRect.h"

class SafeArea final : public engine::Component {
 public:
  void UpdateSafeArea();

  void OnCreate() override;

 private:
  engine::Ref<engine::UiRect> _panelRect;
};
