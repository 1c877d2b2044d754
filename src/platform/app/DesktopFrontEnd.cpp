#include "platform/app/DesktopFrontEnd.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/app/FrontEnd.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"

namespace engine {

namespace {

// The engine with its renderer, the screen set, and the boot scene loaded; nullptr when the
// scene list or the boot scene cannot be loaded (the loader logged why).
std::unique_ptr<Engine> StartGame(const FrontEndOptions& options, std::uint32_t seed, int width,
                                  int height) {
  auto engine =
      std::make_unique<Engine>(EngineSettings{options.dataDir, seed}, OpenPreferences(options));
  engine->AddSystem(std::make_unique<Renderer>());
  engine->GetInput().SetScreen(width, height,
                               {0, 0, static_cast<float>(width), static_cast<float>(height)});
  if (!engine->LoadSceneList() || !engine->LoadSceneNow(0)) return nullptr;
  return engine;
}

// A failed scene load still gives a picture: the one the player would see.
int RunScreenshot(const FrontEndOptions& options) {
  ErrorMemory errors;
  const AnalyticsFile analytics(options.analyticsFile);
  std::string error;
  const auto context = OffscreenContext::Create(options.width, options.height, error);
  if (!context) {
    Log::Error(error + "; no screenshot taken");
    return 1;
  }
  // The engine, and the renderer's GL objects with it, goes before the context.
  std::unique_ptr<Engine> engine =
      StartGame(options, options.seed.value_or(kRepeatableSeed), options.width, options.height);
  if (!engine) return 1;
  std::string failure;
  const int exitCode = RunFixedFrames(*engine, options, context.get(), errors, failure);
  if (exitCode == 2) return exitCode;
  if (!failure.empty()) {
    ShowFailure(*engine, failure);
    context->BeginFrame();
    engine->RunFrame(options.frameTime);
    context->EndFrame();
  }
  engine.reset();
  if (!context->WritePng(*options.screenshot, error)) {
    Log::Error(error);
    return 1;
  }
  Log::Info("screenshot written to " + options.screenshot->string());
  return exitCode;
}

// GLFW reports faults through a callback; the last one explains a failed call.
std::string gGlfwError;

void RememberGlfwError(int /*code*/, const char* description) {
  gGlfwError = description;
}

class WindowContext final : public GraphicsContext {
 public:
  ~WindowContext() override {
    if (_window != nullptr) glfwDestroyWindow(_window);
  }

  // A window of about the given size in screen units, smaller if the screen is; false with the
  // fault logged.
  bool Open(int width, int height) {
    FitToMonitor(width, height);
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    // EGL where the system has it, as on the phone; the native API otherwise.
    for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
      glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
      _window = glfwCreateWindow(width, height, "RayRunner", nullptr, nullptr);
      if (_window != nullptr) break;
    }
    if (_window == nullptr) {
      Log::Error("cannot open a window with OpenGL ES 3.0: " + gGlfwError);
      return false;
    }
    glfwMakeContextCurrent(_window);
    glfwSwapInterval(1);
    glfwSetWindowUserPointer(_window, &_mouse);
    glfwSetCursorPosCallback(_window, [](GLFWwindow* window, double x, double y) {
      static_cast<MouseFinger*>(glfwGetWindowUserPointer(window))->CursorMoved(Vec2(x, y));
    });
    glfwSetMouseButtonCallback(_window, [](GLFWwindow* window, int button, int action, int) {
      if (button != GLFW_MOUSE_BUTTON_LEFT) return;
      static_cast<MouseFinger*>(glfwGetWindowUserPointer(window))
          ->ButtonChanged(action == GLFW_PRESS);
    });
    double x = 0, y = 0;
    glfwGetCursorPos(_window, &x, &y);  // where it is before it first moves
    _mouse.CursorMoved(Vec2(x, y));
    glfwSetKeyCallback(_window, [](GLFWwindow* window, int key, int, int action, int) {
      if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(window, 1);
    });
    Log::Info(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
  }

  bool ShouldClose() const { return glfwWindowShouldClose(_window) != 0; }
  bool Minimised() const { return glfwGetWindowAttrib(_window, GLFW_ICONIFIED) != 0; }

  void ReadFramebufferSize() { glfwGetFramebufferSize(_window, &_width, &_height); }

