#include "platform/app/web/WebFrontEnd.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/anim/ReducedMotion.h"
#include "platform/app/FrontEnd.h"
#include "platform/app/ReplayGame.h"
#include "platform/app/ReplayRecorder.h"
#include "platform/app/web/WebPreferences.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/KeyboardPointer.h"
#include "platform/input/PointerQueue.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/QualityController.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Announcement.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
// The picture quality step the last launch settled on.
constexpr const char* kQualityKey = "PictureQuality";
constexpr int kSamples = 4;
// The level under way and the one before it: enough to show what went wrong.
constexpr std::size_t kKeptReplays = 2;
// Making the audio context is a long call: it waits until the menu has come in, so that the
// first frames run smoothly, unless the player touches the game before.
constexpr int kFramesBeforeSound = 30;

// clang-format off
// The script is minified with its names shortened: what the page or a test shares with it goes by
// quoted names, which keep their spelling.

// The safe area's insets in CSS pixels: top, right, bottom, left.
EM_JS(void, ReadSafeAreaInsets, (double* insets), {
  const box = document.getElementById("safe-area");
  const page = document.documentElement.getBoundingClientRect();
  const rect = box ? box.getBoundingClientRect() : page;
  HEAPF64[(insets >> 3) + 0] = Math.max(0, rect.top - page.top);
  HEAPF64[(insets >> 3) + 1] = Math.max(0, page.right - rect.right);
  HEAPF64[(insets >> 3) + 2] = Math.max(0, page.bottom - rect.bottom);
  HEAPF64[(insets >> 3) + 3] = Math.max(0, rect.left - page.left);
});

// The first frame is on the canvas: the page takes its loading screen away.
EM_JS(void, ShowPageReady, (), {
  if (Module['onGameReady']) Module['onGameReady']();
});

// A step of the start, on the page's timeline (tools/first-frame.mjs reads them; a profile shows
// them).
EM_JS(void, MarkStartUp, (const char* step), {
  if (performance.mark) performance.mark(UTF8ToString(step));
});

// The page warms the GPU up in a worker of its own while the game loads (web/warm-gpu.js), and
// says whether it could: a context asked for before that is done would hold the page up until
// it is.
EM_JS(void, AskWhetherGpuWarmed, (), {
  Promise.resolve(Module['gpuWarmed']).then((warmed) => Module['_engine_gpu_warmed'](Boolean(warmed)));
});

// The page's message element says why the game cannot go on.
EM_JS(void, ShowPageFailure, (const char* message), {
  if (Module['showFailure']) Module['showFailure'](UTF8ToString(message));
});

// The system's setting for motion on the screen, as the browser reads it.
EM_JS(bool, SystemPrefersReducedMotion, (), {
  return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
});

// The page says why the game waits, over the canvas; an empty message takes it away.
EM_JS(void, ShowPagePause, (const char* message), {
  if (Module['showPause']) Module['showPause'](UTF8ToString(message));
});

// A short buzz, where the browser can.
EM_JS(void, VibratePhone, (const int* pattern, int count), {
  if (navigator.vibrate) navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});

// What a screen reader gets of the game: the texts to say and the buttons to reach, as JSON.
EM_JS(void, ShowAccessible, (const char* json), {
  if (Module['showAccessible']) Module['showAccessible'](JSON.parse(UTF8ToString(json)));
});

// The seed the page's address names (?seed=N): -1 without one, -2 for one that is no whole
// number from 0 to 4294967295.
EM_JS(double, PageSeed, (), {
  const text = new URLSearchParams(location.search).get('seed');
  if (text === null) return -1;
  return /^[0-9]{1,10}$/.test(text) && Number(text) <= 4294967295 ? Number(text) : -2;
});

