#include "platform/render/QualityController.h"

#include <algorithm>
#include <cmath>

namespace engine {

QualityController::QualityController(int step, QualitySettings settings)
    : _settings(settings),
      _step(std::clamp(step, 0, kLowestQualityStep)),
      _settling(settings.settleFrames) {}

bool QualityController::OnFrame(float intervalSeconds) {
  _changed = false;
  if (!std::isfinite(intervalSeconds) || intervalSeconds <= 0) return false;
  if (intervalSeconds > _settings.stallSeconds) {
    // The window around a stall says nothing about the picture's cost.
    _filled = _late = 0;
    _settling = _settings.settleFrames;
    return false;
  }
  if (_settling > 0) {
    --_settling;
    return false;
  }
  ++_filled;
  if (intervalSeconds > _settings.lateSeconds) ++_late;
  if (_filled >= _settings.windowFrames) JudgeWindow();
  return _changed;
}

void QualityController::JudgeWindow() {
  const int late = _late;
  _filled = _late = 0;
  if (_windowsSinceStepUp >= 0) ++_windowsSinceStepUp;
  if (late >= _settings.lateFramesToStepDown) {
    // A step that fails right after it was tried is beyond this device: never again this session.
    if (_windowsSinceStepUp >= 0 && _windowsSinceStepUp <= _settings.probationWindows) {
      _best = std::min(_step + 1, kLowestQualityStep);
    }
    if (_step < kLowestQualityStep) ChangeTo(_step + 1);
    _windowsSinceStepUp = -1;
    return;
  }
  _calmWindows = late <= _settings.calmLateFrames ? _calmWindows + 1 : 0;
  if (_calmWindows >= _settings.calmWindowsToStepUp && _step > _best) {
    ChangeTo(_step - 1);
    _windowsSinceStepUp = 0;
  }
}

void QualityController::ChangeTo(int step) {
  _step = step;
  _changed = true;
  _calmWindows = 0;
  _settling = _settings.settleFrames;  // the first frames at a new size reallocate their buffers
}

}  // namespace engine
