#include "road/RoadSegment.h"

#include "platform/scene/SceneObject.h"
#include "road/RoadGenerator.h"

void RoadSegment::OnCreate() {
  _generator = Object().GetComponentInParent<RoadGenerator>();
}

// The segment is not switched on again here: whatever switched it off does that.
void RoadSegment::OnDisable() {
  if (_generator && !_generator->StopGeneration()) {
    Object().SetPosition(_generator->GetNextSegmentPosition());
  }
}