// The replays of the last levels, downloaded as one file named for the moment it was saved.
EM_JS(void, DownloadReplay, (const char* text), {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([UTF8ToString(text)], {type: 'text/plain'}));
  link.download = 'rayrunner-' + new Date().toISOString().replace(/[:.]/g, '-') + '.replay';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

EM_JS(void, InstallTestHook, (const char* name), {
  const askAbout = (path, ask) => {
    const size = lengthBytesUTF8(path) + 1;
    const text = Module['_malloc'](size);
    stringToUTF8(path, text, size);
    const answer = JSON.parse(UTF8ToString(ask(text)));
    Module['_free'](text);
    return answer;
  };
  window[UTF8ToString(name)] = Object.freeze({
    'state': () => JSON.parse(UTF8ToString(Module['_engine_state_json']())),
    // The game's sound: "none" without an audio context, "waiting" until the player's first touch
    // or click let it start (a browser may run the context before, the game plays nothing), then
    // the context's state, "running" or "suspended".
    'audio': () => {
      if (!Module['gameAudio']) return 'none';
      if (!JSON.parse(UTF8ToString(Module['_engine_state_json']()))['soundStarted']) return 'waiting';
      return Module['gameAudio'].context.state;
    },
    'position': (path) => askAbout(path, Module['_engine_position_json']),
    // The last two levels as the text of a replay file, as "Save replay" downloads them.
    'replays': () => UTF8ToString(Module['_engine_replays_text']()),
    'screenBox': (path) => askAbout(path, Module['_engine_screen_box_json']),
  });
});
// clang-format on

// The page's canvas. Its own buffer is never multisampled, so that multisampling can be switched
// off while the game runs (a context's attributes are fixed for its life): when it is on, frames
// are drawn into a multisampled framebuffer and resolved into the canvas at the end.
class WebGlContext final : public GraphicsContext {
 public:
  ~WebGlContext() override { DropTarget(); }

  bool Create() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.antialias = false;
    attributes.enableExtensionsByDefault = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    _context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (_context <= 0) return false;
    emscripten_webgl_make_context_current(_context);
    return true;
  }
  int Width() const override { return _width; }
  int Height() const override { return _height; }
  void BeginFrame() override {
    if (_multisampling && (_targetWidth != _width || _targetHeight != _height)) MakeTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, _multisampling ? _framebuffer : 0);
  }
  // The browser shows the canvas when the frame's callback returns.
  void EndFrame() override {
    if (!_multisampling) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    const GLenum spent[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, spent);
  }
  void SetSize(int width, int height) {
    _width = width;
    _height = height;
  }
  void SetMultisampling(bool on) {
    _multisampling = on;
    if (!on) DropTarget();  // four samples a pixel are a lot of memory to keep unused
  }
  // The context went with the multisampled target; the next frame makes it anew.
  void ForgetTarget() {
    _framebuffer = 0;
    _renderbuffers[0] = _renderbuffers[1] = 0;
    _targetWidth = _targetHeight = 0;
  }
  void MakeCurrent() { emscripten_webgl_make_context_current(_context); }

 private:
  void MakeTarget() {
    DropTarget();
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(2, _renderbuffers);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // The canvas has no alpha, and a multisampled resolve must match its format.
    const GLenum formats[] = {GL_RGB8, GL_DEPTH_COMPONENT24};
    const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    for (int i = 0; i < 2; ++i) {
      glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffers[i]);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, formats[i], _width, _height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachments[i], GL_RENDERBUFFER, _renderbuffers[i]);
    }
    _targetWidth = _width;
    _targetHeight = _height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("WebGL: no multisampled framebuffer of " + std::to_string(_width) + "x" +
                   std::to_string(_height) + " pixels; drawing without multisampling");
      SetMultisampling(false);
    }
  }
  void DropTarget() {
    if (_framebuffer == 0) return;
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(2, _renderbuffers);
    _framebuffer = 0;
    _targetWidth = _targetHeight = 0;
  }

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
  int _width = 1;
  int _height = 1;
  bool _multisampling = false;
  GLuint _framebuffer = 0;
  GLuint _renderbuffers[2] = {};
  int _targetWidth = 0;
  int _targetHeight = 0;
};

