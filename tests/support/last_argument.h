// For test programs: the last blank-separated word of the command line.
#pragma once

#include "vantrel.h"

inline DynString LastArgument() {
  for (Int i = static_cast<Int>(commandLine.length) - 1; i >= 0; --i) {
    if (commandLine.data[i] == ' ') return DynString(commandLine, i + 1, -1);
  }
  return commandLine;
}
