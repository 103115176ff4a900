// A compiled program that ends the way VANTREL_TEST_ENDING says: "bounds"
// (an array index out of bounds at line 12 of module 0), "assert" (Assert(0)),
// "push" (Push on a two-dimensional array) or "normal" (EndProgram). With
// VANTREL_TEST_DEBUG=1 it is a debug build.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vantrel.h"

static Num OnQuit() {
  std::printf("quit errorCode=%d errorLine=%d\n", errorCode, errorLine);
  std::fflush(stdout);
  return 0;
}

extern const ProgramFunction ProgramFunctions[] = {{OnQuit, "VNT_ON_QUIT"}, {nullptr, nullptr}};

void ApplyProjectSettings() {
  vnt::WriteDefaultProjectSettings();
  const char* debug = std::getenv("VANTREL_TEST_DEBUG");
  ProjectSettings.debugMode = debug != nullptr ? std::atoi(debug) : 0;
}

void ProgramMain() {
  const char* ending = std::getenv("VANTREL_TEST_ENDING");
  if (ending == nullptr) ending = "normal";
  SetSourcePosition(0, 12);
  if (std::strcmp(ending, "bounds") == 0) {
    DynArray<Num> values;
    values.Dim(3);
    values.At(3) = 1.0;
  } else if (std::strcmp(ending, "assert") == 0) {
    Assert(5);
    Assert(0);
  } else if (std::strcmp(ending, "push") == 0) {
    DynArray<DynString> names;
    names.Dim(2, 2);
    names.Push("x");
  }
  std::printf("reached the end\n");
  EndProgram();
}
