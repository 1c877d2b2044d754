#pragma once
// The base of every component that draws something (meshes, lines, particles): switching the
// component off hides what it draws.

#include "platform/scene/Component.h"

namespace engine {

class Drawable : public Component {};

}  // namespace engine
