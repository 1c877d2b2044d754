#pragma once
// GL ES 3 without a window: EGL's surfaceless platform on Mesa (the software rasterizer on a
// machine without a GPU), drawing into a framebuffer object. Screenshots, tests and benchmarks
// use it.
//
// The EGL display is opened with the first context and closed with the last. A sanitized build
// never closes it: Mesa leaks a few bytes when a display is terminated, which the leak checker
// would report at exit.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Framebuffer.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Overlay.h"

namespace engine {

// Writes a picture (rows from the top) as a PNG file; false with `error` set.
bool WritePng(const Picture& picture, const std::filesystem::path& file, std::string& error);

class OffscreenContext final : public GraphicsContext {
 public:
  // A context drawing into width x height pixels, smoothed by `samples` samples a pixel (0 for
  // none). nullptr with the reason in `error` when EGL or GL ES 3 is not available.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error,
                                                  int samples = 4);
  ~OffscreenContext() override;
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  int Width() const override { return _target.Width(); }
  int Height() const override { return _target.Height(); }
  void BeginFrame() override;
  void EndFrame() override;

  // The last finished frame, rows from the top as in a picture file.
  Picture ReadPixels() const;
  // Writes the last finished frame as a PNG file; false with `error` set.
  bool WritePng(const std::filesystem::path& file, std::string& error) const;

 private:
  OffscreenContext() = default;

  void* _context = nullptr;  // an EGLContext, kept out of this header
  Framebuffer _target;       // where frames are drawn
};

}  // namespace engine
