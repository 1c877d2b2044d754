#pragma once
// What the self-playing machine notes about each level it finishes, as one JSON line:
//   {"level":1,"scene":1,"result":"win","seconds":31.5,"road":17.2,"top":11.4,"duel":3.1,
//    "upgrade":5,"pieces":187,"hits":2}
// "top" and "duel" are null for a level whose machine never reached the top of its ladder, or
// that ended without a duel.

#include <filesystem>
#include <string>

namespace bot {

struct LevelRecord {
  int level = 0;       // the level number played
  int scene = 0;       // its scene in the scene list
  bool won = false;    // which end screen came
  double seconds = 0;  // from the tap that started it to its end screen
  double road = 0;     // from that tap to the fight's preparation
  double topAt = -1;   // from that tap to the top of the upgrade ladder; -1: never reached
  double duel = -1;    // from the duel's start to its decision; -1: no duel
  int upgrade = 0;     // the upgrade level the machine took into the duel
  int pieces = 0;      // ordinary pieces swallowed on the road
  int hits = 0;        // damaging ones swallowed
};

std::string ToJsonLine(const LevelRecord& record);

// A file that lines are appended to, opened anew for each line so that a run cut short keeps
// what it wrote.
class ReportFile {
 public:
  explicit ReportFile(std::filesystem::path file) : _file(std::move(file)) {}
  // Each false with `error` naming the file when it cannot be written. Opening makes it.
  bool Open(std::string& error) const;
  bool AppendLine(const std::string& line, std::string& error) const;

 private:
  bool Write(const std::string& text, std::string& error) const;

  std::filesystem::path _file;
};

}  // namespace bot
