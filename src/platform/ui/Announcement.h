#pragma once
// What a screen reader says when the element appears on a screen canvas: its own text, or the
// text of the element's Text when it has none ("LEVEL 1" on the main menu, "Victory" with the
// victory screen's button). The web page says it in its live region.
//
//   {"type": "Announcement", "_text": "Victory"}

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

class Announcement : public Component {
 public:
  // The words to say.
  std::string Says() const;

  void DescribeFields(FieldVisitor& fields) override { fields.Field("_text", _text); }

 private:
  std::string _text;
};

}  // namespace engine
