#pragma once
// A line of interface text. Drawing belongs to the interface renderer; this holds what it shows.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

class Text : public Component {
 public:
  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

  void DescribeFields(FieldVisitor& fields) override {
    fields.Field("_text", _text);
    fields.Field("_fontSize", _fontSize);
    fields.Field("_colour", _colour);
  }

 private:
  std::string _text;
  float _fontSize = 48;
  Vec4 _colour{1.0f};
};

}  // namespace engine
