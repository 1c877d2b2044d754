/*
 * Redundant GL calls are skipped by remembering the last value set and comparing each new one with
 * it. This holds only while changes go through these methods, because a direct GL call leaves the
 * remembered value behind. Uniform values are remembered per Uniform, and the rest in GlState.
 */
#include "platform/render/GlState.h"

#include <cstring>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

bool Uniform::Changes(const float* values, int count) {
  // Compared as bits: a NaN set twice is the same value, and -0 differs from 0.
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(float);
  if (_count == count && std::memcmp(_values, values, bytes) == 0) return false;
  _count = count;
  std::memcpy(_values, values, bytes);
  return true;
}

// glUniform calls act on the program in use, so the uniform's own program must be current. The
// value is remembered either way, and a repeat would be skipped.
void Uniform::Set(float value) {
  if (Changes(&value, 1)) glUniform1f(_location, value);
}

// Kept as its bits: a uniform is always set with the one type it has.
void Uniform::Set(int value) {
  float bits = 0;
  std::memcpy(&bits, &value, sizeof(value));
  if (Changes(&bits, 1)) glUniform1i(_location, value);
}

void Uniform::Set(Vec2 value) {
  if (Changes(glm::value_ptr(value), 2)) glUniform2f(_location, value.x, value.y);
}

void Uniform::Set(Vec3 value) {
  if (Changes(glm::value_ptr(value), 3)) glUniform3f(_location, value.x, value.y, value.z);
}

void Uniform::Set(const Mat4& value) {
  if (Changes(glm::value_ptr(value), 16)) {
    // No transpose is needed, as glm stores matrices by column like GL.
    glUniformMatrix4fv(_location, 1, GL_FALSE, glm::value_ptr(value));
  }
}

void GlState::Forget() {
  *this = GlState{};
}

void GlState::UseProgram(GLuint program) {
  if (_program == program) return;
  _program = program;
  glUseProgram(program);
}

void GlState::BindVertexArray(GLuint vertexArray) {
  if (_vertexArray == vertexArray) return;
  _vertexArray = vertexArray;
  glBindVertexArray(vertexArray);
}

// The array buffer binding is not part of a vertex array, so it stays valid when BindVertexArray
// switches.
void GlState::BindArrayBuffer(GLuint buffer) {
  if (_arrayBuffer == buffer) return;
  _arrayBuffer = buffer;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GlState::BindTexture(GLuint unit, GLuint texture) {
  if (_textures[unit] != texture) EditTexture(unit, texture);
}

// Unlike BindTexture, this always leaves the unit active, so texture calls that follow reach this
// texture. If texture 5 is already on unit 2 while unit 0 is active, BindTexture does nothing, but
// this switches to unit 2.
void GlState::EditTexture(GLuint unit, GLuint texture) {
  if (_activeUnit != unit) {
    _activeUnit = unit;
    glActiveTexture(GL_TEXTURE0 + unit);
  }
  if (_textures[unit] == texture) return;
  _textures[unit] = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GlState::Set(Capability capability, bool on) {
  const std::uint32_t wanted = on ? 1 : 0;
  if (_capabilities[capability] == wanted) return;
  _capabilities[capability] = wanted;
  // Indexed by capability, so the order must match the enum's.
  static constexpr GLenum kNames[kCapabilityCount] = {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE};
  if (on) {
    glEnable(kNames[capability]);
  } else {
    glDisable(kNames[capability]);
  }
}

void GlState::DepthMask(bool on) {
  const std::uint32_t wanted = on ? 1 : 0;
  if (_depthMask == wanted) return;
  _depthMask = wanted;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlState::BlendOver() {
  if (_blendOver == 1) return;
  _blendOver = 1;
  // Alpha has its own source factor of one, so drawing alpha 0.5 over an opaque pixel gives 0.5 +
  // 1 x 0.5 = 1; the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