// The first finger down is the pointer until it lifts; the mouse stands in without touch, and the
// keyboard while neither is down.
struct WebPointer {
  PointerQueue queue;
  KeyboardPointer keys;
  long touch = -1;  // identifier of the tracked finger, -1 for none
  bool mouseHeld = false;
};

// The game's buttons and announcements as the page shows them to a screen reader, brought up to
// date a few times a second.
struct AccessibleScreen {
  static constexpr int kFramesBetweenLooks = 10;
  std::vector<FocusTarget> targets;
  std::vector<const Announcement*> announcements;
  std::vector<Vec2> pressAt;  // the centres of the buttons the page was last given
  std::string sent;
  int framesToNextLook = 0;
};

struct WebGame {
  ErrorMemory errors;
  WebOptions options;
  std::unique_ptr<Engine> engine;
  WebGlContext context;
  // Made with the context, an engine system from the first frame on.
  std::unique_ptr<Renderer> renderer;
  WebPointer pointer;
  QualityController quality;
  double pixelRatio = 1;  // canvas pixels per CSS pixel
  int width = 1;
  int height = 1;
  double lastFrame = 0;
  int framesShown = 0;        // counted up to kFramesBeforeSound
  bool soundOpened = false;   // the audio context is made
  bool soundStarted = false;  // a touch or click has let sound start
  bool hidden = false;        // the page is not shown
  bool contextLost = false;   // the browser took the WebGL context, and may give it back
  bool running = true;        // the frames run
  bool looping = false;       // an animation frame is asked for
  bool stopped = false;       // a level could not be loaded: no frame runs again
  bool levelReady = false;    // the level is set up for its first frame
  bool gpuAnswered = false;   // the page has said whether it warmed the GPU up
  bool gpuWarmed = false;
  AccessibleScreen accessible;
};

WebGame* gGame = nullptr;

// CSS pixels from the canvas's top left to game pixels from the bottom left.
Vec2 ToPixels(const WebGame& game, double x, double y) {
  return {static_cast<float>(x * game.pixelRatio),
          static_cast<float>(game.height - y * game.pixelRatio)};
}

void FitCanvas(WebGame& game) {
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  game.pixelRatio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0,
                               static_cast<double>(game.options.maxPixelRatio)) *
                    game.quality.Current().renderScale;
  game.width = std::max(1, static_cast<int>(cssWidth * game.pixelRatio));
  game.height = std::max(1, static_cast<int>(cssHeight * game.pixelRatio));
  // Setting a canvas's size resets its drawing buffer even when the size is the same one, and the
  // page may have sized it already.
  int canvasWidth = 0;
  int canvasHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &canvasWidth, &canvasHeight);
  if (canvasWidth != game.width || canvasHeight != game.height) {
    emscripten_set_canvas_element_size(kCanvas, game.width, game.height);
  }
  game.context.SetSize(game.width, game.height);

  double insets[4] = {0, 0, 0, 0};  // top, right, bottom, left
  ReadSafeAreaInsets(insets);
  const auto r = static_cast<float>(game.pixelRatio);
  const PixelRect safe{static_cast<float>(insets[3]) * r, static_cast<float>(insets[2]) * r,
                       game.width - static_cast<float>(insets[1] + insets[3]) * r,
                       game.height - static_cast<float>(insets[0] + insets[2]) * r};
  game.engine->GetInput().SetScreen(game.width, game.height, safe);
}

void ApplyQuality(WebGame& game) {
  const QualityStep& step = game.quality.Current();
  game.context.SetMultisampling(step.multisampling);
  FitCanvas(game);
}

// A change of quality is kept for the next launch, which starts where this one settled.
void ChangeQuality(WebGame& game) {
  ApplyQuality(game);
  game.engine->GetPreferences().SetInt(kQualityKey, game.quality.Step());
  const QualityStep& step = game.quality.Current();
  Log::Info("picture quality: step " + std::to_string(game.quality.Step()) + " (multisampling " +
            (step.multisampling ? "on" : "off") + ", " +
            std::to_string(static_cast<int>(step.renderScale * 100 + 0.5f)) + " % of the pixels" +
            " along each side)");
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
  FitCanvas(*static_cast<WebGame*>(data));
  return EM_FALSE;
}

