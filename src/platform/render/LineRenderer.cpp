/*
 * Keeps a line in the engine's render lists from OnEnable until OnDisable.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/RenderLists.h"

namespace engine {

void LineRenderer::OnEnable() {
  RenderLists::Of(GetEngine()).Lines().Add(*this);
}

void LineRenderer::OnDisable() {
  RenderLists::Of(GetEngine()).Lines().Remove(*this);
}

}  // namespace engine
