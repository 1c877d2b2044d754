/*
 * Describes the game's sounds as data and hands them to the engine's sound library. Each function
 * in the unnamed namespace builds one recipe: a peak level and a list of tones, layered together
 * or set one after another by their start times. RegisterGameSounds pairs these functions with the
 * names from the header, calls each once and adds the results, so no recipe is built again when a
 * sound plays. DuelTapPitch works apart from the recipes: it turns the duel's balance into a pitch
 * that the caller passes along when it plays the tap.
 */
#include "core/GameSounds.h"

#include <algorithm>
#include <string>

#include "platform/audio/PitchStreak.h"
#include "platform/audio/SoundLibrary.h"

using engine::SoundRecipe;
using engine::Tone;
using engine::Wave;

namespace {

// Notes of the stings, in Hz.
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kC6 = 1046.5f, kE6 = 1318.5f;
// A run down in semitones, each note about 0.944 times the one before: 392.0 * 0.944 is about
// 370.0.
constexpr float kG4 = 392.0f, kFs4 = 369.99f, kF4 = 349.23f, kE4 = 329.63f;

// Sets only the peak and the tones; the recipe's other fields, such as loop, keep their defaults
// unless the caller sets them afterwards. Callers name a tone's fields in the order Tone declares
// them, as designated initializers require, and a field left out takes Tone's own default.
SoundRecipe Recipe(float peak, std::initializer_list<Tone> tones) {
  SoundRecipe recipe;
  recipe.peak = peak;
  recipe.tones = tones;
  return recipe;
}

// A bright bubble: a quick upward chirp with a tick on top.
SoundRecipe Pop() {
  // The triangle sweeps the sine's range one octave up (1040 to 1960 Hz against 520 to 980) and
  // gets through it in 0.06 s instead of 0.09, so the bright top is gone before the body. The
  // noise lasts 12 ms and only marks the onset.
  return Recipe(0.6f, {
                          {.wave = Wave::Sine,
                           .length = 0.09f,
                           .attack = 0.002f,
                           .fromHz = 520,
                           .toHz = 980,
                           .decay = 35},
                          {.wave = Wave::Triangle,
                           .length = 0.06f,
                           .attack = 0.002f,
                           .fromHz = 1040,
                           .toHz = 1960,
                           .gain = 0.3f,
                           .decay = 50},
                          {.wave = Wave::Noise,
                           .length = 0.012f,
                           .attack = 0.001f,
                           .gain = 0.25f,
                           .lowpassFromHz = 3000,
                           .lowpassToHz = 3000},
                      });
}

// Four rising notes of a C major chord over a quiet sine that sweeps two octaves, from 400 to 1600
// Hz. The sweep is the first tone; the loop appends two more for each note, nine tones in all.
SoundRecipe Upgrade() {
  SoundRecipe recipe = Recipe(0.7f, {
                                        {.wave = Wave::Sine,
                                         .length = 0.38f,
                                         .attack = 0.01f,
                                         .fromHz = 400,
                                         .toHz = 1600,
                                         .gain = 0.3f,
                                         .decay = 4},
                                    });
  const float notes[] = {kC5, kE5, kG5, kC6};
  // The bound is the number of entries in notes and has to change with it: a larger one would read
  // past the array, a smaller one would drop the top notes.
  for (int i = 0; i < 4; ++i) {
    // The notes start at 0, 0.07, 0.14 and 0.21 s and their triangles last 0.2 s, so they overlap
    // into a chord. The last ends at 0.41 s, just after the sweep's 0.38.
    const float start = 0.07f * static_cast<float>(i);
    recipe.tones.push_back({.wave = Wave::Triangle,
                            .start = start,
                            .length = 0.2f,
                            .fromHz = notes[i],
                            .toHz = notes[i],
                            .decay = 10});
    // The same note again as a quiet square wave, for edge. It stops 0.08 s before the triangle,
    // and the low-pass at 4000 Hz dulls its upper harmonics.
    recipe.tones.push_back({.wave = Wave::Square,
                            .start = start,
                            .length = 0.12f,
                            .fromHz = notes[i],
                            .toHz = notes[i],
                            .gain = 0.12f,
                            .decay = 18,
                            .lowpassFromHz = 4000,
                            .lowpassToHz = 4000});
  }
  return recipe;
}

SoundRecipe Downgrade() {
  return Recipe(0.65f, {
                           {.wave = Wave::Saw,
                            .length = 0.4f,
                            .attack = 0.005f,
                            .fromHz = 620,
                            .toHz = 210,
                            .decay = 5,
                            .lowpassFromHz = 2400,
                            .lowpassToHz = 500},
                           {.wave = Wave::Triangle,
                            .length = 0.15f,
                            .fromHz = kG5,
                            .toHz = kG5,
                            .gain = 0.5f,
                            .decay = 12},
                           {.wave = Wave::Triangle,
                            .start = 0.12f,
                            .length = 0.25f,
                            .fromHz = kE5 * 0.75f,
                            .toHz = kE5 * 0.7f,
                            .gain = 0.5f,
                            .decay = 9},
                       });
}

// Three layers that begin together: a rumble of 0.7 s whose low-pass closes from 2500 to 150 Hz, a
// sine that drops from 120 to 40 Hz for weight, and a crack of 0.05 s. The crack's low-pass, 7000
// to 5000 Hz, lets through highs that the rumble lacks.
SoundRecipe Explosion() {
  return Recipe(0.85f, {
                           {.wave = Wave::Noise,
                            .length = 0.7f,
                            .attack = 0.002f,
                            .decay = 5,
                            .lowpassFromHz = 2500,
                            .lowpassToHz = 150},
                           {.wave = Wave::Sine,
                            .length = 0.35f,
                            .attack = 0.002f,
                            .fromHz = 120,
                            .toHz = 40,
                            .gain = 0.9f,
                            .decay = 8},
                           {.wave = Wave::Noise,
                            .length = 0.05f,
                            .attack = 0.001f,
                            .gain = 0.4f,
                            .decay = 30,
                            .lowpassFromHz = 7000,
                            .lowpassToHz = 5000},
                       });
}

// A clank of the machine's plates: inharmonic partials over a short thud.
SoundRecipe Hit() {
  // The partials at 1250 and 1870 Hz are about 5.7 and 8.5 times the square's 220 Hz. Whole
  // multiples would blend with it into one musical note instead of a clank. The 1250 Hz partial
  // rings longest, 0.25 s, against 0.04 s for the noise of the impact.
  return Recipe(0.8f, {
                          {.wave = Wave::Square,
                           .length = 0.18f,
                           .attack = 0.001f,
                           .fromHz = 220,
                           .toHz = 130,
                           .decay = 18,
                           .lowpassFromHz = 3000,
                           .lowpassToHz = 900},
                          {.wave = Wave::Sine,
                           .length = 0.25f,
                           .attack = 0.001f,
                           .fromHz = 1250,
                           .toHz = 1230,
                           .gain = 0.35f,
                           .decay = 14},
                          {.wave = Wave::Sine,
                           .length = 0.2f,
                           .attack = 0.001f,
                           .fromHz = 1870,
                           .toHz = 1850,
                           .gain = 0.25f,
                           .decay = 18},
                          {.wave = Wave::Noise,
                           .length = 0.04f,
                           .attack = 0.001f,
                           .gain = 0.5f,
                           .decay = 40,
                           .lowpassFromHz = 5000,
                           .lowpassToHz = 2000},
                      });
}

// A steady electric drone; every part fits whole cycles into the loop.
SoundRecipe BeamHum() {
  // In the loop of one second the waves make 110, 220 and 330 cycles, the tremolos 6 and 11, the
  // vibrato 4. A new rate has to be a whole number of Hz too: at 110.5 the wave would meet its own
  // start half a cycle out, and the seam would click.
  SoundRecipe recipe = Recipe(0.45f, {
                                         {.wave = Wave::Saw,
                                          .fromHz = 110,
                                          .toHz = 110,
                                          .gain = 0.6f,
                                          .lowpassFromHz = 900,
                                          .lowpassToHz = 900,
                                          .tremoloHz = 6,
                                          .tremoloDepth = 0.3f},
                                         {.wave = Wave::Sine,
                                          .fromHz = 220,
                                          .toHz = 220,
                                          .gain = 0.4f,
                                          .vibratoHz = 4,
                                          .vibratoSemitones = 0.15f},
                                         {.wave = Wave::Square,
                                          .fromHz = 330,
                                          .toHz = 330,
                                          .gain = 0.08f,
                                          .lowpassFromHz = 1500,
                                          .lowpassToHz = 1500,
                                          .tremoloHz = 11,
                                          .tremoloDepth = 0.6f},
                                     });
  recipe.loop = true;
  // The rates above rely on this length: with 0.5 s the 11 Hz tremolo would be cut at 5.5 cycles.
  recipe.loopLength = 1.0f;
  return recipe;
}

// A blip that falls from 1400 to 900 Hz, with 8 ms of noise as the contact. There is one recipe
// for every state of the duel; DuelTapPitch shifts it at play time.
SoundRecipe DuelTap() {
  return Recipe(0.55f, {
                           {.wave = Wave::Sine,
                            .length = 0.05f,
                            .attack = 0.001f,
                            .fromHz = 1400,
                            .toHz = 900,
                            .decay = 60},
                           {.wave = Wave::Noise,
                            .length = 0.008f,
                            .attack = 0.001f,
                            .gain = 0.3f,
                            .lowpassFromHz = 6000,
                            .lowpassToHz = 6000},
                       });
}

// The noise takes 0.08 s to swell and its low-pass opens from 300 to 3500 Hz, the reverse of
// Explosion's closing filter, so it reads as a launch rather than a blast. The quiet saw climbs
// from 180 to 520 Hz underneath.
SoundRecipe Rocket() {
  return Recipe(0.7f, {
                          {.wave = Wave::Noise,
                           .length = 0.6f,
                           .attack = 0.08f,
                           .decay = 3,
                           .lowpassFromHz = 300,
                           .lowpassToHz = 3500},
                          {.wave = Wave::Saw,
                           .length = 0.55f,
                           .attack = 0.05f,
                           .fromHz = 180,
                           .toHz = 520,
                           .gain = 0.2f,
                           .decay = 4,
                           .lowpassFromHz = 1200,
                           .lowpassToHz = 1200},
                      });
}

// The longest of the sounds that don't loop, at 1.6 s. A second burst of noise starts at 0.35 s
// and ends at 0.95 s, inside the first, so the blast seems to go off twice. The sine falls from 90
// to 30 Hz below them, while the saw drops three octaves, from 800 to 100 Hz.
SoundRecipe BossDestroyed() {
  return Recipe(0.9f, {
                          {.wave = Wave::Noise,
                           .length = 1.6f,
                           .attack = 0.002f,
                           .decay = 2.2f,
                           .lowpassFromHz = 3000,
                           .lowpassToHz = 100},
                          {.wave = Wave::Sine,
                           .length = 1.0f,
                           .attack = 0.002f,
                           .fromHz = 90,
                           .toHz = 30,
                           .decay = 3},
                          {.wave = Wave::Noise,
                           .start = 0.35f,
                           .length = 0.6f,
                           .attack = 0.002f,
                           .gain = 0.7f,
                           .decay = 5,
                           .lowpassFromHz = 2000,
                           .lowpassToHz = 200},
                          {.wave = Wave::Saw,
                           .length = 1.2f,
                           .attack = 0.01f,
                           .fromHz = 800,
                           .toHz = 100,
                           .gain = 0.25f,
                           .decay = 2,
                           .lowpassFromHz = 1500,
                           .lowpassToHz = 400},
                      });
}

// Upgrade's four notes played slower, with the last one held. The sine added first is a faint
// sparkle at about 1978 Hz (1318.5 * 1.5); its start of 0.36 s is that of the last note, 3 * 0.12,
// so a change to the spacing has to move it too.
SoundRecipe Victory() {
  SoundRecipe recipe = Recipe(0.7f, {
                                        {.wave = Wave::Sine,
                                         .start = 0.36f,
                                         .length = 0.5f,
                                         .fromHz = kE6 * 1.5f,
                                         .toHz = kE6 * 1.5f,
                                         .gain = 0.15f,
                                         .decay = 8},
                                    });
  const float notes[] = {kC5, kE5, kG5, kC6};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    const float start = 0.12f * static_cast<float>(i);
    // The first three notes outlast the 0.12 s step by 0.08 s and run into each other. The last
    // starts at 0.36 s and rings until 1.16 s, with a smaller decay to match.
    const float length = last ? 0.8f : 0.2f;
    recipe.tones.push_back({.wave = Wave::Triangle,
                            .start = start,
                            .length = length,
                            .fromHz = notes[i],
                            .toHz = notes[i],
                            .decay = last ? 3.0f : 8.0f});
    recipe.tones.push_back({.wave = Wave::Square,
                            .start = start,
                            .length = length,
                            .fromHz = notes[i],
                            .toHz = notes[i],
                            .gain = 0.15f,
                            .decay = last ? 4.0f : 10.0f,
                            .lowpassFromHz = 3000,
                            .lowpassToHz = 3000});
  }
  return recipe;
}

