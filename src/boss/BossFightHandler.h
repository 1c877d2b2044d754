#pragma once
// Marks the object that holds the arena's fight set-up; it has no fields and does nothing.

#include "platform/scene/Component.h"

class BossFightHandler final : public engine::Component {};
