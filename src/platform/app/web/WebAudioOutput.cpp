#include "platform/app/web/WebAudioOutput.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/audio/Synth.h"

namespace engine {

namespace {

// clang-format off
// The output's nodes live in Module["gameAudio"] (the test hook reads its context's state). A
// voice's gain carries the centre of a constant-power pan, 1/sqrt(2) a side, where the native
// OpenAL and the browser's panner put a mono voice: the mix is as loud as it is there.
EM_JS(bool, OpenAudio, (int voices), {
  const Context = window.AudioContext || window.webkitAudioContext;
  let context;
  try {
    context = new Context();
  } catch (error) {
    return false;
  }
  const audio = {context, clips: [], voices: []};
  for (let i = 0; i < voices; ++i) {
    const gain = context.createGain();
    gain.connect(context.destination);
    audio.voices.push({gain, source: null});
  }
  // A voice's source is let go once it ended, or when it is stopped or replaced.
  audio.silence = (voice) => {
    const source = voice.source;
    if (!source) return;
    voice.source = null;
    source.onended = null;
    source.stop();
    source.disconnect();
  };
  Module["gameAudio"] = audio;
  return true;
});

EM_JS(void, CloseAudio, (), {
  Module["gameAudio"].context.close();
  delete Module["gameAudio"];
});

EM_JS(void, AddAudioClip, (const std::int16_t* samples, int count, int sampleRate, bool loop), {
  const audio = Module["gameAudio"];
  const buffer = audio.context.createBuffer(1, Math.max(count, 1), sampleRate);
  const channel = buffer.getChannelData(0);
  const first = samples >> 1;
  for (let i = 0; i < count; ++i) channel[i] = HEAP16[first + i] / 32768;
  audio.clips.push({buffer, loop});
});

EM_JS(void, StartAudioVoice, (int voice, int clip, float gain, float pitch), {
  const audio = Module["gameAudio"];
  const slot = audio.voices[voice];
  audio.silence(slot);
  const source = audio.context.createBufferSource();
  source.buffer = audio.clips[clip].buffer;
  source.loop = audio.clips[clip].loop;
  source.playbackRate.value = pitch;
  source.connect(slot.gain);
  source.onended = () => {
    slot.source = null;
    source.disconnect();
  };
  slot.gain.gain.value = gain * Math.SQRT1_2;
  slot.source = source;
  source.start();
});

EM_JS(void, SetAudioVoice, (int voice, float gain, float pitch), {
  const slot = Module["gameAudio"].voices[voice];
  slot.gain.gain.value = gain * Math.SQRT1_2;
  if (slot.source) slot.source.playbackRate.value = pitch;
});

EM_JS(void, StopAudioVoice, (int voice), {
  const audio = Module["gameAudio"];
  audio.silence(audio.voices[voice]);
});

EM_JS(bool, AudioVoiceSounding, (int voice), {
  return Module["gameAudio"].voices[voice].source !== null;
});

// Browsers start an audio context only inside a touch or click handler, and iPhones insist that
// the resume itself happens there.
EM_JS(void, ResumeAudio, (), {
  const context = Module["gameAudio"].context;
  if (context.state === "suspended" || context.state === "interrupted") context.resume();
});

// A hidden page's context is suspended, so it draws no power and holds nothing back.
EM_JS(void, SuspendAudio, (), {
  const context = Module["gameAudio"].context;
  if (context.state === "running") context.suspend();
});
// clang-format on

}  // namespace

std::unique_ptr<WebAudioOutput> WebAudioOutput::Open(int voices, std::string& error) {
  if (!OpenAudio(voices)) {
    error = "the browser gave no audio context";
    return nullptr;
  }
  return std::unique_ptr<WebAudioOutput>(new WebAudioOutput(voices));
}

WebAudioOutput::~WebAudioOutput() {
  CloseAudio();
}

int WebAudioOutput::AddClip(const SoundClip& clip) {
  AddAudioClip(clip.samples.data(), static_cast<int>(clip.samples.size()), clip.sampleRate,
               clip.loop);
  return _clips++;
}

void WebAudioOutput::Start(int voice, int clip, float gain, float pitch) {
  StartAudioVoice(voice, clip, gain, pitch);
}

void WebAudioOutput::Set(int voice, float gain, float pitch) {
  SetAudioVoice(voice, gain, pitch);
}

void WebAudioOutput::Stop(int voice) {
  StopAudioVoice(voice);
}

bool WebAudioOutput::Sounding(int voice) {
  return AudioVoiceSounding(voice);
}

bool WebAudioOutput::Running() const {
  return _unlocked && !_paused;
}

void WebAudioOutput::Pause() {
  if (_paused) return;
  _paused = true;
  SuspendAudio();
}

void WebAudioOutput::Resume() {
  if (!_paused) return;
  _paused = false;
  if (_unlocked) ResumeAudio();
}

void WebAudioOutput::OnUserGesture() {
  _unlocked = true;
  if (!_paused) ResumeAudio();
}

}  // namespace engine
