// Kills a process that keeps saving preferences, at random moments, hundreds of times. After
// every kill the file must hold, whole, either the last save the writer saw finish or the one it
// was making, and at most the one temporary file of that interrupted save may be left, which the
// next start removes. Prints the kills and the losses; exits 1 on any loss.
//
//   preferences_killtest [--kills N] [--seed S]

#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::FilePreferences;

// Once the writer is saving, a kill lands anywhere in its next few saves.
constexpr int kLongestDelayMicroseconds = 2000;

// The writer: saves value n, waits for the disk, tells the parent n, and so on until it is
// killed.
[[noreturn]] void RunWriter(const fs::path& file, int reportFd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  engine::LogCapture quiet;  // the parent checks the file itself
  FilePreferences preferences(file);
  std::int32_t value = preferences.GetInt("value");
  for (int save = 0; save < 1'000'000; ++save) {
    ++value;
    preferences.SetInt("value", value);
    preferences.Flush();
    if (::write(reportFd, &value, sizeof value) != sizeof value) break;
  }
  ::_exit(1);
}

// The next value the writer reports as saved; nothing once it is dead and all is read.
std::optional<std::int32_t> NextReported(int readFd) {
  std::int32_t value = 0;
  if (::read(readFd, &value, sizeof value) != sizeof value) return std::nullopt;
  return value;
}

int CountTemporaryFiles(const fs::path& folder) {
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++count;
  }
  return count;
}

struct Tally {
  int kills = 0;
  int midSave = 0;  // kills that left a temporary file behind
  int losses = 0;
};

// Checks the folder after one kill; returns the value now on disk.
std::int32_t CheckAfterKill(const fs::path& file, std::int32_t saved, Tally& tally) {
  const int leftovers = CountTemporaryFiles(file.parent_path());
  if (leftovers > 0) ++tally.midSave;
  engine::LogCapture log;
  std::int32_t value = FilePreferences(file).GetInt("value");
  std::string problem;
  if (log.Count(engine::LogLevel::Error) > 0) {
    problem = "the file did not load: " + log.Entries().front().message;
  } else if (value != saved && value != saved + 1) {
    problem = "value " + std::to_string(value) + " after saving " + std::to_string(saved);
  } else if (leftovers > 1) {
    problem = std::to_string(leftovers) + " temporary files left by one kill";
  } else if (CountTemporaryFiles(file.parent_path()) > 0) {
    problem = "the next start left a temporary file in place";
  }
  if (!problem.empty()) {
    ++tally.losses;
    std::fprintf(stderr, "kill %d: %s\n", tally.kills, problem.c_str());
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 250;
  unsigned seed = std::random_device{}();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--kills") {
      kills = std::atoi(argv[i + 1]);
    } else if (option == "--seed") {
      seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    } else {
      std::fprintf(stderr, "usage: %s [--kills N] [--seed S]\n", argv[0]);
      return 2;
    }
  }
  std::string pattern = (fs::temp_directory_path() / "rayrunner-killtest-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path file = fs::path(pattern) / "preferences.json";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, kLongestDelayMicroseconds);

  Tally tally;
  std::int32_t saved = 0;  // what a fresh start reads: nothing yet
  while (tally.kills < kills) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
      std::perror("pipe");
      return 2;
    }
    const pid_t writer = ::fork();
    if (writer < 0) {
      std::perror("fork");
      return 2;
    }
    if (writer == 0) {
      ::close(pipeFds[0]);
      RunWriter(file, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // Its first save tells that it is running; the kill comes at a random moment after it.
    std::optional<std::int32_t> reported = NextReported(pipeFds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ++tally.kills;
    while (std::optional<std::int32_t> next = NextReported(pipeFds[0])) reported = next;
    ::close(pipeFds[0]);
    saved = CheckAfterKill(file, reported.value_or(saved), tally);
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
  std::printf("preferences kill test (seed %u): %d kills, %d in the middle of a save, %d losses\n",
              seed, tally.kills, tally.midSave, tally.losses);
  return tally.losses == 0 ? 0 : 1;
}
