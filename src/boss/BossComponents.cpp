/*
 * One call enters the fight's component classes into the process-wide registry, each under a
 * string that spells its class name. The list is written out by hand, so a new component class
 * needs its include and its own line here.
 */
#include "boss/BossComponents.h"

#include "boss/BossAbsorbManager.h"
#include "boss/BossController.h"
#include "boss/BossFightHandler.h"
#include "boss/BossFightProgressBar.h"
#include "boss/BossFightSegment.h"
#include "boss/BossFightSegmentDetector.h"
#include "boss/BossPortrait.h"
#include "boss/CannonWeapon.h"
#include "boss/CombatManager.h"
#include "boss/DestroyEffect.h"
#include "boss/LazerLine.h"
#include "boss/LazerWeapon.h"
#include "boss/Rocket.h"
#include "boss/RocketWeapon.h"
#include "boss/RocketsPool.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterBossComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  // The literal and the class are tied only by this call. Renaming a class while keeping its
  // literal leaves existing scene data valid, whereas changing the literal means changing the
  // scenes that use it too.
  registry.Register<BossAbsorbManager>("BossAbsorbManager");
  registry.Register<BossController>("BossController");
  registry.Register<BossFightHandler>("BossFightHandler");
  registry.Register<BossFightProgressBar>("BossFightProgressBar");
  registry.Register<BossFightSegment>("BossFightSegment");
  registry.Register<BossFightSegmentDetector>("BossFightSegmentDetector");
  registry.Register<BossPortrait>("BossPortrait");
  registry.Register<CannonWeapon>("CannonWeapon");
  registry.Register<CombatManager>("CombatManager");
  registry.Register<DestroyEffect>("DestroyEffect");
  registry.Register<LazerLine>("LazerLine");
  registry.Register<LazerWeapon>("LazerWeapon");
  registry.Register<Rocket>("Rocket");
  registry.Register<RocketsPool>("RocketsPool");
  registry.Register<RocketWeapon>("RocketWeapon");
}
