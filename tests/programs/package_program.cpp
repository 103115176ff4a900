// A compiled program that opens the file named by its first argument on
// channel 0 and prints its first line, so that tests can see where start-up
// found it (on disk next to the executable, or in the package appended to it).
#include <cstdio>

#include "vantrel.h"

void ProgramMain() {
  // The command line is the program's to read: the name follows the program path.
  DynString name(commandLine, 0, -1);
  for (Int i = static_cast<Int>(name.length) - 1; i >= 0; --i) {
    if (name.data[i] == ' ') {
      name = DynString(name, i + 1, -1);
      break;
    }
  }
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
