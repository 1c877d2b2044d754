#pragma once
// Replaces a file on a thread of its own, so that saving never makes a frame wait for the disk.
// Texts handed in while a write is under way coalesce: only the newest one is written next.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class BackgroundFileWriter {
 public:
  explicit BackgroundFileWriter(std::filesystem::path file) : _file(std::move(file)) {}
  // Writes what is still pending before it goes.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Hands in the file's new text. Where no thread can be started, writes it at once.
  void Write(std::string text);
  // Waits until every text handed in so far is on disk or has failed.
  void Flush();
  // What went wrong in the latest failed write since the last call, or nothing.
  std::string TakeFailure();

 private:
  bool StartThread();
  void Run();
  void WriteNow(const std::string& text);

  const std::filesystem::path _file;
  std::mutex _mutex;
  std::condition_variable _wake;  // something pending, or stopping
  std::condition_variable _idle;  // nothing pending and nothing being written
  std::optional<std::string> _pending;
  bool _writing = false;
  bool _stopping = false;
  std::string _failure;
  std::thread _thread;  // started by the first write
};

}  // namespace engine