void OpenSound(WebGame& game);

// Browsers let sound start only inside the handler of a touch or a click.
void LetSoundStart(WebGame& game) {
  OpenSound(game);
  AudioSystem::Of(*game.engine).OnUserGesture();
  game.soundStarted = true;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART || type == EMSCRIPTEN_EVENT_TOUCHEND) LetSoundStart(game);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    const Vec2 at = ToPixels(game, touch.targetX, touch.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && game.pointer.touch < 0) {
      game.pointer.touch = touch.identifier;
      game.pointer.queue.MoveTo(at);
      game.pointer.queue.Press();
    } else if (touch.identifier == game.pointer.touch) {
      game.pointer.queue.MoveTo(at);
      if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        game.pointer.queue.Release();
        game.pointer.touch = -1;
      }
    }
  }
  return EM_TRUE;  // no scrolling, zooming, or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  if (game.pointer.touch >= 0 || event->button != 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) LetSoundStart(game);
  const Vec2 at = ToPixels(game, event->targetX, event->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) game.pointer.mouseHeld = true;
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) game.pointer.mouseHeld = false;
  if (game.pointer.keys.Holding() && type == EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_TRUE;
  game.pointer.queue.MoveTo(at);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) game.pointer.queue.Press();
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) game.pointer.queue.Release();
  return EM_TRUE;
}

// The arrows and A and D steer, Space and Enter tap, Escape pauses and resumes as in the window;
// other keys stay the browser's.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  const std::string key = event->key;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  KeyboardPointer& keys = game.pointer.keys;
  if (key == "Escape") {
    if (down && !event->repeat) game.engine->SetPaused(!game.engine->Paused());
    return EM_TRUE;
  }
  if (key == "ArrowLeft" || key == "a" || key == "A") {
    down ? keys.Press(SteerKey::Left) : keys.Release(SteerKey::Left);
  } else if (key == "ArrowRight" || key == "d" || key == "D") {
    down ? keys.Press(SteerKey::Right) : keys.Release(SteerKey::Right);
  } else if (key == " " || key == "Enter") {
    if (down && !event->repeat) keys.Tap();
  } else {
    return EM_FALSE;
  }
  if (down) LetSoundStart(game);
  return EM_TRUE;  // no scrolling
}

// A page that loses the focus while still in view (another window over it, a phone's
// notification shade or call screen) pauses under the pause menu, as the window does: the player
// is looking elsewhere. It will not see the keys it held come up either.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  game.pointer.keys.ReleaseAll();
  game.engine->SetPaused(true);
  return EM_FALSE;
}

bool Frame(WebGame& game);

// A frame at each of the browser's animation frames while the game runs; the loop ends at the
// first animation frame after a pause.
EM_BOOL OnAnimationFrame(double, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  game.looping = game.running && !game.stopped && Frame(game);
  return game.looping;
}

void RunFrames(WebGame& game) {
  if (game.looping || game.stopped) return;  // a pause the loop has not seen yet ends none
  game.looping = true;
  emscripten_request_animation_frame_loop(OnAnimationFrame, &game);
}

// The game, its sound too, pauses while the page is hidden or has no WebGL context; on its
// return the clock restarts, so the game does not catch up.
void UpdateRunning(WebGame& game) {
  const bool run = !game.hidden && !game.contextLost;
  if (run == game.running) return;
  game.running = run;
  AudioSystem::Of(*game.engine).SetPaused(!run);
  if (run) {
    game.lastFrame = emscripten_get_now();
    RunFrames(game);
  }
}

// A player back from another tab finds the pause menu, as in the window after it lost the
// focus, rather than a level already running under their thumb.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  game.hidden = event->hidden;
  if (game.hidden) game.engine->SetPaused(true);
  UpdateRunning(game);
  return EM_FALSE;
}

