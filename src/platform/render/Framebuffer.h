#pragma once
// A framebuffer object of a fixed size to draw into, multisampled if asked, with a
// single-sampled copy that is read back. The offscreen context draws its frames into one; the
// renderer draws pictures of the scene into one of their own. The GL context it was made in
// must be current for every call, Free included.

#include <string>
#include <vector>

#include "platform/render/Overlay.h"

namespace engine {

// What a framebuffer holds besides RGB colour and 24 bits of depth.
struct FramebufferFormat {
  int samples = 0;  // a pixel; 0 for none
  bool alpha = true;
  bool stencil = true;
};

class Framebuffer {
 public:
  Framebuffer() = default;
  ~Framebuffer() { Free(); }
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  // Colour and depth of width x height pixels in the format (more samples than the driver
  // offers are cut to its most).
  void Make(int width, int height, FramebufferFormat format);
  // Whether GL could make it; false, with the reason in `error` and nothing kept, where it
  // could not. Asking makes the caller wait for the GPU to catch up with all it was given.
  bool Check(std::string& error);
  // Frees the GL objects; a later Make starts afresh.
  void Free();

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Binds it for drawing, and sets the viewport to all of it.
  void Bind() const;
  // Copies the multisampled pixels into the single-sampled ones that are read.
  void Resolve() const;
  // The resolved pixels, rows from the top as in a picture file; waits for the GPU to draw them.
  Picture ReadPixels() const;

 private:
  friend class PendingPixels;

  int _width = 0;
  int _height = 0;
  int _samples = 0;
  unsigned _drawFramebuffer = 0;     // multisampled if asked
  unsigned _resolveFramebuffer = 0;  // single-sampled copy that is read back; same when not
  unsigned _renderbuffers[3] = {};
};

// The resolved pixels of a framebuffer on their way back from the GPU: the copy is queued when
// made, and taken once the GPU has done it, so that nobody waits for the GPU to catch up. The
// framebuffer may go at once. The GL context must be current for every call.
class PendingPixels {
 public:
  explicit PendingPixels(const Framebuffer& from);
  ~PendingPixels();
  PendingPixels(const PendingPixels&) = delete;
  PendingPixels& operator=(const PendingPixels&) = delete;

  // True once the GPU has finished the copy (and all it was asked for before it).
  bool Ready() const;
  // The pixels, rows from the top, once Ready; false where GL would not hand them over.
  bool Take(Picture& picture);
  // The context went with the copy: nothing is left to take or to free.
  void Forget();

 private:
  int _width = 0;
  int _height = 0;
  unsigned _buffer = 0;
  void* _fence = nullptr;  // a GLsync, kept out of this header
};

}  // namespace engine
