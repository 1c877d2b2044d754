#include "platform/render/Framebuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/render/Gl.h"

namespace engine {

bool Framebuffer::Make(int width, int height, int samples, std::string& error) {
  Free();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = std::min(std::max(samples, 0), static_cast<int>(maxSamples));
  _width = width;
  _height = height;

  glGenRenderbuffers(3, _renderbuffers);
  glGenFramebuffers(1, &_drawFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            _renderbuffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[1]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            _renderbuffers[1]);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  _resolveFramebuffer = _drawFramebuffer;
  if (complete && samples > 0) {
    glGenFramebuffers(1, &_resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              _renderbuffers[2]);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete || glGetError() != GL_NO_ERROR) {
    error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
            " framebuffer with " + std::to_string(samples) + " samples";
    Free();
    return false;
  }
  return true;
}

void Framebuffer::Free() {
  if (_drawFramebuffer == 0) return;
  glDeleteFramebuffers(1, &_drawFramebuffer);
  if (_resolveFramebuffer != _drawFramebuffer) glDeleteFramebuffers(1, &_resolveFramebuffer);
  glDeleteRenderbuffers(3, _renderbuffers);
  _drawFramebuffer = _resolveFramebuffer = 0;
  std::fill(std::begin(_renderbuffers), std::end(_renderbuffers), 0u);
}

void Framebuffer::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
  glViewport(0, 0, _width, _height);
}

void Framebuffer::Resolve() const {
  if (_resolveFramebuffer == _drawFramebuffer) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

Picture Framebuffer::ReadPixels() const {
  Picture picture;
  picture.width = _width;
  picture.height = _height;
  const std::size_t row = static_cast<std::size_t>(_width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(_height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL reads rows from the bottom up.
  picture.rgba.resize(bottomUp.size());
  for (int y = 0; y < _height; ++y) {
    std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(_height - 1 - y) * row, row);
  }
  return picture;
}

}  // namespace engine