// A browser takes a page's WebGL context when its GPU is wanted elsewhere (a phone's browser
// after a long while in the background) or resets; everything made in it goes with it. The game
// waits, under a message, for the browser to give it back: saying so (the event's default
// prevented) is what lets the browser restore it at all.
EM_BOOL OnContextLost(int, const void*, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  Log::Warning("WebGL: the context was lost; the game waits for it to come back");
  game.contextLost = true;
  UpdateRunning(game);
  if (Renderer* renderer = game.engine->GetSystem<Renderer>()) renderer->ForgetContext();
  game.context.ForgetTarget();
  ShowPagePause("Paused: the browser took the game's picture away. It comes back in a moment.");
  return EM_TRUE;
}

// The same context, empty: the renderer makes everything again in the next frame, and the game
// goes on where it was.
EM_BOOL OnContextRestored(int, const void*, void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  Log::Info("WebGL: the context is back");
  game.context.MakeCurrent();
  if (Renderer* renderer = game.engine->GetSystem<Renderer>()) renderer->StartShaders();
  game.contextLost = false;
  ShowPagePause("");
  UpdateRunning(game);
  return EM_TRUE;
}

// The audio context waits, suspended, for the player's first touch; the phone's motor is the
// browser's vibration, where it has one. Made after the first frames: made before, it would also
// hold up a browser's setting up of the GPU for the WebGL context.
void OpenSound(WebGame& game) {
  if (game.soundOpened) return;
  game.soundOpened = true;
  StartAudio(*game.engine);
  Haptics::Of(*game.engine).SetMotor(VibratePhone);
}

// The text of a JSON string, quotes included; interface text has no control characters.
std::string JsonQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c == '\n' ? ' ' : c;
  }
  return quoted + "\"";
}

// Tells the page what is on the screen for a screen reader when that has changed: the texts to
// say, and the buttons with their names and boxes in CSS pixels from the top left.
void UpdateAccessibleScreen(WebGame& game) {
  AccessibleScreen& screen = game.accessible;
  if (--screen.framesToNextLook > 0) return;
  screen.framesToNextLook = AccessibleScreen::kFramesBetweenLooks;
  const UiSystem* ui = game.engine->GetSystem<UiSystem>();
  if (ui == nullptr) return;
  ui->FocusTargets(screen.targets);
  ui->ShownAnnouncements(screen.announcements);
  std::string json = "{\"say\": [";
  for (std::size_t i = 0; i < screen.announcements.size(); ++i) {
    json += (i > 0 ? ", " : "") + JsonQuoted(screen.announcements[i]->Says());
  }
  json += "], \"buttons\": [";
  screen.pressAt.clear();
  const double css = 1.0 / game.pixelRatio;
  for (std::size_t i = 0; i < screen.targets.size(); ++i) {
    const FocusTarget& target = screen.targets[i];
    const std::optional<UiBox> box = ui->ScreenBoxOf(*target.object);
    if (!box) continue;
    json += std::string(screen.pressAt.empty() ? "" : ", ") +
            "{\"label\": " + JsonQuoted(target.focus->Label()) +
            ", \"left\": " + std::to_string(box->min.x * css) +
            ", \"top\": " + std::to_string((game.height - box->max.y) * css) +
            ", \"width\": " + std::to_string((box->max.x - box->min.x) * css) +
            ", \"height\": " + std::to_string((box->max.y - box->min.y) * css) + "}";
    screen.pressAt.push_back(target.centre);
  }
  json += "]}";
  if (json == screen.sent) return;
  screen.sent = std::move(json);
  ShowAccessible(screen.sent.c_str());
}

// A level that cannot be loaded stops the game with its reason on the page.
bool StoppedByLoadFailure(WebGame& game) {
  const std::string failure = SceneLoadFailure(*game.engine, game.errors);
  if (failure.empty()) return false;
  Log::Error(failure);
  ShowPageFailure(failure.c_str());
  return true;
}

