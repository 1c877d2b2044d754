#pragma once
// The final segment of a level, placed at the front of the road when the level time is over.
// The duel it stages is built on top of this.

#include "platform/scene/Component.h"

class BossFightSegment final : public engine::Component {};
