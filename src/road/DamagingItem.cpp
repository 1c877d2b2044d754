#include "road/DamagingItem.h"

#include "core/EffectsPool.h"
#include "platform/log/Log.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Fields.h"

void DamagingItem::DescribeFields(engine::FieldVisitor& fields) {
  Item::DescribeFields(fields);
  fields.Field("_renderer", _renderer);
  fields.Field("_damage", _damage);
  fields.Field("_effectsPool", _effectsPool);
}

void DamagingItem::Explode() {
  if (!_effectsPool || !_renderer) {
    engine::Log::Error("DamagingItem on \"" + Object().Path() + "\": needs a renderer and a pool");
    return;
  }
  if (engine::ParticleEffect* effect = _effectsPool->GetObject()) {
    effect->Object().SetActive(true);
    effect->Object().SetPosition(Object().Position());
  }
  _renderer->SetEnabled(false);
}
