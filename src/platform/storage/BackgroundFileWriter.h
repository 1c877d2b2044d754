#pragma once
// Updates a file on a thread of its own, so that saving never makes a frame wait for the disk.
// Requests made while an update is under way coalesce: one more update follows it.

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/storage/DurableFile.h"

namespace engine {

class BackgroundFileWriter {
 public:
  // Each update replaces the file with what `compose` makes of it (UpdateFileAtomically), and
  // calls `saved` once that text is on disk; both run on the writer's thread.
  BackgroundFileWriter(std::filesystem::path file, std::size_t maxBytes, ComposeFile compose,
                       std::function<void()> saved)
      : _file(std::move(file)),
        _maxBytes(maxBytes),
        _compose(std::move(compose)),
        _saved(std::move(saved)) {}
  // Makes the update still pending before it goes.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Asks for an update. Where no thread can be started, makes it at once.
  void Write();
  // Waits until every update asked for so far is on disk or has failed.
  void Flush();
  // What went wrong in the latest failed update since the last call, or nothing.
  std::string TakeFailure();

 private:
  bool StartThread();
  void Run();
  void WriteNow();

  const std::filesystem::path _file;
  const std::size_t _maxBytes;
  const ComposeFile _compose;
  const std::function<void()> _saved;
  std::mutex _mutex;
  std::condition_variable _wake;  // something pending, or stopping
  std::condition_variable _idle;  // nothing pending and nothing being written
  bool _pending = false;
  bool _writing = false;
  bool _stopping = false;
  std::string _failure;
  std::thread _thread;  // started by the first write
};

}  // namespace engine
