/*
 * Ties each interface component class to the string that stands as "type" in scene data, as in
 * {"type": "Text"}.
 */
#include "platform/ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Announcement.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FaceCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace engine {

// The strings belong to the data: a renamed class must keep its string, or data written with the
// old "type" no longer finds it.
void RegisterUiComponents() {
  ComponentRegistry& registry = ComponentRegistry::Global();
  registry.Register<Announcement>("Announcement");
  registry.Register<Button>("Button");
  registry.Register<Canvas>("Canvas");
  registry.Register<FaceCamera>("FaceCamera");
  registry.Register<Image>("Image");
  registry.Register<KeyFocus>("KeyFocus");
  registry.Register<Text>("Text");
  registry.Register<UiGroup>("UiGroup");
  registry.Register<UiRect>("UiRect");
  registry.Register<WorldCanvas>("WorldCanvas");
}

}  // namespace engine
