// A compiled program for the frame-loop tests: it presents frames until it is
// ended from outside and prints "frame N" every 10 frames. With
// VANTREL_TEST_ESCAPE_ENDS=0 it calls SetEscapeEnds(0).
#include <cstdio>
#include <cstdlib>

#include "vantrel.h"

void ProgramMain() {
  if (const char* escape = std::getenv("VANTREL_TEST_ESCAPE_ENDS")) SetEscapeEnds(std::atof(escape));
  for (Int frame = 1;; ++frame) {
    PresentFrame();
    if (frame % 10 == 0) {
      std::printf("frame %d\n", frame);
      std::fflush(stdout);
    }
  }
}
