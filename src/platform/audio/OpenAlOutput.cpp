/*
 * Plays the audio system's clips through OpenAL. OpenDevice and OpenLoopback each open a device
 * and hand it to a new output, and Prepare then adds the context and one source per voice; when
 * Prepare fails, the destructor cleans up what was made so far. After that a voice number indexes
 * _sources, and a clip number from AddClip indexes both _buffers and _loops. Pausing acts on the
 * whole device and leaves the sources' own states alone.
 */
#include "platform/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace engine {

namespace {
// While it lives, standard error goes nowhere. The sound libraries under OpenAL print a dozen
// lines of their own when a machine has no sound card (a server, CI); the game says it once.
class QuietStandardError {
 public:
  // Descriptor 2 belongs to the whole process, so other threads' error output is lost too while
  // this lives. If it cannot be saved it is not redirected, since there would be no way back.
  // After dup2 the descriptor `nowhere` is no longer needed.
  QuietStandardError() : _saved(dup(STDERR_FILENO)) {
    const int nowhere = open("/dev/null", O_WRONLY);
    if (_saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~QuietStandardError() {
    if (_saved < 0) return;
    dup2(_saved, STDERR_FILENO);
    close(_saved);
  }
  // A copy would restore and close the same saved descriptor a second time.
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int _saved;
};
}  // namespace

// What stays null tells the other methods what this device lacks: `render` is set for a loopback
// device only, the pause functions only where the extension is present.
struct OpenAlOutput::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
  LPALCDEVICERESUMESOFT resumeDevice = nullptr;
};

OpenAlOutput::OpenAlOutput(std::unique_ptr<Handles> handles) : _handles(std::move(handles)) {}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDevice(int voices, std::string& error) {
  auto handles = std::make_unique<Handles>();
  {
    // The scope ends right after the open, so later messages reach standard error again.
    const QuietStandardError quiet;
    handles->device = alcOpenDevice(nullptr);
  }
  if (handles->device == nullptr) {
    error = "no audio device could be opened";
    return nullptr;
  }
  // From here on the output owns the device, and returning early closes it. The constructor is
  // private, which rules out make_unique.
  std::unique_ptr<OpenAlOutput> output(new OpenAlOutput(std::move(handles)));
  if (!output->Prepare(voices, nullptr, error)) return nullptr;
  ALCdevice* device = output->_handles->device;
  // Without this extension both pointers stay null, and Pause and Resume only change _paused.
  if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device") == ALC_TRUE) {
    output->_handles->pauseDevice =
        reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    output->_handles->resumeDevice =
        reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
  }
  return output;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int voices, int sampleRate,
                                                         std::string& error) {
  // A null device asks the library itself, as no device is open yet.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    error = "this OpenAL has no loopback devices";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto handles = std::make_unique<Handles>();
  handles->render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  handles->device = open != nullptr ? open(nullptr) : nullptr;
  if (handles->device == nullptr || handles->render == nullptr) {
    error = "no OpenAL loopback device could be opened";
    return nullptr;
  }
  // The library's own limiter stays off, so that what is rendered is the mix as the game made
  // it.
  const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,           ALC_FREQUENCY,   sampleRate,
                            ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
  std::unique_ptr<OpenAlOutput> output(new OpenAlOutput(std::move(handles)));
  if (!output->Prepare(voices, attributes, error)) return nullptr;
  return output;
}

void OpenAlOutput::Render(float* stereo, int frames) {
  // On an output from OpenDevice this does nothing and leaves `stereo` as it was.
  if (_handles->render != nullptr) _handles->render(_handles->device, stereo, frames);
}

bool OpenAlOutput::Prepare(int voices, const int* attributes, std::string& error) {
  _handles->context = alcCreateContext(_handles->device, attributes);
  // The al calls below act on the current context, so this must come before them.
  if (_handles->context == nullptr || alcMakeContextCurrent(_handles->context) != ALC_TRUE) {
    error = "the audio device gave no OpenAL context";
    return false;
  }
  _sources.resize(static_cast<std::size_t>(voices));
  alGenSources(voices, _sources.data());
  if (alGetError() != AL_NO_ERROR) {
    // When the call fails no sources were made, so the destructor must not find any numbers here
    // to delete.
    _sources.clear();
    error = "the audio device has fewer than " + std::to_string(voices) + " voices";
    return false;
  }
  // Every voice sounds at the listener, centred, at its own gain.
  for (const unsigned source : _sources) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
  }
  return true;
}

// The order matters: OpenAL refuses to delete a buffer that a source still uses, the al calls need
// the context current, a context must not be current when it is destroyed, and the device can be
// closed only after its context is gone.
OpenAlOutput::~OpenAlOutput() {
  if (!_sources.empty()) {
    alSourceStopv(static_cast<ALsizei>(_sources.size()), _sources.data());
    alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
  }
  if (!_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
  if (_handles->context != nullptr) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_handles->context);
  }
  if (_handles->device != nullptr) alcCloseDevice(_handles->device);
}

int OpenAlOutput::AddClip(const SoundClip& clip) {
  unsigned buffer = 0;
  alGenBuffers(1, &buffer);
  // OpenAL copies the samples and wants their size in bytes: 1000 samples of 16 bits are 2000.
  alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
               static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
  _buffers.push_back(buffer);
  _loops.push_back(clip.loop);
  return static_cast<int>(_buffers.size()) - 1;
}

void OpenAlOutput::Start(int voice, int clip, float gain, float pitch) {
  const unsigned source = _sources[static_cast<std::size_t>(voice)];
  // OpenAL refuses a new buffer on a source that is playing or paused, so a voice taken from
  // another sound is stopped first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(_buffers[static_cast<std::size_t>(clip)]));
  // A source keeps its settings from the clip before, so looping is set both ways. Gain and pitch
  // are set before the play call, so the first samples already have them.
  alSourcei(source, AL_LOOPING, _loops[static_cast<std::size_t>(clip)] ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, gain);
  alSourcef(source, AL_PITCH, pitch);
  alSourcePlay(source);
}

void OpenAlOutput::Set(int voice, float gain, float pitch) {
  const unsigned source = _sources[static_cast<std::size_t>(voice)];
  alSourcef(source, AL_GAIN, gain);
  alSourcef(source, AL_PITCH, pitch);
}

void OpenAlOutput::Stop(int voice) {
  alSourceStop(_sources[static_cast<std::size_t>(voice)]);
}

bool OpenAlOutput::Sounding(int voice) {
  // Stays at this value if the query fails, so the voice then reads as silent.
  ALint state = AL_STOPPED;
  alGetSourcei(_sources[static_cast<std::size_t>(voice)], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

// No user gesture is waited for here; only Pause makes this false.
bool OpenAlOutput::Running() const {
  return !_paused;
}

void OpenAlOutput::Pause() {
  // A repeated call stops here, so the device is told only of real changes.
  if (_paused) return;
  _paused = true;
  if (_handles->pauseDevice != nullptr) _handles->pauseDevice(_handles->device);
}

void OpenAlOutput::Resume() {
  if (!_paused) return;
  _paused = false;
  if (_handles->resumeDevice != nullptr) _handles->resumeDevice(_handles->device);
}

}  // namespace engine