// The start goes in steps, each a task of its own, so that the page paints its loading screen
// and answers between them rather than stalling for the whole start. A step that fails leaves
// the game stopped under the page's message: tearing the engine down under the browser's
// running callbacks would abort the page over and over. The steps are posted as messages: a
// chain of timeouts would wait 4 ms each from the fifth on.
void StartStep(void (*step)(void*), WebGame& game) {
  emscripten_set_immediate(step, &game);
}

// The player's touches, clicks and keys count from the first frame on the screen: until then the
// page's loading screen is all there is to tap, and a tap on it starts nothing. The test hook
// comes with them, so that a test sees the game once it can be played.
void ListenToThePlayer(WebGame& game) {
  WebGame* raw = &game;
  emscripten_set_touchstart_callback(kCanvas, raw, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, raw, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, raw, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, raw, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, raw, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, raw, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, raw, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, raw, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, raw, EM_FALSE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, raw, EM_FALSE, OnBlur);
}

void OpenSoundStep(void* data) {
  OpenSound(*static_cast<WebGame*>(data));
}

// Returns false once the game cannot go on.
bool Frame(WebGame& game) {
  const double now = emscripten_get_now();
  const auto frameTime = static_cast<float>((now - game.lastFrame) / 1000.0);
  game.lastFrame = now;
  if (game.quality.OnFrame(frameTime)) ChangeQuality(game);
  KeyboardPointer& keys = game.pointer.keys;
  const std::optional<Vec2> tapAt = keys.TapAsked() ? KeyTapPoint(*game.engine) : std::nullopt;
  keys.Update(frameTime, Vec2(game.width, game.height),
              game.pointer.touch >= 0 || game.pointer.mouseHeld, tapAt, game.pointer.queue);
  game.engine->GetInput().SetPointer(game.pointer.queue.NextFrame());
  if (ReplayRecorder* recorder = ReplayRecorder::Of(*game.engine)) {
    recorder->BeforeFrame(*game.engine, frameTime);
  }
  game.context.BeginFrame();
  game.engine->RunFrame(frameTime);
  game.context.EndFrame();
  if (game.framesShown < kFramesBeforeSound) {
    if (++game.framesShown == 1) {
      MarkStartUp("first frame");
      ShowPageReady();
      ListenToThePlayer(game);
      InstallTestHook(game.options.gameName.c_str());
    }
    if (game.framesShown == kFramesBeforeSound) StartStep(OpenSoundStep, game);
  }
  UpdateAccessibleScreen(game);
  game.stopped = StoppedByLoadFailure(game);
  return !game.stopped;
}

// Each launch plays its own roads unless told a seed; the seed is logged, so that ?seed=N can
// play one again.
std::uint32_t GameSeed(std::optional<std::uint32_t> given) {
  if (!given) {
    const double named = PageSeed();
    if (named >= 0) given = static_cast<std::uint32_t>(named);
    if (named == -2)
      Log::Warning("?seed: expected a whole number from 0 to 4294967295; drawn instead");
  }
  const std::uint32_t seed = given.value_or(LaunchSeed());
  Log::Info("seed " + std::to_string(seed));
  return seed;
}

void PaintPictures(void* data);
void StartLevel(void* data);
void StartDrawing(void* data);

void MakeContext(void* data);

// The context is made as soon as the page has warmed the GPU up, between the level's steps if
// that comes first (the GPU compiles the shaders meanwhile); without the warm-up, once the level
// is set up, which gives a browser just started the longest while to set its GPU up. The first
// frame needs both the level and the context, whichever comes last.
void OnGpuAnswer(WebGame& game, bool warmed) {
  game.gpuAnswered = true;
  game.gpuWarmed = warmed;
  if (warmed || game.levelReady) StartStep(MakeContext, game);
}

