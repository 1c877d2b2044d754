// The audio system's voices: the limit and who gives way, the mix that never clips (rendered
// through OpenAL's loopback device and measured), the "Sound" setting, pausing, and the browser's
// rule that sound starts only after a touch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlOutput.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "support/FakeAudioOutput.h"
#include "support/Journal.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A steady tone, a tone that dies away within a tenth of a second, and a loud crash.
void RegisterTestSounds() {
  SoundLibrary& library = SoundLibrary::Global();
  SoundRecipe steady;
  steady.peak = 0.5f;
  // The same frequency at both ends keeps the pitch level, and no decay is set, in contrast to the
  // fading tone below.
  steady.tones = {{.wave = Wave::Sine, .length = 2.0f, .fromHz = 440, .toHz = 440}};
  library.Add("test_steady", steady);
  SoundRecipe fading;
  fading.peak = 0.9f;
  fading.tones = {{.wave = Wave::Sine, .length = 2.0f, .fromHz = 660, .toHz = 660, .decay = 60}};
  library.Add("test_fading", fading);
  SoundRecipe crash;
  crash.peak = 0.9f;
  crash.tones = {{.wave = Wave::Noise, .length = 0.6f, .decay = 3},
                 {.wave = Wave::Square, .length = 0.6f, .fromHz = 110, .toHz = 90, .decay = 2}};
  library.Add("test_crash", crash);
}

class AudioSystemTest : public ::testing::Test {
 protected:
  AudioSystemTest() {
    RegisterTestSounds();
    auto fake = std::make_unique<test::FakeAudioOutput>();
    // The raw pointer is taken before the move, because the audio system owns the output
    // afterwards. It is good for as long as the engine keeps that system.
    output = fake.get();
    engine.AddSystem(std::make_unique<AudioSystem>(engine.GetPreferences(), std::move(fake)));
  }

  AudioSystem& Audio() { return AudioSystem::Of(engine); }

  Engine engine;
  test::FakeAudioOutput* output = nullptr;
};

