/*
 * Keeps each settings component in the engine's render lists while it is enabled.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderLists.h"

namespace engine {

void RenderSettings::OnEnable() {
  RenderLists::Of(GetEngine()).AllSettings().Add(*this);
}

void RenderSettings::OnDisable() {
  RenderLists::Of(GetEngine()).AllSettings().Remove(*this);
}

}  // namespace engine
