// A compiled program that opens the file named by its last argument on
// channel 0 and prints its first line, so that tests can see where start-up
// found it (on disk next to the executable, or in the package appended to it).
#include <cstdio>

#include "support/last_argument.h"
#include "vantrel.h"

void ProgramMain() {
  const DynString name = LastArgument();
  if (OpenFile(0, name, 1) == 0) {
    std::printf("cannot open %s: %s\n", name.CStr(), GetErrorText().CStr());
  } else {
    DynString line;
    ReadLine(0, line);
    std::printf("first line: %s\n", line.CStr());
  }
  std::fflush(stdout);
  EndProgram();
}
