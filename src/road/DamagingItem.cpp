#include "road/DamagingItem.h"

#include "core/EffectsPool.h"
#include "core/GameSounds.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Fields.h"

void DamagingItem::DescribeFields(engine::FieldVisitor& fields) {
  Item::DescribeFields(fields);
  fields.Field("_renderer", _renderer, engine::Required);
  fields.Field("_damage", _damage);
  fields.Field("_effectsPool", _effectsPool, engine::Required);
}

void DamagingItem::Explode() {
  if (engine::ParticleEffect* effect = _effectsPool->GetObject()) {
    effect->Object().SetActive(true);
    effect->Object().SetPosition(Object().Position());
  }
  _renderer->SetEnabled(false);
  engine::AudioSystem::Of(GetEngine()).Play(sounds::kExplosion);
}