// Four steps down by semitones, the last one long and wavering.
SoundRecipe Defeat() {
  SoundRecipe recipe;
  recipe.peak = 0.7f;
  const float notes[] = {kG4, kFs4, kF4, kE4};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    // The steps are 0.22 s apart and 0.24 s long, so each covers the start of the next and leaves
    // no gap. The last runs from 0.66 to 1.36 s and sags by about another semitone, from 329.63 to
    // 310 Hz. The vibrato's depth is the same for all four; a rate of 0 keeps the first three
    // steady.
    recipe.tones.push_back({.wave = Wave::Saw,
                            .start = 0.22f * static_cast<float>(i),
                            .length = last ? 0.7f : 0.24f,
                            .attack = 0.01f,
                            .fromHz = notes[i],
                            .toHz = last ? notes[i] * 0.94f : notes[i],
                            .decay = last ? 2.5f : 4.0f,
                            .lowpassFromHz = 1400,
                            .lowpassToHz = last ? 600.0f : 1400.0f,
                            .vibratoHz = last ? 5.0f : 0.0f,
                            .vibratoSemitones = 0.3f});
  }
  return recipe;
}

// The shortest sound, over in 0.04 s. The triangle starts an octave below the sine, 900 against
// 1800 Hz, and gives the tick some body.
SoundRecipe Click() {
  return Recipe(0.5f, {
                          {.wave = Wave::Sine,
                           .length = 0.03f,
                           .attack = 0.001f,
                           .fromHz = 1800,
                           .toHz = 1500,
                           .decay = 80},
                          {.wave = Wave::Triangle,
                           .length = 0.04f,
                           .attack = 0.001f,
                           .fromHz = 900,
                           .toHz = 800,
                           .gain = 0.5f,
                           .decay = 60},
                      });
}

