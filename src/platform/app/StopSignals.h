#pragma once
// Ctrl+C in the terminal (SIGINT) and a polite kill (SIGTERM: a closed terminal, a service
// stopped) ask a native run to stop after the frame under way, so that it ends as a closed
// window ends it: the level under way written to the recording as cut short, the preferences
// saved. While a StopSignals lives the two signals only note that they came; the first one puts
// the system's own handling back, so that a second ends a run that does not stop at once. A
// signal the run was started to ignore (a background job's SIGINT) stays ignored.
//
//   const engine::StopSignals stopSignals;
//   while (engine::StopSignals::Received() == 0) engine.RunFrame(frameTime);

#include <csignal>
#include <string>

namespace engine {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked the run to stop, or 0 while none has.
  static int Received();
  // Its name, "SIGINT" or "SIGTERM".
  static std::string Name(int signal);

 private:
  struct sigaction _before[2] = {};  // SIGINT's and SIGTERM's handling, given back at the end
};

}  // namespace engine
