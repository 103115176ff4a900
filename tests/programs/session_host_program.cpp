// A compiled program that hosts a session on $PORT, prints "hosting", and
// keeps presenting frames until it is killed.
#include <cstdio>
#include <cstdlib>

#include "vantrel.h"

void ProgramMain() {
  const char* port = std::getenv("PORT");
  std::printf("hosting %d\n", SessionHost(port != nullptr ? std::atoi(port) : 0));
  std::fflush(stdout);
  for (;;) PresentFrame();
}
