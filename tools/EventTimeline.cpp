// Prints the first level's timeline: every game-wide event in the order a level played through
// raises it, and the components that answer it, in the order they are called. The game plays
// itself headless (bot/Autoplayer.h) from the boot scene, once winning its duel and once losing
// it; the lost run adds the events that only a lost duel raises.
//
//   ./build/release/tools/event_timeline                      prints the table
//   ./build/release/tools/event_timeline --write docs/GAME.md  puts it into the map of the game
//   ./build/release/tools/event_timeline --check docs/GAME.md  fails when the map's table differs
//
// The table in the file is the text between its two marker lines (kBegin, kEnd).

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GameComponents.h"
#include "bot/Autoplayer.h"
#include "core/GameStatesManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "player/UpgradeManager.h"

using namespace engine;

namespace {

constexpr std::string_view kBegin = "<!-- event timeline: written by tools/event_timeline -->";
constexpr std::string_view kEnd = "<!-- end of the event timeline -->";
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLongestLevel = 300;  // seconds; far past any level's end screen

// One answering component and how many of its handlers the event calls, one after another.
struct Answer {
  std::pair<std::string, std::string> name;  // type, object
  int handlers = 1;
};

// What one run heard of one event: how often it was raised and who answered, in call order.
struct Heard {
  std::string event;
  int raises = 0;
  std::vector<Answer> answers;
};

// The events of one run, in the order of their first raise.
using Run = std::vector<Heard>;

// The subscriber's registered type and its object's path, as the table's two columns.
std::pair<std::string, std::string> NameOf(EngineObject& subscriber) {
  const auto* component = dynamic_cast<Component*>(&subscriber);
  if (component == nullptr) return {"an object that is no component", ""};
  return {std::string("`") + component->TypeName() + "`", "`" + component->Object().Path() + "`"};
}

// Subscribes first to one event, so that it hears each raise before anyone answers it, and
// notes the raise and who answers it.
template <class... Args>
class Ear final : public EngineObject {
 public:
  Ear(Run& run, std::string name, Event<Args...>& event)
      : _run(run), _name(std::move(name)), _event(event) {
    _event.Subscribe(this, &Ear::Hear);
  }

 private:
  void Hear(Args...) {
    auto heard = std::find_if(_run.begin(), _run.end(),
                              [&](const Heard& entry) { return entry.event == _name; });
    if (heard == _run.end()) heard = _run.insert(_run.end(), Heard{_name, 0, {}});
    ++heard->raises;
    // The raise with the most answers is kept: one that joins later (a copy made in play)
    // shows, one that went does not take others with it.
    std::vector<Answer> answers;
    _event.ForEachSubscriber([&](EngineObject& subscriber) {
      if (&subscriber == this) return;
      const std::pair<std::string, std::string> name = NameOf(subscriber);
      if (!answers.empty() && answers.back().name == name) {
        ++answers.back().handlers;
      } else {
        answers.push_back({name});
      }
    });
    if (Count(answers) > Count(heard->answers)) heard->answers = std::move(answers);
  }

  static int Count(const std::vector<Answer>& answers) {
    int count = 0;
    for (const Answer& answer : answers) count += answer.handlers;
    return count;
  }

