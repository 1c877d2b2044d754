// What the player hears of the game's sounds as made: short, bright, never clipped, no click at
// either end, a loop that joins without a seam; and the pitch of a quick streak.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/GameSounds.h"
#include "platform/audio/PitchStreak.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/Synth.h"

using namespace engine;

namespace {

// Dividing by 32767 puts levels on a scale where 1.0 is full, so the limits below are fractions of
// it.
float Sample(const SoundClip& clip, std::size_t i) {
  return static_cast<float>(clip.samples[i]) / 32767.0f;
}

TEST(GameSounds, EverySoundIsShortUnclippedAndStartsAndEndsInSilence) {
  RegisterGameSounds();
  for (const SoundLibrary::Entry& entry : SoundLibrary::Global().Entries()) {
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    if (entry.name.rfind("test_", 0) == 0) continue;  // other tests' sounds
    SCOPED_TRACE(entry.name);
    const SoundClip clip = Synthesise(entry.recipe);
    // The calls to front() and size() - 1 below need at least one sample, so an empty clip ends
    // the test here.
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_LE(clip.Duration(), 2.0f);
    EXPECT_LE(clip.Peak(), 0.9f) << "room left for the mix";
    EXPECT_GT(clip.Peak(), 0.4f) << "loud enough to hear";
    // A loop's ends meet each other rather than silence, so it is exempt; the next test measures
    // the beam hum's join.
    if (!clip.loop) {
      EXPECT_EQ(clip.samples.front(), 0);
      EXPECT_LE(std::abs(Sample(clip, clip.samples.size() - 1)), 0.01f);
    }
  }
  // The loop above would also pass over an empty library; these names prove that registration
  // filled it.
  for (std::string_view name : {sounds::kPop, sounds::kHit, sounds::kBeamHum, sounds::kVictory}) {
    EXPECT_TRUE(SoundLibrary::Global().Has(name)) << name;
  }
}

TEST(GameSounds, TheBeamHumLoopsWithoutASeam) {
  RegisterGameSounds();
  const SoundClip hum = Synthesise(*SoundLibrary::Global().Find(sounds::kBeamHum));
  ASSERT_TRUE(hum.loop);
  // The step across the join is no bigger than the steps inside the sound.
  float largestStep = 0;
  for (std::size_t i = 1; i < hum.samples.size(); ++i) {
    largestStep = std::max(largestStep, std::abs(Sample(hum, i) - Sample(hum, i - 1)));
  }
  const float join = std::abs(Sample(hum, 0) - Sample(hum, hum.samples.size() - 1));
  // The 5% margin is relative: with a largest inner step of 0.10, the join may be up to 0.105.
  EXPECT_LE(join, largestStep * 1.05f);
}

TEST(Synth, ASoundIsTheSameEveryTimeItIsMade) {
  SoundRecipe noisy;
  noisy.tones = {{.wave = Wave::Noise, .length = 0.05f}, {.wave = Wave::Noise, .length = 0.05f}};
  // Two separate syntheses must agree sample for sample, so the noise has to be repeatable.
  EXPECT_EQ(Synthesise(noisy).samples, Synthesise(noisy).samples);
  const SoundClip clip = Synthesise(noisy);
  EXPECT_NEAR(clip.Peak(), 0.7f, 0.001f) << "normalised to the recipe's peak";
  EXPECT_FLOAT_EQ(clip.LevelAt(1.0f, 0.1f), 0.0f) << "silent past its end";
}

TEST(PitchStreak, QuickPlaysClimbAPauseStartsAgain) {
  struct Case {
    const char* what;
    std::vector<double> times;
    int steps;  // after the last play
  };
  // A gap within the 0.35 window climbs one step: 1.0, 1.1, 1.3, 1.5 gives three. From 1.2 to 2.0
  // is 0.8, which starts again at 0. Five quick gaps still stop at maxSteps, 4. Going from 5.1 to
  // 0.1 is a negative gap, smaller than the window, yet it must count as a new start.
  const Case cases[] = {
      {"one play", {1.0}, 0},
      {"a quick run of four", {1.0, 1.1, 1.3, 1.5}, 3},
      {"a pause longer than the window", {1.0, 1.1, 1.2, 2.0}, 0},
      {"the run after a pause", {1.0, 1.1, 2.0, 2.1}, 1},
      {"the ceiling", {0.0, 0.1, 0.2, 0.3, 0.4, 0.5}, 4},
      {"time going back (a new level's clock)", {5.0, 5.1, 0.1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PitchStreak streak({.window = 0.35f, .stepSemitones = 2, .maxSteps = 4});
    float pitch = 0;
    for (const double time : c.times) pitch = streak.Next(time);
    EXPECT_EQ(streak.Steps(), c.steps);
    // Two semitones a step, twelve to the octave: three steps give 2^(6/12), about 1.414.
    EXPECT_NEAR(pitch, std::exp2(2.0f * static_cast<float>(c.steps) / 12.0f), 1e-5f);
  }
}

TEST(GameSounds, TheDuelTapClimbsWithTheBalance) {
  EXPECT_LT(DuelTapPitch(0.0f), 1.0f);
  EXPECT_NEAR(DuelTapPitch(0.5f), 1.0f, 1e-5f);
  EXPECT_GT(DuelTapPitch(1.0f), DuelTapPitch(0.75f));
  EXPECT_EQ(DuelTapPitch(7.0f), DuelTapPitch(1.0f)) << "clamped";
}

}  // namespace
