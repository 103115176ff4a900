// Defaults for what a compiled program may leave out. All are weak, so a
// program's own definitions take their place at link time. (The build stamp
// here is the runtime library's own.)
#include "base/program_interface.h"
#include "base/project_settings.h"

__attribute__((weak)) void ApplyProjectSettings() { vnt::WriteDefaultProjectSettings(); }

__attribute__((weak)) const char* ProgramBuildStamp() { return __DATE__ "-" __TIME__; }

__attribute__((weak)) const char* ProgramHostId() { return "00000000"; }

__attribute__((weak)) extern const ProgramFunction ProgramFunctions[] = {{nullptr, nullptr}};
