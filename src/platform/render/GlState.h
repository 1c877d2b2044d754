#pragma once
// The GL state the renderer sets, as it last set it, so that a call asking for what GL already
// holds is skipped. Every GL call crosses from the code into the browser's WebGL binding, which
// checks and records it; a frame asks for the same program, blending and bindings many times.
//
// Bindings and switches are known only from Forget() on: the renderer forgets them at the start
// of every frame it draws, so what others do to the context between frames (a front end's
// resolve of its multisampled frame) never misleads it. A program's uniforms belong to the
// program, which only the renderer uses, so their values are kept across frames.

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/render/Gl.h"

namespace engine {

// A uniform of one of the renderer's programs and the value it was last given.
class Uniform {
 public:
  Uniform() = default;
  explicit Uniform(GLint location) : _location(location) {}

  void Set(float value);
  void Set(int value);
  void Set(Vec2 value);
  void Set(Vec3 value);
  void Set(const Mat4& value);

 private:
  // True when `values` differ from what the uniform holds, which they then become.
  bool Changes(const float* values, int count);

  GLint _location = -1;
  int _count = 0;  // floats held; 0 until first set
  float _values[16] = {};
};

class GlState {
 public:
  // The switches the renderer turns on and off.
  enum Capability : std::uint8_t { kDepthTest, kBlend, kCullFace, kCapabilityCount };

  void Forget();

  void UseProgram(GLuint program);
  void BindVertexArray(GLuint vertexArray);
  void BindArrayBuffer(GLuint buffer);
  // On the texture unit given, for drawing: another unit may stay the active one.
  void BindTexture(GLuint unit, GLuint texture);
  // The same, with that unit active, for the calls that change the texture bound.
  void EditTexture(GLuint unit, GLuint texture);
  void Set(Capability capability, bool on);
  void DepthMask(bool on);
  // Blending over what lies behind: the one blend function the renderer uses.
  void BlendOver();

 private:
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
  static constexpr int kTextureUnits = 2;
  // Each kUnknown, or a GL name, or 0 and 1 for a switch.
  std::uint32_t _program = kUnknown;
  std::uint32_t _vertexArray = kUnknown;
  std::uint32_t _arrayBuffer = kUnknown;
  std::uint32_t _activeUnit = kUnknown;
  std::uint32_t _textures[kTextureUnits] = {kUnknown, kUnknown};
  std::uint32_t _capabilities[kCapabilityCount] = {kUnknown, kUnknown, kUnknown};
  std::uint32_t _depthMask = kUnknown;
  std::uint32_t _blendOver = kUnknown;
};

}  // namespace engine
