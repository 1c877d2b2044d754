#pragma once
// A marker that scenes may carry; it has no fields and no behaviour.

#include "platform/scene/Component.h"

class Target final : public engine::Component {};