// Sine and triangle rise together an octave apart, each to three times its first frequency (400 to
// 1200 and 800 to 2400 Hz). The noise swells over 0.03 s as its low-pass opens, which adds a
// breath of air to the sweep.
SoundRecipe Start() {
  return Recipe(0.65f, {
                           {.wave = Wave::Sine,
                            .length = 0.2f,
                            .attack = 0.005f,
                            .fromHz = 400,
                            .toHz = 1200,
                            .decay = 8},
                           {.wave = Wave::Triangle,
                            .length = 0.18f,
                            .attack = 0.005f,
                            .fromHz = 800,
                            .toHz = 2400,
                            .gain = 0.3f,
                            .decay = 10},
                           {.wave = Wave::Noise,
                            .length = 0.2f,
                            .attack = 0.03f,
                            .gain = 0.3f,
                            .decay = 10,
                            .lowpassFromHz = 800,
                            .lowpassToHz = 4000},
                       });
}

}  // namespace

void RegisterGameSounds() {
  engine::SoundLibrary& library = engine::SoundLibrary::Global();
  // The table holds functions, not recipes, so each recipe is built in the loop just before it is
  // added. A new sound needs a name in the header and a row here.
  const std::pair<std::string_view, SoundRecipe (*)()> recipes[] = {
      {sounds::kPop, Pop},
      {sounds::kUpgrade, Upgrade},
      {sounds::kDowngrade, Downgrade},
      {sounds::kExplosion, Explosion},
      {sounds::kHit, Hit},
      {sounds::kBeamHum, BeamHum},
      {sounds::kDuelTap, DuelTap},
      {sounds::kRocket, Rocket},
      {sounds::kBossDestroyed, BossDestroyed},
      {sounds::kVictory, Victory},
      {sounds::kDefeat, Defeat},
      {sounds::kClick, Click},
      {sounds::kStart, Start},
  };
  for (const auto& [name, make] : recipes) library.Add(std::string(name), make());
}

// The balance is clamped first, so a value past either end gives the same pitch as the end itself.
// The line maps 0 to -5 semitones, 0.5 to 0 and 1 to +5; a balance of 0.75 gives 10 * 0.75 - 5 =
// 2.5.
float DuelTapPitch(float balance) {
  return engine::SemitonesToPitch(10.0f * std::clamp(balance, 0.0f, 1.0f) - 5.0f);
}
