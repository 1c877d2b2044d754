#pragma once
// Adaptive picture quality: watches the intervals between frames and trades picture quality for
// frame rate when the display's rate is not met for a while, and back when there is headroom.
//
// Frames are judged in windows of a fixed number of frames. A frame is late when it missed a
// refresh of a 60 Hz display (its interval is over one and a half periods): the rate of nearly
// every phone's browser, and as fast as is worth chasing; a faster display is not worth a
// blurrier picture. The browser does not tell the display's rate, and a page that is steadily
// slow looks just like a slower display, so none is guessed from the intervals. A window with
// many late frames steps the quality down at once; a long calm spell (many windows with hardly a
// late frame) tries one step up. A step that fails soon after it was tried is not tried again in
// this session, so the quality settles instead of flickering between two steps. Intervals that
// are stalls (a scene load, a hidden page) are not judged, and the frames right after a start, a
// stall or a change settle before they count.

#include <array>
#include <cstdint>

namespace engine {

// One level of picture quality, from the best (step 0) down.
struct QualityStep {
  bool multisampling;  // four samples a pixel, which smooth the edges
  float renderScale;   // share of the screen's pixels drawn along each side
};

inline constexpr std::array<QualityStep, 4> kQualitySteps{
    {{true, 1.0f}, {false, 1.0f}, {false, 0.8f}, {false, 0.65f}}};
inline constexpr int kLowestQualityStep = static_cast<int>(kQualitySteps.size()) - 1;

struct QualitySettings {
  int windowFrames = 120;         // frames judged together (2 s at 60 Hz)
  int lateFramesToStepDown = 12;  // late frames in one window that step down
  int calmLateFrames = 1;         // at most this many late frames make a window calm
  int calmWindowsToStepUp = 8;    // calm windows in a row before a step up is tried
  int probationWindows = 3;       // a step that fails this soon is not tried again
  int settleFrames = 30;          // frames not judged after a start, a stall or a change
  float lateSeconds = 1.5f / 60;  // longer intervals missed a refresh
  float stallSeconds = 0.25f;     // longer intervals are stalls, not frames
};

class QualityController {
 public:
  // Starts at `step` (the one kept from the last launch), clamped to the steps there are.
  explicit QualityController(int step = 0, QualitySettings settings = {});

  // Judges one frame interval in seconds; true when the step changed with it.
  bool OnFrame(float intervalSeconds);

  int Step() const { return _step; }
  const QualityStep& Current() const { return kQualitySteps[static_cast<std::size_t>(_step)]; }
  // The best step this session may still try.
  int Best() const { return _best; }

 private:
  void JudgeWindow();
  void ChangeTo(int step);

  QualitySettings _settings;
  int _step;
  int _best = 0;
  int _settling;
  int _calmWindows = 0;
  int _windowsSinceStepUp = -1;  // -1 when the current step was not reached by a step up
  bool _changed = false;

  int _filled = 0;  // frames judged in the current window
  int _late = 0;    // of which late
};

}  // namespace engine
