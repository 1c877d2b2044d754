#include "player/DamageVisualization.h"

#include "core/GameSounds.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/ReducedMotion.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/Fields.h"
#include "player/CameraController.h"
#include "ui/ScreenFlash.h"

void DamageVisualization::DescribeFields(engine::FieldVisitor& fields) {
  fields.Field("_selfAnimator", _selfAnimator, engine::Required);
  fields.Field("_animationTriggerNames", _animationTriggerNames);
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
    _selfAnimator->SetTrigger(_animationTriggerNames[drawn]);
  }
  if (_cameraController) _cameraController->ShakeCamera();
  engine::AudioSystem::Of(GetEngine()).Play(sounds::kHit);
  engine::Haptics::Of(GetEngine()).Vibrate({45});
}
