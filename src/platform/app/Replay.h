#pragma once
// A replay: what one level needs to be played again, the same, from its scene's load to the
// next: the game's version and seed, what was stored and carried over when the level began,
// and every frame's length and pointer. Once a second of game time it also holds a digest of
// the game's state, so that a replay played again says where it went another way.
//
// As text, one line each, a header and then the frames:
//   replay 1                              the format
//   version 1.0.0                         the game that recorded it
//   seed 1 | level 1 | scene 1            the game's seed, the level number, its scene
//   stored KEY VALUE                      each preference at the level's start (any number)
//   carried KEY VALUE                     each value the game took over from the scene before
//   reduced-motion 0|1                    the system's setting
//   screen W H X Y SW SH                  the screen and its safe area, in pixels
//   random STATE INCREMENT                the random sequence (hexadecimal)
//   clock NOW FRAMES ACCUMULATOR PAUSED   the game clock, its frames, the physics step owed
//   frames
//   <frame lines>
//   report {...}                          the level's report, when it came to its end
//   cut-short                             the run ended before the level did (the window
//                                         closed, the game quit or was stopped by a signal)
//   end N                                 the number of frames: a file cut short has none
// A frame line holds what changed before that frame, in tokens: "tS" its length in seconds
// (until another), "dX,Y" the pointer down at X,Y, "uX,Y" up, "mX,Y" moved there ("mX" along x),
// "p1"/"p0" the game paused or resumed, "sW,H,X,Y,SW,SH" a new screen, and "cHASH" the digest
// after the frame. "*N" stands for N frames in which nothing changed. Numbers are written so
// that they read back to the same bits. A file may hold several replays, one after another.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace engine {

inline constexpr int kReplayFormat = 1;
// Far more than a level lasts (about five hours at 60 frames a second): a run-length count or a
// file past it is refused rather than filling the memory.
inline constexpr std::size_t kMaxReplayFrames = std::size_t{1} << 20;

struct ReplayScreen {
  int width = 1080;
  int height = 1920;
  PixelRect safeArea{0, 0, 1080, 1920};
  bool operator==(const ReplayScreen& other) const;
};

struct ReplayFrame {
  float frameTime = 0;  // as the front end passed it; the engine clamps it as in live play
  PointerState pointer;
  bool paused = false;  // the game stood still in this frame
};

// The frame after which it applies.
struct ReplayCheck {
  std::size_t frame = 0;
  std::uint64_t digest = 0;
};
struct ReplayScreenChange {
  std::size_t frame = 0;  // the first frame with the new screen
  ReplayScreen screen;
};

using ReplayValues = std::vector<std::pair<std::string, std::int32_t>>;

struct Replay {
  std::string gameVersion;
  std::uint32_t seed = 1;
  int level = 0;
  int scene = 0;
  ReplayValues stored;
  ReplayValues carried;
  bool reducedMotion = false;
  ReplayScreen screen;  // at the start
  CarriedState engine;
  std::vector<ReplayFrame> frames;
  std::vector<ReplayScreenChange> screens;
  std::vector<ReplayCheck> checks;
  std::string report;  // empty while the level had not ended
  // The recording stopped with the run, not with the next scene: the level goes no further.
  bool cutShort = false;

  // The screen in the given frame.
  ReplayScreen ScreenAt(std::size_t frame) const;
};

// The replay as text, ending with its "end" line.
std::string FormatReplay(const Replay& replay);

// Parses one or more replays; false with `error` naming the file (`name`) and the line.
bool ParseReplays(const std::string& text, const std::string& name, std::vector<Replay>& replays,
                  std::string& error);
// Reads and parses a replay file (a regular file only); false with `error` naming it.
bool LoadReplays(const std::filesystem::path& file, std::vector<Replay>& replays,
                 std::string& error);

// FNV-1a: the digest of a state's text.
std::uint64_t DigestOf(const std::string& text);

}  // namespace engine
