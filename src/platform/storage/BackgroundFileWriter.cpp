/*
 * Updates one file from a worker thread that the first write starts. Write raises the pending
 * flag, Run trades it for the writing flag while it works, and Flush waits until both are down;
 * one mutex guards them and the failure text.
 */
#include "platform/storage/BackgroundFileWriter.h"

#include <system_error>
#include <utility>

namespace engine {

BackgroundFileWriter::~BackgroundFileWriter() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  if (_thread.joinable()) _thread.join();
}

void BackgroundFileWriter::Write() {
  if (!_thread.joinable() && !StartThread()) {
    // No threads here (a build without them, or none left): this save waits for the disk.
    WriteNow();
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _pending = true;
  }
  _wake.notify_one();
}

void BackgroundFileWriter::Flush() {
  std::unique_lock lock(_mutex);
  _idle.wait(lock, [this] { return !_pending && !_writing; });
}

std::string BackgroundFileWriter::TakeFailure() {
  std::lock_guard lock(_mutex);
  return std::exchange(_failure, {});
}

bool BackgroundFileWriter::StartThread() {
  try {
    _thread = std::thread(&BackgroundFileWriter::Run, this);
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void BackgroundFileWriter::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _pending || _stopping; });
    if (!_pending) return;  // stopping, and everything is written
    // Lowered before the write, so a request arriving meanwhile raises it again and gets another
    // pass. Both flags change under one lock, so Flush never sees a gap between them.
    _pending = false;
    _writing = true;
    // WriteNow locks this mutex itself to store a failure, so holding it here would deadlock.
    lock.unlock();
    WriteNow();
    lock.lock();
    _writing = false;
    _idle.notify_all();
  }
}

void BackgroundFileWriter::WriteNow() {
  std::string failure = UpdateFileAtomically(_file, _maxBytes, _compose);
  if (failure.empty()) {
    _saved();
    return;
  }
  std::lock_guard lock(_mutex);
  _failure = std::move(failure);
}

}  // namespace engine
