/*
 * Runs the registered exit steps in ExitStep order from a single atexit handler.
 */
#include "system/exit_write_back.h"

#include <cstdlib>

namespace vnt {

namespace {

bool installed = false;
// One entry per step; installing again replaces the function.
void (*steps[static_cast<int>(ExitStep::Count)])() = {};

void WriteBackAtExit() {
  for (void (*step)() : steps) {
    if (step != nullptr) step();
  }
}

}  // namespace

void InstallExitWriteBack(ExitStep step, void (*run)()) {
  steps[static_cast<int>(step)] = run;
  if (installed) return;
  installed = true;
  std::atexit(WriteBackAtExit);
}

}  // namespace vnt
