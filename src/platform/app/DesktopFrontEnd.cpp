#include "platform/app/DesktopFrontEnd.h"

#include <GLFW/glfw3.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/FrontEnd.h"
#include "platform/app/Replay.h"
#include "platform/app/ReplayRecorder.h"
#include "platform/app/StopSignals.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/KeyboardPointer.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/KeyboardFocus.h"

namespace engine {

namespace {

// The engine with its renderer, the screen set, recording when asked, and the boot scene loaded;
// nullptr when the scene list or the boot scene cannot be loaded (the loader logged why) or the
// replay file cannot be written.
std::unique_ptr<Engine> StartGame(const FrontEndOptions& options, std::uint32_t seed, int width,
                                  int height, bool canQuit, const MakeReplayGame& makeReplayGame) {
  EngineSettings settings{options.dataDir, seed};
  settings.canQuit = canQuit;
  auto engine = std::make_unique<Engine>(settings, OpenPreferences(options));
  engine->AddSystem(std::make_unique<Renderer>());
  engine->GetInput().SetScreen(width, height,
                               {0, 0, static_cast<float>(width), static_cast<float>(height)});
  if (!StartRecording(*engine, options, makeReplayGame)) return nullptr;
  if (!engine->LoadSceneList() || !engine->LoadSceneNow(0)) return nullptr;
  return engine;
}

// The frames of a replay drawn offscreen, the last one written as a PNG, on the screen the replay
// was recorded on: where its taps land depends on it.
int RunReplayScreenshot(const FrontEndOptions& options, const MakeReplayGame& makeReplayGame) {
  std::vector<Replay> replays;
  std::string error;
  if (!LoadReplays(*options.replay, replays, error)) {
    Log::Error(error);
    return 2;
  }
  const ReplayScreen& screen = replays.front().screen;
  const auto context = OffscreenContext::Create(screen.width, screen.height, error);
  if (!context) {
    Log::Error(error + "; no screenshot taken");
    return 1;
  }
  const auto makeEngine = [](const EngineSettings& settings,
                             std::unique_ptr<Preferences> preferences) {
    auto engine = std::make_unique<Engine>(settings, std::move(preferences));
    engine->AddSystem(std::make_unique<Renderer>());
    return engine;
  };
  const int exitCode = PlayReplays(ReplayRunOf(options), makeEngine, makeReplayGame, context.get());
  if (exitCode != 0) return exitCode;
  if (!context->WritePng(*options.screenshot, error)) {
    Log::Error(error);
    return 1;
  }
  Log::Info("screenshot written to " + options.screenshot->string());
  return 0;
}

// A failed scene load still gives a picture: the one the player would see.
int RunScreenshot(const FrontEndOptions& options, const MakeReplayGame& makeReplayGame) {
  ErrorMemory errors;
  const AnalyticsFile analytics(options.analyticsFile);
  const StopSignals stopSignals;
  std::string error;
  const auto context = OffscreenContext::Create(options.width, options.height, error);
  if (!context) {
    Log::Error(error + "; no screenshot taken");
    return 1;
  }
  // The engine, and the renderer's GL objects with it, goes before the context.
  std::unique_ptr<Engine> engine = StartGame(options, options.seed.value_or(kRepeatableSeed),
                                             options.width, options.height, false, makeReplayGame);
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

// The clock the frames are timed by, in tenths of a millisecond as a browser gives its own: a
// frame's length then reads back from a few digits, which keeps a replay of the window small.
double FrameClock() {
  return std::floor(glfwGetTime() * 1e4) / 1e4;
}

// GLFW reports faults through a callback; the last one explains a failed call.
std::string gGlfwError;

void RememberGlfwError(int /*code*/, const char* description) {
  gGlfwError = description;
}

// The window's own icon: the installed game's, or the one its build drew.
void SetWindowIcon(GLFWwindow* window, const std::filesystem::path& dataDir) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load((dataDir / "icons" / "rayrunner.png").string().c_str(), &width,
                              &height, &channels, 4);
#ifdef GAME_BUILD_ICON
  if (pixels == nullptr) pixels = stbi_load(GAME_BUILD_ICON, &width, &height, &channels, 4);
#endif
  if (pixels == nullptr) return;
  const GLFWimage image{width, height, pixels};
  glfwSetWindowIcon(window, 1, &image);
  stbi_image_free(pixels);
}

// What the window's events asked for since the last frame, beyond the pointer.
struct WindowEvents {
  bool lostAttention = false;  // focus lost or minimised
  bool escape = false;
  bool resumeKey = false;  // a key while paused
  bool fullScreen = false;
  int focusSteps = 0;        // Tab forward, Shift+Tab back
  bool pointerUsed = false;  // a mouse button: the keyboard's pick is dropped
  double last = 0;           // when the last event came, glfwGetTime()
};

class WindowContext final : public GraphicsContext {
 public:
  // While paused the window draws for this long after an event (the pause menu pops in, a switch
  // slides), then waits for the next event without drawing.
  static constexpr double kSettleSeconds = 0.5;
  // How often a waiting window looks for a stop signal: the signal may reach another of the
  // process's threads (the audio's, the renderer's), which leaves the wait for events asleep.
  static constexpr double kStopSignalSeconds = 0.2;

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
    ListenToWindow();
    Log::Info(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
  }

