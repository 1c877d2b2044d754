/*
 * Gives the listed mesh renderers the configured colour once, when their object is created.
 */
#include "platform/render/Paint.h"

namespace engine {

void Paint::DescribeFields(FieldVisitor& fields) {
  fields.Field("_colour", _colour);
  fields.Field("_renderers", _renderers, Required);
}

void Paint::OnCreate() {
  for (const Ref<MeshRenderer>& renderer : _renderers) renderer->SetColour(_colour);
}

}  // namespace engine