void OnLevelReady(WebGame& game) {
  game.levelReady = true;
  if (game.renderer) {
    StartStep(StartDrawing, game);
  } else if (game.gpuAnswered && !game.gpuWarmed) {
    StartStep(MakeContext, game);
  }
}

void OnContextMade(WebGame& game) {
  if (game.levelReady) StartStep(StartDrawing, game);
}

// The boot scene's first frame, undrawn: it asks for the level, which is built (read, checked,
// every template made) and held, to come to life in the next step.
void BuildFirstLevel(void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  game.engine->HoldRequestedScenes(true);
  game.engine->RunFrame(0);
  game.engine->HoldRequestedScenes(false);
  if (StoppedByLoadFailure(game)) return;
  MarkStartUp("level built");
  StartStep(PaintPictures, game);
}

// The interface's pictures that code draws, a long while of the level's creation otherwise.
void PaintPictures(void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  PaintRegisteredPictures(*game.engine);
  MarkStartUp("pictures painted");
  StartStep(StartLevel, game);
}

// The level comes to life (its creation hooks, its interface font) and runs its first frame,
// undrawn and of no length, which sets up its components and lays out its interface.
void StartLevel(void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  game.engine->SwapInHeldScene();
  MarkStartUp("level loaded");
  // A frame of the level like any other: its replay plays it too.
  if (ReplayRecorder* recorder = ReplayRecorder::Of(*game.engine))
    recorder->BeforeFrame(*game.engine, 0);
  game.engine->RunFrame(0);
  if (StoppedByLoadFailure(game)) return;
  MarkStartUp("level set up");
  OnLevelReady(game);
}

void MakeContext(void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  if (!game.context.Create()) {
    Log::Error("WebGL 2 is not available in this browser");
    ShowPageFailure("This game needs WebGL 2, which this browser does not offer.");
    return;
  }
  MarkStartUp("context made");
  game.renderer = std::make_unique<Renderer>();
  game.renderer->StartShaders();
  OnContextMade(game);
}

// The first frame follows at the next animation frame.
void StartDrawing(void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  game.renderer->Initialise();
  game.engine->AddSystem(std::move(game.renderer));

  WebGame* raw = &game;
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, raw, EM_FALSE, OnResize);
  emscripten_set_visibilitychange_callback(raw, EM_FALSE, OnVisibility);
  emscripten_set_webglcontextlost_callback(kCanvas, raw, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, raw, EM_FALSE, OnContextRestored);
  game.lastFrame = emscripten_get_now();
  RunFrames(game);
}

}  // namespace

bool StartWeb(WebOptions options) {
  MarkStartUp("game started");
  gGame = new WebGame();  // lives as long as the page
  WebGame& game = *gGame;
  game.options = std::move(options);
  EngineSettings settings{game.options.dataDir, GameSeed(game.options.seed)};
  settings.reducedMotion = SystemPrefersReducedMotion();
  game.engine = std::make_unique<Engine>(
      settings, std::make_unique<WebPreferences>(game.options.gameName + "."));
  game.quality = QualityController(game.engine->GetPreferences().GetInt(kQualityKey, 0));
  ApplyQuality(game);  // sizes only: the framebuffers are made in the first frame
  if (game.options.makeReplayGame) {
    auto recorder =
        std::make_unique<ReplayRecorder>(game.options.makeReplayGame(*game.engine), kKeptReplays);
    recorder->SetSaver([](const std::string& text) { DownloadReplay(text.c_str()); });
    game.engine->AddSystem(std::move(recorder));
  }
  if (!game.engine->LoadSceneList() || !game.engine->LoadSceneNow(0)) {
    ShowPageFailure(("The game cannot start. " + game.errors.LastError()).c_str());
    return false;
  }
  MarkStartUp("boot scene loaded");
  StartStep(BuildFirstLevel, game);
  AskWhetherGpuWarmed();
  return true;
}

}  // namespace engine

// The page's answer: whether it has warmed the GPU up.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_gpu_warmed(bool warmed) {
  if (engine::gGame != nullptr) engine::OnGpuAnswer(*engine::gGame, warmed);
}

