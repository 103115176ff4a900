// A compiled program that reports what the runtime set up for it, then ends
// after calling ShutdownEngine twice itself.
#include <unistd.h>

#include <cstdio>

#include "vantrel.h"

static Num OnQuit() {
  std::printf("VNT_ON_QUIT\n");
  std::fflush(stdout);
  return 0;
}

extern const ProgramFunction ProgramFunctions[] = {{OnQuit, "VNT_ON_QUIT"}, {nullptr, nullptr}};

void ProgramMain() {
  char cwd[4096] = {};
  if (getcwd(cwd, sizeof cwd) == nullptr) cwd[0] = '\0';
  std::printf("cwd=%s\n", cwd);
  std::printf("commandLine=%s\n", commandLine.CStr());
  std::printf("programTime=%s\n", DynString(GetProgramTime() < 50.0 ? Int{1} : Int{0}).CStr());
  std::printf("hostid=%s\n", PlatformInfo("HOSTID").CStr());
  std::printf("compiled=%s\n", PlatformInfo("COMPILED").CStr());
  std::fflush(stdout);
  PresentFrame();
  PresentFrame();
  ShutdownEngine();
  ShutdownEngine();
  EndProgram();
}
