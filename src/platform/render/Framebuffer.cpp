/*
 * Renderbuffers back both drawing and reading here, and finished pixels reach the caller either at
 * once or through a buffer polled later. Drawing goes to one framebuffer and reading comes from
 * another, which is the same object when there is no multisampling. With samples the order is
 * Make, Bind, draw, Resolve, then ReadPixels or a PendingPixels, since both read paths look only
 * at the resolved copy. Each path ends in the same row flip, so pictures come out alike.
 */
#include "platform/render/Framebuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/render/Gl.h"

#ifdef __EMSCRIPTEN__
#include <webgl/webgl2.h>  // glGetBufferSubData: WebGL 2 reads a buffer back, it maps none
#endif

namespace engine {

namespace {

// GL reads rows from the bottom up; a picture has them from the top.
Picture FromBottomUp(int width, int height, const std::vector<std::uint8_t>& bottomUp) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  picture.rgba.resize(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    // In a picture 3 rows high, row 0 is filled from GL's row 2, row 1 from row 1 and row 2 from
    // row 0.
    std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  }
  return picture;
}

// Four bytes a pixel, without padding. The casts come before the multiplication because 30000 x
// 30000 x 4 is 3.6 billion, more than an int holds.
std::size_t ByteCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

void Framebuffer::Make(int width, int height, FramebufferFormat format) {
  Free();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // With a driver maximum of 4, a request for 8 becomes 4, and a negative request becomes 0.
  _samples = std::min(std::max(format.samples, 0), static_cast<int>(maxSamples));
  const GLenum colour = format.alpha ? GL_RGBA8 : GL_RGB8;
  const GLenum depth = format.stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
  _width = width;
  _height = height;

  glGenRenderbuffers(3, _renderbuffers);
  glGenFramebuffers(1, &_drawFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _drawFramebuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, colour, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            _renderbuffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[1]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, depth, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                            format.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                            GL_RENDERBUFFER, _renderbuffers[1]);
  // Without samples both names refer to one object, and Resolve and Free compare them to tell the
  // cases apart. With samples, the copy takes the same colour format and size, which GL demands of
  // a multisample blit. It needs no depth, as only colour is resolved. The copy is then the one
  // left bound, so call Bind before drawing.
  _resolveFramebuffer = _drawFramebuffer;
  if (_samples > 0) {
    glGenFramebuffers(1, &_resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, colour, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              _renderbuffers[2]);
  }
}

bool Framebuffer::Check(std::string& error) {
  bool complete = true;
  for (const GLuint framebuffer : {_drawFramebuffer, _resolveFramebuffer}) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // Completeness alone does not show that the storage was allocated, so a recorded GL error also
  // counts as failure. The error flag belongs to the whole context, so an error pending from
  // earlier calls counts too.
  if (complete && glGetError() == GL_NO_ERROR) return true;
  error = "cannot make a " + std::to_string(_width) + "x" + std::to_string(_height) +
          " framebuffer with " + std::to_string(_samples) + " samples";
  Free();
  return false;
}

void Framebuffer::Free() {
  // A zero name means nothing is held, which makes repeated calls harmless, including the one from
  // the destructor after a failed Check.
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
  std::vector<std::uint8_t> bottomUp(ByteCount(_width, _height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFramebuffer);
  // Rows must be packed tightly to fit ByteCount: an alignment of 8 would pad a row of 3 pixels
  // from 12 to 16 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  return FromBottomUp(_width, _height, bottomUp);
}

// A multisampled framebuffer must be resolved before this, as the copy is taken from its resolve
// side. With a pack buffer bound, the null pointer given to glReadPixels is an offset of 0 into
// that buffer.
PendingPixels::PendingPixels(const Framebuffer& from) : _width(from._width), _height(from._height) {
  glGenBuffers(1, &_buffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, _buffer);
  glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(ByteCount(_width, _height)), nullptr,
               GL_STREAM_READ);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from._resolveFramebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);  // into the buffer
  // Left bound, the buffer would turn the memory pointer of a later ReadPixels into an offset.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // Placed after the read, so the fence signals only once the copy is done. Ready polls without
  // flushing, so the flush below is what makes sure the fence reaches the GPU.
  _fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // so that the GPU starts on it now
}

PendingPixels::~PendingPixels() {
  // GL ignores a zero sync and a zero buffer name, so nothing is deleted after Forget.
  glDeleteSync(static_cast<GLsync>(_fence));
  glDeleteBuffers(1, &_buffer);
}

void PendingPixels::Forget() {
  _buffer = 0;
  _fence = nullptr;
}

bool PendingPixels::Ready() const {
  // A timeout of 0 only polls. An expired wait and a failed one both read as not ready.
  const GLenum status = glClientWaitSync(static_cast<GLsync>(_fence), 0, 0);
  return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

bool PendingPixels::Take(Picture& picture) {
  std::vector<std::uint8_t> bottomUp(ByteCount(_width, _height));
  glBindBuffer(GL_PIXEL_PACK_BUFFER, _buffer);
#ifdef __EMSCRIPTEN__
  glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bottomUp.size()),
                     bottomUp.data());
  const bool taken = true;
#else
  const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                        static_cast<GLsizeiptr>(bottomUp.size()), GL_MAP_READ_BIT);
  const bool taken = mapped != nullptr;
  // If mapping fails, the caller's picture is left untouched.
  if (taken) {
    std::memcpy(bottomUp.data(), mapped, bottomUp.size());
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  }
#endif
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  if (taken) picture = FromBottomUp(_width, _height, bottomUp);
  return taken;
}

}  // namespace engine
