#pragma once
// An item that hurts the machine when swallowed: it explodes (an effect from the pool shows at
// its place and its model disappears) and costs its damage in upgrade points.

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

 private:
  engine::Ref<engine::Drawable> _renderer;
  float _damage = 0;
  engine::Ref<EffectsPool> _effectsPool;
};
