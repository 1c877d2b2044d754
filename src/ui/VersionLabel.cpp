/*
 * Writes "v" and the build's GAME_VERSION into the Text on its own object at creation, or logs an
 * error without one.
 */
#include "ui/VersionLabel.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

void VersionLabel::OnCreate() {
  engine::Text* text = Object().GetComponent<engine::Text>();
  if (text == nullptr) {
    engine::Log::Error("VersionLabel on \"" + Object().Path() + "\" has no Text to show it on");
    return;
  }
  text->SetText(std::string("v") + GAME_VERSION);
}
