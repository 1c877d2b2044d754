/*
 * Works out the words afresh on each call; with no own text and no Text, they are empty.
 */
#include "platform/ui/Announcement.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

namespace engine {

std::string Announcement::Says() const {
  if (!_text.empty()) return _text;
  const Text* text = Object().GetComponent<Text>();
  return text != nullptr ? text->GetText() : std::string();
}

}  // namespace engine
