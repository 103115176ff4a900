// Defaults for what a compiled program may leave out. Both are weak, so a
// program's own definitions take their place at link time.
#include "core/program_interface.h"
#include "core/project_settings.h"

__attribute__((weak)) void ApplyProjectSettings() { vnt::WriteDefaultProjectSettings(); }

__attribute__((weak)) extern const ProgramFunction ProgramFunctions[] = {{nullptr, nullptr}};
