#pragma once
// Where frames are drawn: a window on the desktop, or a framebuffer in memory for screenshots
// and tests. The context is current on the calling thread from creation on; the renderer draws
// into whatever target BeginFrame bound.

namespace engine {

class GraphicsContext {
 public:
  virtual ~GraphicsContext() = default;

  // The size of the drawing target in pixels; a window's may change between frames.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Binds the target for the frame about to be drawn.
  virtual void BeginFrame() = 0;
  // Shows the frame (a window swaps) or finishes it (offscreen).
  virtual void EndFrame() = 0;
};

}  // namespace engine
