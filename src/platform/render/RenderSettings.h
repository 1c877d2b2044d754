#pragma once
// The light, fog and sky of a scene: one RenderSettings component on any object of the scene
// (the first enabled one counts). A scene without one gets the defaults below, the game's look:
// a warm sun from the upper left, a cool fill from the sky, fog fading into the horizon.
//
//   {"type": "RenderSettings", "_fogStart": 40, "_fogEnd": 160, "_skyTopColour": "#6EC6FF"}

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

// Colours are sRGB as in the palette, light is added in the same space.
struct SceneLighting {
  // The way the sunlight travels: from the upper left and behind the camera, down and ahead.
  Vec3 lightDirection{0.5f, -0.8f, 0.5f};
  Vec4 lightColour{1.0f, 0xE3 / 255.0f, 0xB3 / 255.0f, 1.0f};  // #FFE3B3, warm
  float lightIntensity = 1.0f;
  Vec4 ambientColour{0x6E / 255.0f, 0xC6 / 255.0f, 1.0f, 1.0f};  // #6EC6FF, the sky's blue
  float ambientIntensity = 0.4f;
  // Linear fog by distance from the camera, from nothing at start to the fog colour at end.
  float fogStart = 40.0f;
  float fogEnd = 160.0f;
  Vec4 fogColour{1.0f, 0xE3 / 255.0f, 0xB3 / 255.0f, 1.0f};  // the horizon
  Vec4 skyTopColour{0x6E / 255.0f, 0xC6 / 255.0f, 1.0f, 1.0f};
  Vec4 skyHorizonColour{1.0f, 0xE3 / 255.0f, 0xB3 / 255.0f, 1.0f};
};

class RenderSettings : public Component {
 public:
  void DescribeFields(FieldVisitor& fields) override {
    fields.Field("_lightDirection", _values.lightDirection);
    fields.Field("_lightColour", _values.lightColour);
    fields.Field("_lightIntensity", _values.lightIntensity);
    fields.Field("_ambientColour", _values.ambientColour);
    fields.Field("_ambientIntensity", _values.ambientIntensity);
    fields.Field("_fogStart", _values.fogStart);
    fields.Field("_fogEnd", _values.fogEnd);
    fields.Field("_fogColour", _values.fogColour);
    fields.Field("_skyTopColour", _values.skyTopColour);
    fields.Field("_skyHorizonColour", _values.skyHorizonColour);
  }
  void OnEnable() override;
  void OnDisable() override;

  const SceneLighting& Values() const { return _values; }
  SceneLighting& Values() { return _values; }

 private:
  SceneLighting _values;
};

}  // namespace engine
