/*
 * Creates a GL ES context with no window surface and draws its frames into a Framebuffer. Create
 * opens the shared display, picks a configuration, makes the context current and only then builds
 * the target, since that needs a current context. Each frame runs BeginFrame, drawing, EndFrame,
 * after which the pixels can be read or written as a PNG. A process-wide count of contexts decides
 * when the display may be closed; it and the display are plain globals with no locking.
 */
#include "platform/render/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>

#include "platform/render/Gl.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature, hence the two
// branches.
#define ENGINE_KEEP_EGL_DISPLAY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_KEEP_EGL_DISPLAY 1
#endif
#endif

namespace engine {

namespace {

// The display is shared by every offscreen context of the process.
EGLDisplay gDisplay = EGL_NO_DISPLAY;
int gContexts = 0;

std::string EglError(const char* what) {
  char code[16];
  // eglGetError reports on the latest EGL call and resets it, so this must run before any other
  // EGL call.
  std::snprintf(code, sizeof(code), "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string("offscreen GL: ") + what + " failed (EGL error " + code + ")";
}

bool OpenDisplay(std::string& error) {
  if (gDisplay != EGL_NO_DISPLAY) return true;
  // Asking without a display returns the client extensions, or null where EGL does not support
  // that query.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (extensions == nullptr ||
      std::strstr(extensions, "EGL_MESA_platform_surfaceless") == nullptr) {
    error = "offscreen GL: EGL has no surfaceless platform (Mesa's libegl-mesa0 is needed)";
    return false;
  }
  EGLDisplay display =
      eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    error = EglError("eglGetPlatformDisplay(surfaceless)");
    return false;
  }
  EGLint major = 0, minor = 0;
  if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
    error = EglError("eglInitialize");
    return false;
  }
  // Stored only after initialization succeeds, so a failed attempt is tried again by the next
  // context.
  gDisplay = display;
  return true;
}

void CloseDisplayIfUnused() {
#ifndef ENGINE_KEEP_EGL_DISPLAY
  if (gContexts == 0 && gDisplay != EGL_NO_DISPLAY) {
    eglTerminate(gDisplay);
    gDisplay = EGL_NO_DISPLAY;
  }
#endif
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height,
                                                           std::string& error, int samples) {
  if (width <= 0 || height <= 0) {
    error = "offscreen GL: the size " + std::to_string(width) + "x" + std::to_string(height) +
            " is not a picture";
    return nullptr;
  }
  if (!OpenDisplay(error)) return nullptr;
  std::unique_ptr<OffscreenContext> context(new OffscreenContext());
  ++gContexts;  // from here the destructor balances it

  // A surface type of 0 accepts configurations without any surface support; left out, EGL would
  // ask for window support.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  if (eglChooseConfig(gDisplay, configAttributes, &config, 1, &configs) != EGL_TRUE ||
      configs < 1) {
    error = "offscreen GL: no EGL configuration renders GL ES 3 without a surface";
    return nullptr;
  }
  // eglCreateContext makes a context for the API bound at that moment, so this has to come first.
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
    error = EglError("eglBindAPI(GL ES)");
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                      EGL_NONE};
  EGLContext egl = eglCreateContext(gDisplay, config, EGL_NO_CONTEXT, contextAttributes);
  if (egl == EGL_NO_CONTEXT) {
    error = EglError("eglCreateContext(GL ES 3.0)");
    return nullptr;
  }
  // Handed over before the next step can fail, so that the destructor destroys it on every later
  // early return.
  context->_context = egl;
  if (eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, egl) != EGL_TRUE) {
    error = EglError("eglMakeCurrent");
    return nullptr;
  }
  context->_target.Make(width, height, {samples, true, true});
  if (!context->_target.Check(error)) {
    error = "offscreen GL: " + error;
    return nullptr;
  }
  // Binds the target at once, so a caller can draw before its first BeginFrame.
  context->BeginFrame();
  return context;
}

OffscreenContext::~OffscreenContext() {
  if (_context != nullptr) {
    // The member's own destructor runs after this body, when the context is gone; it then finds
    // nothing left to free.
    _target.Free();  // while its context is current
    // A context that is still current would only be marked for deletion, so it is released first.
    eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(gDisplay, static_cast<EGLContext>(_context));
  }
  // Also runs for a context whose Create failed halfway, matching the increment there.
  --gContexts;
  CloseDisplayIfUnused();
}

void OffscreenContext::BeginFrame() {
  _target.Bind();
}

void OffscreenContext::EndFrame() {
  _target.Resolve();
  // Blocks until the GPU has finished the frame, so timing around EndFrame includes the drawing.
  glFinish();
}

Picture OffscreenContext::ReadPixels() const {
  return _target.ReadPixels();
}

bool WritePng(const Picture& picture, const std::filesystem::path& file, std::string& error) {
  // The last argument is the length of a row in bytes: 4 for each pixel, with no padding.
  if (stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                     picture.width * 4) == 0) {
    error = "cannot write the picture " + file.string();
    return false;
  }
  return true;
}

bool OffscreenContext::WritePng(const std::filesystem::path& file, std::string& error) const {
  return engine::WritePng(ReadPixels(), file, error);
}

}  // namespace engine