  Run& _run;
  std::string _name;
  Event<Args...>& _event;
};

// Every game-wide event of the level's manager and of its upgrade manager, heard into `run`; a
// new event of theirs needs its line here.
std::vector<std::unique_ptr<EngineObject>> Listen(Run& run, GameStatesManager& states,
                                                  UpgradeManager* upgrades) {
  std::vector<std::unique_ptr<EngineObject>> ears;
  const auto listen = [&]<class... Args>(const char* name, Event<Args...>& event) {
    ears.push_back(std::make_unique<Ear<Args...>>(run, name, event));
  };
  listen("OnStartLevel", states.OnStartLevel);
  listen("OnEnableFinalSegment", states.OnEnableFinalSegment);
  listen("OnPrepareBossFight", states.OnPrepareBossFight);
  listen("OnStartBossFight", states.OnStartBossFight);
  listen("OnAbsorbBoss", states.OnAbsorbBoss);
  listen("OnFightTap", states.OnFightTap);
  listen("OnVictory", states.OnVictory);
  listen("OnDefeat", states.OnDefeat);
  listen("OnPostBossFight", states.OnPostBossFight);
  if (upgrades != nullptr) {
    listen("OnUpgrading", upgrades->OnUpgrading);
    listen("OnPointsChanged", upgrades->OnPointsChanged);
  }
  return ears;
}

// Plays the first level from a fresh boot to the press that leaves its end screen; false with
// the reason logged where it cannot.
bool Play(AutoplayMode mode, Run& run) {
  Engine engine(EngineSettings{GAME_DATA_DIR, 1});
  engine.GetInput().SetScreen(1080, 1920, {0, 0, 1080, 1920});
  if (!engine.LoadSceneList() || !engine.LoadSceneNow(0)) return false;
  bot::Autoplayer player(engine, mode, 1);
  std::vector<std::unique_ptr<EngineObject>> ears;
  int frame = 0;
  for (float t = 0; t < kLongestLevel && !player.Finished(); t += kFrame) {
    // The level scene is loaded at the end of a frame and its components subscribe in their
    // first frame, at the start of the next: the ears go in between, ahead of them all.
    GameStatesManager* states = GameStatesManager::Instance.Get();
    if (ears.empty() && states != nullptr) {
      ears = Listen(run, *states, engine.FindComponent<UpgradeManager>());
    }
    engine.GetInput().SetPointer(player.NextFrame(frame++));
    engine.RunFrame(kFrame);
  }
  if (!player.Finished()) Log::Error("the first level did not end within its time");
  return player.Finished();
}

std::string RaisedText(int raises) {
  return raises == 1 ? "once" : "repeatedly";
}

std::string Table(const Run& won, const Run& lost) {
  std::ostringstream out;
  out << "| # | event | raised | answered by | on object |\n|---|---|---|---|---|\n";
  int number = 0;
  const auto rows = [&](const Heard& heard, const std::string& raised) {
    const std::string head = std::to_string(++number) + " | `" + heard.event + "` | " + raised;
    if (heard.answers.empty()) out << "| " << head << " | nobody | |\n";
    for (std::size_t i = 0; i < heard.answers.size(); ++i) {
      const Answer& answer = heard.answers[i];
      out << "| " << (i == 0 ? head : " | |") << " | " << answer.name.first
          << (answer.handlers > 1 ? ", " + std::to_string(answer.handlers) + " handlers" : "")
          << " | " << answer.name.second << " |\n";
    }
  };
  for (const Heard& heard : won) rows(heard, RaisedText(heard.raises));
  for (const Heard& heard : lost) {
    const bool alsoWon = std::any_of(
        won.begin(), won.end(), [&](const Heard& other) { return other.event == heard.event; });
    if (!alsoWon) rows(heard, RaisedText(heard.raises) + ", in a lost duel instead");
  }
  return out.str();
}

class ErrorsOnly final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override {
    if (level != LogLevel::Info)
      std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  }
};

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// Where the table goes in the map's text: the offsets just past the begin marker's line and of
// the end marker; false when a marker is missing.
bool FindBlock(const std::string& text, std::size_t& from, std::size_t& to) {
  const std::size_t begin = text.find(kBegin);
  if (begin == std::string::npos) return false;
  from = text.find('\n', begin);
  to = text.find(kEnd, begin);
  if (from == std::string::npos || to == std::string::npos || to < from) return false;
  ++from;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (!(argc == 1 || (argc == 3 && (mode == "--write" || mode == "--check")))) {
    std::fprintf(stderr, "usage: %s [--write|--check FILE.md]\n", argv[0]);
    return 2;
  }
  ErrorsOnly sink;
  Log::SetSink(&sink);
  RegisterGameComponents();
  Run won, lost;
  if (!Play(AutoplayMode::Win, won) || !Play(AutoplayMode::Lose, lost)) return 1;
  const std::string table = Table(won, lost);
  if (argc == 1) {
    std::fputs(table.c_str(), stdout);
    return 0;
  }

  const std::string path = argv[2];
  std::string text;
  std::size_t from = 0, to = 0;
  if (!ReadFile(path, text) || !FindBlock(text, from, to)) {
    std::fprintf(stderr, "%s: unreadable, or without the lines\n%s\n%s\n", path.c_str(),
                 kBegin.data(), kEnd.data());
    return 1;
  }
  const std::string current = text.substr(from, to - from);
  if (mode == "--check") {
    if (current == table) return 0;
    std::fprintf(stderr,
                 "%s: the event timeline is not what the level does. It does:\n%s\n"
                 "Write it with: ./build/release/tools/event_timeline --write %s\n",
                 path.c_str(), table.c_str(), path.c_str());
    return 1;
  }
  text.replace(from, to - from, table);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) {
    std::fprintf(stderr, "%s: could not be written\n", path.c_str());
    return 1;
  }
  return 0;
}
