// The one exit hook of the runtime: at process exit the line store and the
// INI table are written back if they changed, and the libraries that
// DeclareFunction loaded are closed, in that order. Each subsystem hands in
// its own step when it first has something to write back or close.
#pragma once

namespace vnt {

enum class ExitStep { LineStore, IniTable, DeclaredModules, Count };

// Installs the hook (once) and the step's function (again: the same function).
void InstallExitWriteBack(ExitStep step, void (*run)());

}  // namespace vnt
