#pragma once
// A framebuffer object of a fixed size to draw into, multisampled if asked, with a
// single-sampled copy that is read back. The offscreen context draws its frames into one; the
// renderer draws pictures of the scene into one of their own. The GL context it was made in
// must be current for every call, Free included.

#include <string>

#include "platform/render/Overlay.h"

namespace engine {

class Framebuffer {
 public:
  Framebuffer() = default;
  ~Framebuffer() { Free(); }
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  // Colour (RGBA8) and depth of width x height pixels, with `samples` samples a pixel (0 for
  // none; more than the driver offers are cut to its most). False, with the reason in `error`
  // and nothing kept, where GL refuses.
  bool Make(int width, int height, int samples, std::string& error);
  // Frees the GL objects; a later Make starts afresh.
  void Free();

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Binds it for drawing, and sets the viewport to all of it.
  void Bind() const;
  // Copies the multisampled pixels into the single-sampled ones that are read.
  void Resolve() const;
  // The resolved pixels, rows from the top as in a picture file.
  Picture ReadPixels() const;

 private:
  int _width = 0;
  int _height = 0;
  unsigned _drawFramebuffer = 0;     // multisampled if asked
  unsigned _resolveFramebuffer = 0;  // single-sampled copy that is read back; same when not
  unsigned _renderbuffers[3] = {};
};

}  // namespace engine
