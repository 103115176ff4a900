// A compiled program that calls published functions by name and talks to the
// debugger, printing what each call returned.
#include <cstdio>

#include "vantrel.h"

static Num Greet() {
  std::printf("greeted\n");
  return 7;
}

extern const ProgramFunction ProgramFunctions[] = {{Greet, "Greet"}, {nullptr, nullptr}};

void ProgramMain() {
  std::printf("Greet=%g\n", CALLBYNAME("Greet"));
  std::printf("greet=%g\n", CALLBYNAME("greet"));  // names are case-sensitive
  std::printf("VNT_ON_QUIT=%g\n", CALLBYNAME("VNT_ON_QUIT"));
  std::printf("VNT_WIN32_MSG=%g\n", CALLBYNAME("VNT_WIN32_MSG"));
  std::fflush(stdout);
  DebugOutput("hello debugger\n");
  DebuggerBreak(255);
  DebuggerBreak(-1);
  DebuggerBreak(0);
  void* missing = nullptr;
  DeclareFunction("NoSuchLib.so", "f", missing);
  std::printf("hostid=%s\n", PlatformInfo("HOSTID").CStr());
  std::printf("activateRequest=%d\n", vnt::activateRequest);
  std::fflush(stdout);
  PresentFrame();  // brings the window back and clears the request
  std::printf("after frame activateRequest=%d\n", vnt::activateRequest);
  EndProgram();
}
