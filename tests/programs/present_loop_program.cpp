// A compiled program that presents frames until it is ended from outside
// (Escape, Alt+F4 or closing the window).
#include "vantrel.h"

void ProgramMain() {
  for (;;) PresentFrame();
}