  void SetIcon(const std::filesystem::path& dataDir) { SetWindowIcon(_window, dataDir); }

  bool ShouldClose() const { return glfwWindowShouldClose(_window) != 0; }
  bool Minimised() const { return glfwGetWindowAttrib(_window, GLFW_ICONIFIED) != 0; }

  void ReadFramebufferSize() { glfwGetFramebufferSize(_window, &_width, &_height); }

  // Paused and settled, or minimised: nothing moves, so the window waits for an event instead
  // of drawing the same frame over and over.
  // What the window's events ask of the game is done at once, also while it waits: a window
  // minimised stops its sound straight away.
  void WaitWhileIdle(Engine& engine) {
    ApplyWindowEvents(engine);
    while (!ShouldClose() && StopSignals::Received() == 0 &&
           (Minimised() || (engine.Paused() && glfwGetTime() - _events.last > kSettleSeconds))) {
      glfwWaitEventsTimeout(kStopSignalSeconds);
      ApplyWindowEvents(engine);
    }
  }

  // Polls events; the screen is the framebuffer in pixels, all of it safe on a desktop.
  void ReadInput(Engine& engine, float frameTime) {
    glfwPollEvents();
    ApplyWindowEvents(engine);
    ReadFramebufferSize();
    int windowWidth = 0, windowHeight = 0;
    glfwGetWindowSize(_window, &windowWidth, &windowHeight);
    Input& input = engine.GetInput();
    input.SetScreen(_width, _height,
                    {0, 0, static_cast<float>(_width), static_cast<float>(_height)});
    _mouse.SetWindow(Vec2(windowWidth, windowHeight), Vec2(_width, _height));
    const std::optional<Vec2> tapAt = _keys.TapAsked() ? KeyTapPoint(engine) : std::nullopt;
    _keys.Update(frameTime, Vec2(_width, _height), _mouseHeld, tapAt, _mouse.Queue());
    _mouse.SetFollowing(!_keys.Holding());
    input.SetPointer(_mouse.NextFrame());
  }

