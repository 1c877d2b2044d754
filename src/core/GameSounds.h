#pragma once
// The game's sounds, made by code at start-up (see platform/audio/Synth.h), and their names.
// Components play them through the engine in one line:
//
//   engine::AudioSystem::Of(GetEngine()).Play(sounds::kHit);
//   engine::AudioSystem::Of(GetEngine()).Play(sounds::kPop, 1, _popStreak.Next(time.Now()));
//   engine::AudioSystem::Of(GetEngine()).Play(sounds::kDuelTap, 1, DuelTapPitch(balance));
//
// A scene can play them in data too: a SoundPlayer component (`"_sound": "click"`).

#include <string_view>

namespace sounds {

inline constexpr std::string_view kPop = "pop";              // a piece swallowed; streak pitch
inline constexpr std::string_view kUpgrade = "upgrade";      // the machine grows a level
inline constexpr std::string_view kDowngrade = "downgrade";  // it drops one
inline constexpr std::string_view kExplosion = "explosion";  // a mine goes off
inline constexpr std::string_view kHit = "hit";              // the machine takes damage
inline constexpr std::string_view kBeamHum = "beam_hum";     // the duel's beams (loops)
inline constexpr std::string_view kDuelTap = "duel_tap";     // a tap in the duel
inline constexpr std::string_view kRocket = "rocket";        // a rocket leaves the boss
inline constexpr std::string_view kBossDestroyed = "boss_destroyed";
inline constexpr std::string_view kVictory = "victory";  // the duel is won
inline constexpr std::string_view kDefeat = "defeat";    // the duel is lost
inline constexpr std::string_view kClick = "click";      // a button
inline constexpr std::string_view kStart = "start";      // the tap that starts the level

}  // namespace sounds

// Adds the game's recipes to the engine's sound library; before the audio system is made.
void RegisterGameSounds();

// The duel tap's pitch for the duel's balance (0: the boss wins, 1: the player wins): the click
// climbs a fourth above and falls a fourth below its own pitch as the balance swings.
float DuelTapPitch(float balance);
