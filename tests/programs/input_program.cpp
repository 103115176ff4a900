// A compiled program that reads three lines from standard input and prints
// each one's length and last character.
#include <cstdio>

#include "vantrel.h"

void ProgramMain() {
  for (int i = 0; i < 3; ++i) {
    const DynString line = InputLine();
    std::printf("line %d: length %u last %c\n", i, line.length, line.length > 0 ? line.data[line.length - 1] : '-');
  }
  std::fflush(stdout);
  EndProgram();
}
