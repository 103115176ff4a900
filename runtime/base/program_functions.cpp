/*
 * Finds a published program function by exact name with a linear scan of ProgramFunctions.
 */
#include <cstring>

#include "base/program_interface.h"

ProgramFunctionPointer FindProgramFunction(const DynString& name) {
  for (const ProgramFunction* entry = ProgramFunctions; entry->function != nullptr; ++entry) {
    // Entries with a null name are skipped.
    if (entry->name != nullptr && std::strcmp(entry->name, name.CStr()) == 0) return entry->function;
  }
  return nullptr;
}