  // Polls events; the screen is the framebuffer in pixels, all of it safe on a desktop.
  void ReadInput(Input& input) {
    glfwPollEvents();
    ReadFramebufferSize();
    int windowWidth = 0, windowHeight = 0;
    glfwGetWindowSize(_window, &windowWidth, &windowHeight);
    input.SetScreen(_width, _height,
                    {0, 0, static_cast<float>(_width), static_cast<float>(_height)});
    _mouse.SetWindow(Vec2(windowWidth, windowHeight), Vec2(_width, _height));
    input.SetPointer(_mouse.NextFrame());
  }

  int Width() const override { return _width; }
  int Height() const override { return _height; }
  void BeginFrame() override { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
  void EndFrame() override { glfwSwapBuffers(_window); }

 private:
  // Keeps the portrait window within the monitor's work area, scaled the way GLFW will scale it.
  static void FitToMonitor(int& width, int& height) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (monitor == nullptr) return;
    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    glfwGetMonitorWorkarea(monitor, &areaX, &areaY, &areaWidth, &areaHeight);
    float scaleX = 1, scaleY = 1;
    glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);
    const float room = 0.9f * static_cast<float>(areaHeight) / std::max(scaleY, 0.1f);
    if (areaHeight > 0 && static_cast<float>(height) > room) {
      width = std::max(1, static_cast<int>(static_cast<float>(width) * room / height));
      height = std::max(1, static_cast<int>(room));
    }
  }

  GLFWwindow* _window = nullptr;
  MouseFinger _mouse;
  int _width = 0;
  int _height = 0;
};

int RunWindow(const FrontEndOptions& options) {
  ErrorMemory errors;
  const AnalyticsFile analytics(options.analyticsFile);
  glfwSetErrorCallback(RememberGlfwError);
  if (glfwInit() != GLFW_TRUE) {
    Log::Error("no display for the game window (" + gGlfwError +
               "); --screenshot FILE draws frames without one");
    return 1;
  }
  int exitCode = 0;
  {
    WindowContext window;
    std::unique_ptr<Engine> engine;
    if (!window.Open(options.width, options.height)) {
      exitCode = 1;
    } else {
      window.ReadFramebufferSize();
      // Each launch plays its own roads; the seed is logged, so that --seed can play one again.
      const std::uint32_t seed = options.seed.value_or(LaunchSeed());
      Log::Info("seed " + std::to_string(seed));
      engine = StartGame(options, seed, window.Width(), window.Height());
      if (engine) {
        StartAudio(*engine);
      } else {
        exitCode = 1;
      }
    }
    double last = glfwGetTime();
    bool failureShown = false;
    while (engine && !window.ShouldClose()) {
      window.ReadInput(engine->GetInput());
      // A minimised window is out of mind: its sound waits until it comes back.
      AudioSystem::Of(*engine).SetPaused(window.Minimised());
      const double now = glfwGetTime();
      window.BeginFrame();
      engine->RunFrame(static_cast<float>(now - last));
      window.EndFrame();
      last = now;
      // The game cannot go on; the window says why until it is closed.
      const std::string failure = SceneLoadFailure(*engine, errors);
      if (!failure.empty() && !failureShown) {
        Log::Error(failure);
        ShowFailure(*engine, failure);
        failureShown = true;
        exitCode = 1;
      }
    }
  }
  glfwTerminate();
  return exitCode;
}

}  // namespace

int RunDesktop(const FrontEndOptions& options) {
  return options.screenshot ? RunScreenshot(options) : RunWindow(options);
}

Vec2 MouseToPixels(Vec2 cursor, Vec2 windowSize, Vec2 framebufferSize) {
  const Vec2 scale = framebufferSize / glm::max(windowSize, Vec2(1.0f));
  return Vec2(cursor.x, windowSize.y - cursor.y) * scale;
}

void MouseFinger::SetWindow(Vec2 windowSize, Vec2 framebufferSize) {
  _windowSize = windowSize;
  _framebufferSize = framebufferSize;
  CursorMoved(_cursor);
}

void MouseFinger::CursorMoved(Vec2 cursor) {
  _cursor = cursor;
  _queue.MoveTo(MouseToPixels(cursor, _windowSize, _framebufferSize));
}

void MouseFinger::ButtonChanged(bool pressed) {
  if (pressed) {
    _queue.Press();
  } else {
    _queue.Release();
  }
}

}  // namespace engine
