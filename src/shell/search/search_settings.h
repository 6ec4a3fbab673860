// SPDX-License-Identifier: GPL-3.0-or-later
// Run data shared by the zero-order searches of both programs: the search
// settings, the run flags and counters, and the size of the trajectory
// store. Each program keeps one instance of each for the whole process.
#pragma once

#include <cstdint>
#include <string>

namespace veltrane::search {

// Entries of a trajectory store (indices 0..250 001): entry 0 is the start
// point, entry k the point after iteration k, and a method may write the
// entry after its last iteration while it tries a point.
inline constexpr int kStoreEntries = 250002;
// The largest iteration limit the store can serve (the largest menu item).
inline constexpr int kLargestIterationLimit = kStoreEntries - 2;

// The parameters of a run. Each program starts from its own initial values.
struct SearchSettings {
  int variableCount = 0;     // n, the number of searched coordinates
  long double step = 0;      // search step h; the blind search halves it in place
  long double accuracy = 0;  // eps: 10^-(i+1) for item i of the accuracy list
  std::string numberFormat;  // fixed form of every log number, e.g. "0.000000"
  int maxIterations = 0;     // the largest iteration index a method may reach
};

// The flags and counters of the run in progress.
struct RunState {
  bool running = false;           // a method is executing
  bool abortRequested = false;    // the user asked to stop; methods read it after each event pass
  bool criterionReached = false;  // the method's stop criterion held
  int currentIteration = 0;       // k of the iteration being logged; after the run, the last stored index
  int iterationsAtLastTick = 0;   // currentIteration at the previous progress tick
  std::uint32_t startTicks = 0;   // millisecond tick count at run start
  bool plotStale = false;         // the trajectory plot must be redrawn before it is shown
};

}  // namespace veltrane::search
