/*
 * Listens for the level start and then fires the trigger that takes the title away; without a game
 * states manager it subscribes to nothing.
 */
#include "ui/LevelTitle.h"

#include "core/GameStatesManager.h"
#include "platform/scene/Fields.h"

void LevelTitle::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_animator", _animator, engine::Required);
}

void LevelTitle::OnFirstFrame() {
  GameStatesManager* manager = GameStatesManager::Require(*this);
  if (!manager) return;
  _subscriptions.Subscribe(manager->OnStartLevel, this, &LevelTitle::Hide);
}

void LevelTitle::Hide() {
  if (_animator) _animator->SetTrigger("Disappear");
}
