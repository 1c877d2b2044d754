/*
 * Enlists a follower with the engine's animation system whenever it is enabled.
 */
#include "platform/anim/AnimationFollower.h"

#include "platform/anim/AnimationSystem.h"

namespace engine {

void AnimationFollower::OnEnable() {
  AnimationSystem::Of(GetEngine()).AddFollower(*this);
}

}  // namespace engine