TEST_F(AudioSystemTest, SoundsAreMadeOneAFrameAndASoundAskedForBeforeItsTurnAtOnce) {
  // The library is global and may hold sounds besides the test's own, so the count is read and not
  // assumed to be three.
  const auto library = static_cast<int>(SoundLibrary::Global().Entries().size());
  ASSERT_GE(library, 3);
  EXPECT_EQ(output->clips, 0) << "nothing is made before the first frame";

  const SoundVoice crash = Audio().Play("test_crash");
  ASSERT_TRUE(crash);
  EXPECT_EQ(output->clips, 1);
  // The low five bits of a handle's id pick the output voice. Clip 0 is the first clip made, which
  // is the crash asked for early.
  EXPECT_EQ(output->voices[crash.id & 31].clip, 0) << "the voice plays the clip just made";

  engine.RunFrame(kFrame);
  EXPECT_EQ(output->clips, 2);
  // More frames than there are sounds left to make, so that a sound made twice would push the
  // count too high.
  for (int i = 0; i < library; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(output->clips, library) << "every sound once, the early one not again";
  ASSERT_TRUE(Audio().Play("test_crash"));
  EXPECT_EQ(output->clips, library);
}

TEST_F(AudioSystemTest, WhenEveryVoiceSoundsTheQuietestGivesWayOrTheNewSoundIsDropped) {
  // Volumes in a shuffled order; the quietest is the one that got step 0.
  std::vector<SoundVoice> voices;
  std::size_t quietest = 0;
  // With 16 voices, 7 has no common factor with the count, so each step from 0 to 15 comes up
  // once: first 5, then 12, and step 0 at i = 13. The volumes then run from 0.3 to 0.9 without a
  // tie, and neither the first nor the last voice is the quietest.
  for (int i = 0; i < AudioSystem::kVoices; ++i) {
    const int step = (7 * i + 5) % AudioSystem::kVoices;
    if (step == 0) quietest = voices.size();
    voices.push_back(Audio().Play("test_steady", 0.3f + 0.04f * static_cast<float>(step)));
    ASSERT_TRUE(voices.back());
  }
  ASSERT_EQ(Audio().PlayingCount(), AudioSystem::kVoices);

  // Quieter than all of them: nothing changes.
  EXPECT_FALSE(Audio().Play("test_steady", 0.1f));
  // Louder than the quietest, which stops; every other voice plays on.
  const SoundVoice louder = Audio().Play("test_steady", 0.5f);
  ASSERT_TRUE(louder);
  for (std::size_t i = 0; i < voices.size(); ++i) {
    EXPECT_EQ(Audio().IsPlaying(voices[i]), i != quietest) << i;
  }
  EXPECT_EQ(Audio().PlayingCount(), AudioSystem::kVoices);
  // The old handle still tells which output voice it had: one start for the old sound, one for the
  // louder.
  EXPECT_EQ(output->voices[voices[quietest].id & 31].starts, 2) << "the voice was taken over";
}

TEST_F(AudioSystemTest, QuietnessIsJudgedAsTheVoicesSoundNow) {
  // The loudest sound at its start has died away a quarter of a second later.
  const SoundVoice fading = Audio().Play("test_fading", 1.0f);
  std::vector<SoundVoice> steady;
  // Starts at 1 because the fading sound already holds a voice.
  for (int i = 1; i < AudioSystem::kVoices; ++i)
    steady.push_back(Audio().Play("test_steady", 0.4f));
  for (int i = 0; i < 15; ++i) engine.RunFrame(kFrame);

  // The new sound is no louder than the steady ones and finds room only because the fading voice
  // is judged by its present level. By the volume it was started with, 1.0, that voice would have
  // been the last to go.
  ASSERT_TRUE(Audio().Play("test_steady", 0.4f));
  EXPECT_FALSE(Audio().IsPlaying(fading));
  EXPECT_TRUE(std::all_of(steady.begin(), steady.end(),
                          [&](SoundVoice voice) { return Audio().IsPlaying(voice); }));
}

TEST_F(AudioSystemTest, AVoiceIsFreeOnceItsSoundHasEndedAndAStoppedHandleChangesNothing) {
  const SoundVoice voice = Audio().Play("test_crash");
  ASSERT_TRUE(voice);
  // The crash lasts 0.6 s, or 36 frames: after 30 it still sounds, after 40 it is over.
  for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
  EXPECT_TRUE(Audio().IsPlaying(voice));
  for (int i = 0; i < 10; ++i) engine.RunFrame(kFrame);
  EXPECT_FALSE(Audio().IsPlaying(voice)) << "0.6 s of sound are over after 40 frames";
  EXPECT_EQ(Audio().PlayingCount(), 0);

  const SoundVoice next = Audio().Play("test_steady");
  Audio().SetVolume(voice, 0.1f);  // the old handle must not reach the new sound
  Audio().Stop(voice);
  EXPECT_TRUE(Audio().IsPlaying(next));
  // Full gain shows that the volume of 0.1 set through the old handle went nowhere, even if the
  // new sound uses the same voice.
  EXPECT_FLOAT_EQ(output->voices[next.id & 31].gain, 1.0f);
}

TEST_F(AudioSystemTest, TheSoundSettingSilencesAtOnceAndIsKept) {
  EXPECT_TRUE(Audio().Enabled()) << "on by default";
  const SoundVoice playing = Audio().Play("test_steady");
  Audio().SetEnabled(false);
  // The fallback of -1 tells a stored 0 from a setting that was not written.
  EXPECT_EQ(engine.GetPreferences().GetInt("Sound", -1), 0);
  EXPECT_FALSE(Audio().IsPlaying(playing));
  EXPECT_EQ(output->voices[playing.id & 31].clip, -1) << "the output was told to stop";
  EXPECT_FALSE(Audio().Play("test_steady"));

  // A later launch with the same preferences starts silent, and 1 turns it back on.
  AudioSystem relaunched(engine.GetPreferences(), std::make_unique<test::FakeAudioOutput>());
  EXPECT_FALSE(relaunched.Enabled());
  relaunched.SetEnabled(true);
  EXPECT_EQ(engine.GetPreferences().GetInt("Sound", -1), 1);
  EXPECT_TRUE(relaunched.Play("test_steady"));
}

TEST_F(AudioSystemTest, NothingStartsWhilePausedOrBeforeTheBrowserAllowsSound) {
  Audio().SetPaused(true);
  EXPECT_TRUE(output->paused);
  // The sound is dropped and not kept for later, so resuming does not bring a burst of old sounds.
  EXPECT_FALSE(Audio().Play("test_steady"));
  Audio().SetPaused(false);
  EXPECT_FALSE(output->paused);
  EXPECT_TRUE(Audio().Play("test_steady"));

  // A sound asked for before the first touch would otherwise play late, when the touch comes.
  output->unlocked = false;
  EXPECT_FALSE(Audio().Play("test_steady"));
  Audio().OnUserGesture();
  EXPECT_TRUE(Audio().Play("test_steady"));
}

TEST_F(AudioSystemTest, VolumeAndPitchAreClampedAndAnUnknownSoundPlaysNothing) {
  const SoundVoice voice = Audio().Play("test_steady", 3.0f, 100.0f);
  const test::FakeAudioOutput::Voice& heard = output->voices[voice.id & 31];
  // The volume of 3 must not reach the output; the pitch of 100 is cut to the upper bound of 4.
  EXPECT_LE(heard.gain, 1.0f);
  EXPECT_FLOAT_EQ(heard.pitch, 4.0f);
  EXPECT_FALSE(Audio().Play("no such sound"));
  EXPECT_EQ(Audio().PlayingCount(), 1);
}

TEST_F(AudioSystemTest, ASoundPlayerPlaysAtItsMomentAndNamesWhatItDoesNotKnow) {
  test::RegisterTestComponents();
  LogCapture log;
  ASSERT_TRUE(engine.LoadSceneFromText(R"({"objects": [
      {"name": "Chime", "components": [
        {"type": "SoundPlayer", "_sound": "test_steady", "_playOn": "enable", "_volume": 0.5}]},
      {"name": "Typo", "components": [
        {"type": "SoundPlayer", "_sound": "test_stedy", "_playOn": "sometimes"}]}]})",
                                       "sounds"));
  // No frame has run, so the sound was started by the load itself, as the object was enabled. The
  // misspelt player takes no voice, and its errors do not make the load fail.
  EXPECT_EQ(Audio().PlayingCount(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Typo\": no sound named \"test_stedy\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "_playOn \"sometimes\" is none of"));
}