  int Width() const override { return _width; }
  int Height() const override { return _height; }
  void BeginFrame() override { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
  void EndFrame() override { glfwSwapBuffers(_window); }

 private:
  static WindowContext& Of(GLFWwindow* window) {
    return *static_cast<WindowContext*>(glfwGetWindowUserPointer(window));
  }

  void ListenToWindow() {
    glfwSetWindowUserPointer(_window, this);
    glfwSetMouseButtonCallback(_window, [](GLFWwindow* window, int button, int action, int) {
      WindowContext& self = Of(window);
      self.Heard();
      if (button != GLFW_MOUSE_BUTTON_LEFT) return;
      self._events.pointerUsed = true;
      self._mouseHeld = action == GLFW_PRESS;
      self._mouse.ButtonChanged(self._mouseHeld);
    });
    glfwSetCursorPosCallback(_window, [](GLFWwindow* window, double x, double y) {
      WindowContext& self = Of(window);
      self.Heard();
      self._mouse.CursorMoved(Vec2(x, y));
    });
    glfwSetKeyCallback(_window, [](GLFWwindow* window, int key, int, int action, int mods) {
      Of(window).OnKey(key, action, mods);
    });
    glfwSetWindowFocusCallback(_window, [](GLFWwindow* window, int focused) {
      WindowContext& self = Of(window);
      self.Heard();
      if (focused == GLFW_FALSE) self.LoseAttention();
    });
    glfwSetWindowIconifyCallback(_window, [](GLFWwindow* window, int minimised) {
      WindowContext& self = Of(window);
      self.Heard();
      if (minimised == GLFW_TRUE) self.LoseAttention();
    });
    glfwSetWindowRefreshCallback(_window, [](GLFWwindow* window) { Of(window).Heard(); });
    glfwSetFramebufferSizeCallback(_window,
                                   [](GLFWwindow* window, int, int) { Of(window).Heard(); });
    double x = 0, y = 0;
    glfwGetCursorPos(_window, &x, &y);  // where it is before it first moves
    _mouse.CursorMoved(Vec2(x, y));
  }

  void Heard() { _events.last = glfwGetTime(); }

  // Out of sight or out of mind: the game pauses, and keys or a button held now will not be
  // seen coming up.
  void LoseAttention() {
    _events.lostAttention = true;
    _keys.ReleaseAll();
    _mouseHeld = false;
    _mouse.ButtonChanged(false);
  }

  // Escape pauses and resumes, F11 switches full screen, Tab and Shift+Tab pick the screen's
  // buttons in turn (the pause menu's too), Space and Enter press the pick or the screen's main
  // button (in a pause: resume); while paused any other key resumes. The arrows and A and D
  // steer.
  void OnKey(int key, int action, int mods) {
    Heard();
    const bool pressed = action == GLFW_PRESS;
    if (key == GLFW_KEY_TAB && action != GLFW_RELEASE) {
      _events.focusSteps += (mods & GLFW_MOD_SHIFT) != 0 ? -1 : 1;
      return;
    }
    if (action == GLFW_REPEAT) return;
    if (key == GLFW_KEY_F11) {
      _events.fullScreen = _events.fullScreen || pressed;
      return;
    }
    if (key == GLFW_KEY_ESCAPE) {
      _events.escape = _events.escape || pressed;
      return;
    }
    const bool tapKey = key == GLFW_KEY_SPACE || key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER;
    if (pressed && tapKey) {
      _keys.Tap();
      return;
    }
    if (pressed && _paused) {
      _events.resumeKey = true;
      return;
    }
    if (key == GLFW_KEY_LEFT || key == GLFW_KEY_A) {
      pressed ? _keys.Press(SteerKey::Left) : _keys.Release(SteerKey::Left);
    } else if (key == GLFW_KEY_RIGHT || key == GLFW_KEY_D) {
      pressed ? _keys.Press(SteerKey::Right) : _keys.Release(SteerKey::Right);
    }
  }

  // What the events since the last frame mean for the game.
  void ApplyWindowEvents(Engine& engine) {
    if (_events.lostAttention) engine.SetPaused(true);
    if (_events.escape) engine.SetPaused(!engine.Paused());
    if (_events.resumeKey) engine.SetPaused(false);
    if (_events.fullScreen) ToggleFullScreen();
    KeyboardFocus& focus = KeyboardFocus::Of(engine);
    if (_events.pointerUsed) focus.Drop();
    for (; _events.focusSteps > 0; --_events.focusSteps) focus.Step(engine, 1);
    for (; _events.focusSteps < 0; ++_events.focusSteps) focus.Step(engine, -1);
    _events = WindowEvents{.last = _events.last};
    if (engine.Paused() != _paused) Log::Info(engine.Paused() ? "paused" : "resumed");
    _paused = engine.Paused();
    AudioSystem::Of(engine).SetPaused(Minimised());
  }

  // The whole of the monitor the window is on, and back to the window it was.
  void ToggleFullScreen() {
    if (glfwGetWindowMonitor(_window) != nullptr) {
      glfwSetWindowMonitor(_window, nullptr, _windowed[0], _windowed[1], _windowed[2], _windowed[3],
                           0);
      return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) return;
    glfwGetWindowPos(_window, &_windowed[0], &_windowed[1]);
    glfwGetWindowSize(_window, &_windowed[2], &_windowed[3]);
    glfwSetWindowMonitor(_window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  }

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
  KeyboardPointer _keys;
  WindowEvents _events;
  bool _mouseHeld = false;
  bool _paused = false;             // the engine's, as of the last frame
  int _windowed[4] = {0, 0, 0, 0};  // x, y, width, height before full screen
  int _width = 0;
  int _height = 0;
};

int RunWindow(const FrontEndOptions& options, const MakeReplayGame& makeReplayGame) {
  ErrorMemory errors;
  const AnalyticsFile analytics(options.analyticsFile);
  const StopSignals stopSignals;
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
      window.SetIcon(options.dataDir);
      window.ReadFramebufferSize();
      // Each launch plays its own roads; the seed is logged, so that --seed can play one again.
      const std::uint32_t seed = options.seed.value_or(LaunchSeed());
      Log::Info("seed " + std::to_string(seed));
      engine = StartGame(options, seed, window.Width(), window.Height(), true, makeReplayGame);
      if (engine) {
        StartAudio(*engine);
      } else {
        exitCode = 1;
      }
    }
    double last = FrameClock();
    bool failureShown = false;
    while (engine && !window.ShouldClose() && !engine->QuitRequested()) {
      window.WaitWhileIdle(*engine);
      // Between two whole frames, as closing the window would: the recording ends with the last.
      if (const int signal = StopSignals::Received()) {
        Log::Info("stopped by " + StopSignals::Name(signal));
        if (exitCode == 0) exitCode = kStoppedBySignal + signal;
        break;
      }
      const double now = FrameClock();
      const auto frameTime = static_cast<float>(now - last);
      window.ReadInput(*engine, frameTime);
      if (ReplayRecorder* recorder = ReplayRecorder::Of(*engine)) {
        recorder->BeforeFrame(*engine, frameTime);
      }
      window.BeginFrame();
      engine->RunFrame(frameTime);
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

int RunDesktop(const FrontEndOptions& options, const MakeReplayGame& makeReplayGame) {
  if (options.screenshot && options.replay) return RunReplayScreenshot(options, makeReplayGame);
  return options.screenshot ? RunScreenshot(options, makeReplayGame)
                            : RunWindow(options, makeReplayGame);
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
  if (_following) _queue.MoveTo(MouseToPixels(cursor, _windowSize, _framebufferSize));
}

void MouseFinger::ButtonChanged(bool pressed) {
  if (pressed) {
    _queue.Press();
  } else {
    _queue.Release();
  }
}

}  // namespace engine