// The test hook's reading of the game: the pointer as the game last saw it, the sound and
// vibration settings, and what the game says of its own state.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_state_json() {
  static std::string text;
  text = "{";
  if (engine::gGame != nullptr) {
    const engine::PointerState& pointer = engine::gGame->engine->GetInput().Pointer();
    text += "\"pointer\": {\"held\": " + std::string(pointer.held ? "true" : "false") +
            ", \"x\": " + std::to_string(pointer.position.x) +
            ", \"y\": " + std::to_string(pointer.position.y) +
            "}, \"quality\": " + std::to_string(engine::gGame->quality.Step()) + ", \"screen\": [" +
            std::to_string(engine::gGame->width) + ", " + std::to_string(engine::gGame->height) +
            "]";
    engine::Engine& engine = *engine::gGame->engine;
    text += ", \"sound\": " +
            std::string(engine::AudioSystem::Of(engine).Enabled() ? "true" : "false") +
            ", \"vibration\": " +
            std::string(engine::Haptics::Of(engine).Enabled() ? "true" : "false") +
            ", \"soundStarted\": " + std::string(engine::gGame->soundStarted ? "true" : "false") +
            ", \"reducedMotion\": " +
            std::string(engine::ReducedMotion::Of(engine).Enabled() ? "true" : "false");
    if (engine::gGame->options.describeState) {
      const std::string game = engine::gGame->options.describeState();  // {"key": ...}
      if (game.size() > 2) text += ", " + game.substr(1, game.size() - 2);
    }
  }
  text += "}";
  return text.c_str();
}

// The page's copy of a game button was pressed (by Enter or Space, or a screen reader): a tap at
// the centre of the button of that index in the list the page was last given.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_press(int index) {
  if (engine::gGame == nullptr) return;
  const std::vector<engine::Vec2>& pressAt = engine::gGame->accessible.pressAt;
  if (index < 0 || static_cast<std::size_t>(index) >= pressAt.size()) return;
  engine::PointerQueue& queue = engine::gGame->pointer.queue;
  queue.MoveTo(pressAt[static_cast<std::size_t>(index)]);
  queue.Press();
  queue.Release();
}

// The kept levels as the text of a replay file; empty when nothing is recorded.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_replays_text() {
  static std::string text;
  const engine::ReplayRecorder* recorder =
      engine::gGame != nullptr ? engine::ReplayRecorder::Of(*engine::gGame->engine) : nullptr;
  text = recorder != nullptr ? recorder->Text() : "";
  return text.c_str();
}

// The world position of the object at a path of names in the active scene, as [x, y, z], or
// null when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_position_json(const char* path) {
  static std::string text;
  text = "null";
  if (engine::gGame == nullptr) return text.c_str();
  if (const engine::SceneObject* object = engine::gGame->engine->ActiveScene().Find(path)) {
    const engine::Vec3 position = object->Position();
    text = "[" + std::to_string(position.x) + ", " + std::to_string(position.y) + ", " +
           std::to_string(position.z) + "]";
  }
  return text.c_str();
}

// Where an interface element at a path of names lies on the screen, as [left, bottom, right, top]
// in the game's pixels, or null when it is not shown on a screen canvas.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_screen_box_json(const char* path) {
  static std::string text;
  text = "null";
  if (engine::gGame == nullptr) return text.c_str();
  engine::Engine& game = *engine::gGame->engine;
  const engine::SceneObject* object = game.ActiveScene().Find(path);
  const engine::UiSystem* ui = game.GetSystem<engine::UiSystem>();
  if (object == nullptr || ui == nullptr) return text.c_str();
  if (const std::optional<engine::UiBox> box = ui->ScreenBoxOf(*object)) {
    text = "[" + std::to_string(box->min.x) + ", " + std::to_string(box->min.y) + ", " +
           std::to_string(box->max.x) + ", " + std::to_string(box->max.y) + "]";
  }
  return text.c_str();
}