TEST(AudioSystemWithoutOutput, IsSilentAndAskedForItIsAddedOnce) {
  Engine engine;
  AudioSystem& audio = AudioSystem::Of(engine);
  // Of adds the system on the first call and must find the same one on the second.
  EXPECT_EQ(&audio, &AudioSystem::Of(engine));
  EXPECT_FALSE(audio.HasOutput());
  EXPECT_FALSE(audio.Play("click"));
  audio.FinishPlaying(5);  // returns at once
}

// The real mixer: sixteen crashes at full volume at once, rendered and measured.
TEST(AudioMix, SixteenLoudSoundsAtOnceNeverClipAndOneAloneKeepsItsLevel) {
  RegisterTestSounds();
  std::string error;
  constexpr int kRate = 44100;
  auto loopback = OpenAlOutput::OpenLoopback(AudioSystem::kVoices, kRate, error);
  // A machine whose OpenAL cannot open a loopback device skips the test instead of failing it.
  if (!loopback) GTEST_SKIP() << error;
  OpenAlOutput* device = loopback.get();
  Engine engine;
  engine.AddSystem(std::make_unique<AudioSystem>(engine.GetPreferences(), std::move(loopback)));
  AudioSystem& audio = AudioSystem::Of(engine);

  // 44100 / 60 gives 735 samples a frame, and the buffer holds twice that for the two channels.
  const int frameSamples = kRate / 60;
  std::vector<float> stereo(static_cast<std::size_t>(frameSamples) * 2);
  auto loudestOver = [&](int frames) {
    float loudest = 0;
    for (int i = 0; i < frames; ++i) {
      // The engine's frame comes before the render, so each block is heard with the gains just set
      // for it.
      engine.RunFrame(kFrame);
      device->Render(stereo.data(), frameSamples);
      for (const float sample : stereo) loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
  };

  audio.Play("test_crash");
  // 40 frames outlast the 0.6 s crash, so its voice is free again and all the crashes below find
  // one.
  const float alone = loudestOver(40);
  EXPECT_FLOAT_EQ(audio.MixGain(), 1.0f);
  EXPECT_GT(alone, 0.4f) << "one sound is not turned down";

  for (int i = 0; i < AudioSystem::kVoices; ++i) ASSERT_TRUE(audio.Play("test_crash"));
  const float together = loudestOver(40);
  EXPECT_LT(together, 1.0f) << "the mix clipped";
  // The lower bound matters as much as the upper: a mixer that turned everything far down would
  // not clip either.
  EXPECT_GT(together, alone * 0.9f) << "many sounds are at least as loud as one";
}

}  // namespace

// A component may ask for the audio system before the front end has opened the device (the
// window's boot scene loads first): that system gets the output, and there stays one.
TEST(AudioSystemStart, TheOutputGoesToTheSystemThatComponentsAlreadyHold) {
  RegisterTestSounds();
  Engine engine;
  AudioSystem& early = AudioSystem::Of(engine);
  EXPECT_FALSE(early.Play("test_steady")) << "silent until the output comes";
  auto fake = std::make_unique<test::FakeAudioOutput>();
  test::FakeAudioOutput& output = *fake;
  AudioSystem::Start(engine, std::move(fake));
  EXPECT_EQ(&AudioSystem::Of(engine), &early);
  EXPECT_TRUE(early.Play("test_steady"));
  EXPECT_EQ(output.clips, 1);
}
