// A compiled program that changes a line of the file named by its last
// argument and ends; the line store writes the file back as the process exits.
#include "support/last_argument.h"
#include "vantrel.h"

void ProgramMain() {
  const DynString name = LastArgument();
  SetFileLine(name, 1, "written at exit");
  EndProgram();
}
