#include "player/DamageVisualization.h"

#include <algorithm>
#include <cmath>

#include "core/GameSounds.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/ReducedMotion.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "player/CameraController.h"
#include "ui/ScreenFlash.h"

void DamageVisualization::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_selfAnimator", _selfAnimator, engine::Required);
  fields.Field("_animationTriggerNames", _animationTriggerNames);
  fields.Field("_spinTrigger", _spinTrigger);
  fields.Field("_spinReach", _spinReach, engine::Range{0, 100});
  fields.Field("_roadsideClearance", _roadsideClearance, engine::Range{0, 1000});
}

void DamageVisualization::OnCreate() {
  _cameraController = GetEngine().FindComponent<CameraController>();
  engine::ReducedMotion::Of(GetEngine());  // made with the level, not at the first hit
}

// Every hit draws anew, so the same animation may come twice in a row. A camera rig that comes
// later in the scene file than the machine is created after it, so it is looked for again.
// With reduced motion the machine holds still and the screen flashes instead.
void DamageVisualization::SetRandomExplosionAnimation() {
  if (!_cameraController) _cameraController = GetEngine().FindComponent<CameraController>();
  const auto count = static_cast<std::int32_t>(_animationTriggerNames.size());
  if (engine::ReducedMotion::Of(GetEngine()).Enabled()) {
    if (ScreenFlash* flash = GetEngine().FindComponent<ScreenFlash>()) flash->Flash();
  } else if (count > 0 && _selfAnimator) {
    const std::int32_t drawn = GetEngine().GetRandom().Range(std::int32_t{0}, count);
    const std::string* trigger = &_animationTriggerNames[drawn];
    if (*trigger == _spinTrigger && !RoomToSpin()) {
      const auto other =
          std::find_if(_animationTriggerNames.begin(), _animationTriggerNames.end(),
                       [this](const std::string& name) { return name != _spinTrigger; });
      trigger = other != _animationTriggerNames.end() ? &*other : nullptr;
    }
    if (trigger != nullptr) _selfAnimator->SetTrigger(*trigger);
  }
  if (_cameraController) _cameraController->ShakeCamera();
  engine::AudioSystem::Of(GetEngine()).Play(sounds::kHit);
  engine::Haptics::Of(GetEngine()).Vibrate({45});
}

// The spin turns the animated model about its own place, so its parts reach as far out as the
// spin's reach grown with the machine.
bool DamageVisualization::RoomToSpin() const {
  const engine::AnimationController* animator = _selfAnimator.Get();
  if (animator == nullptr) return false;
  const engine::SceneObject& model = animator->Object();
  const float reach = _spinReach * model.LossyScale().x;
  return std::abs(model.Position().x) + reach <= _roadsideClearance;
}
