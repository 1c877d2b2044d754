/*
 * Switches an item between its whole model and an explosion. OnCreate gathers the drawables, which
 * OnEnable shows and Explode hides; the component stays enabled after an explosion, so the model
 * returns only with the next OnEnable.
 */
#include "road/DamagingItem.h"

#include "core/EffectsPool.h"
#include "core/GameSounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/render/Drawable.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"

void DamagingItem::DescribeFields(engine::FieldVisitor& fields) {
  Item::DescribeFields(fields);
  fields.Field("_renderer", _renderer, engine::Required);
  fields.Field("_damage", _damage);
  fields.Field("_effectsPool", _effectsPool, engine::Required);
}

void DamagingItem::Explode() {
  // When the pool yields no effect, the model still vanishes and the sound still plays.
  if (engine::ParticleEffect* effect = _effectsPool->GetObject()) {
    effect->Object().SetActive(true);
    effect->Object().SetPosition(Object().Position());
  }
  ShowModel(false);
  engine::AudioSystem::Of(GetEngine()).Play(sounds::kExplosion);
}

void DamagingItem::OnEnable() {
  ShowModel(true);
}

// The model's parts are gathered once: the model does not change during play.
void DamagingItem::OnCreate() {
  // Without a renderer the list stays empty and ShowModel has nothing to switch.
  if (!_renderer) return;
  std::vector<engine::Drawable*> parts;
  _renderer->Object().GetComponentsInChildren(parts, true);
  _modelParts.assign(parts.begin(), parts.end());
}

void DamagingItem::ShowModel(bool shown) {
  for (const engine::Ref<engine::Drawable>& part : _modelParts) {
    if (part) part->SetEnabled(shown);
  }
}
