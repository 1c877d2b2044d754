#pragma once
// Fades a whole panel: the alpha multiplies that of every element below, and of nested groups.
//
//   {"type": "UiGroup", "_alpha": 1}

#include "platform/scene/Fields.h"
#include "platform/ui/UiPart.h"

namespace engine {

class UiGroup : public UiPart {
 public:
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha; }

  void DescribeFields(FieldVisitor& fields) override { fields.Field("_alpha", _alpha); }

 private:
  float _alpha = 1;
};

}  // namespace engine
