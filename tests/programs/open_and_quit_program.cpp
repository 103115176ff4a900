// A compiled program that opens $TARGET with the desktop's program and ends.
#include <cstdlib>

#include "vantrel.h"

void ProgramMain() {
  const char* target = std::getenv("TARGET");
  OpenAndQuit(target != nullptr ? target : "");
}
