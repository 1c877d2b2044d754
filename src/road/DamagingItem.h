#pragma once
// An item that hurts the machine when swallowed: it explodes (an effect from the pool shows at
// its place and its model disappears) and costs its damage in upgrade points.
//
// The model is the renderer's object with everything drawn under it (the mine's stripes and
// studs go with its shell); it shows whole again whenever the item comes into use.

#include <vector>

#include "road/Item.h"

class EffectsPool;
namespace engine {
class Drawable;
}

class DamagingItem final : public Item {
 public:
  float Damage() const { return _damage; }
  // The item stays active and in place; only its model is switched off.
  void Explode();

  void DescribeFields(engine::FieldVisitor& fields) override;
  void OnCreate() override;
  void OnEnable() override;

 private:
  void ShowModel(bool shown);

  engine::Ref<engine::Drawable> _renderer;
  float _damage = 0;  // upgrade points it costs when swallowed
  engine::Ref<EffectsPool> _effectsPool;
  std::vector<engine::Ref<engine::Drawable>> _modelParts;  // the renderer and all under it
};
