#include "platform/app/StopSignals.h"

#include <csignal>
#include <iterator>

namespace engine {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};  // in the order of StopSignals::_before

// Written by the handler, so a lock-free atomic type is all it may touch.
volatile std::sig_atomic_t gReceived = 0;

void NoteStopSignal(int signal) {
  gReceived = signal;
}

}  // namespace

StopSignals::StopSignals() {
  gReceived = 0;
  struct sigaction action = {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    sigaction(kStopSignals[i], nullptr, &_before[i]);
    if (_before[i].sa_handler != SIG_IGN) sigaction(kStopSignals[i], &action, nullptr);
  }
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    sigaction(kStopSignals[i], &_before[i], nullptr);
  }
}

int StopSignals::Received() {
  return gReceived;
}

std::string StopSignals::Name(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : std::to_string(signal);
}

}  // namespace engine
