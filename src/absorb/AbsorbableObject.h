#pragma once
// Something on the road with two interchangeable versions: the intact model and a shattered one
// made of pieces. It always shows the intact one when it comes into use, reused or not.

#include "platform/scene/Component.h"

class AbsorbableObject final : public engine::Component {
 public:
  // Hides the intact version and shows the shattered one.
  void EnableAbsorbability();
  bool IsShattered() const;

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowVersions(bool full, bool shattered);

  engine::Ref<engine::SceneObject> _fullVersion;
  engine::Ref<engine::SceneObject> _shatteredVersion;
};
