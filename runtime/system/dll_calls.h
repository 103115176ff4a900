// Calling functions of shared libraries by name.
#pragma once

#include "base/dyn_string.h"

namespace vnt {
// Closes every library DeclareFunction loaded, last loaded first (at exit).
void CloseDeclaredModules();
}  // namespace vnt

// `pointer` becomes the address of `function` in the library `module`, or
// null. The module's text is lower-cased in place and names it in the
// runtime's cache (each library is loaded once); the library is loaded by
// the name as written: a name without '/' is looked for next to the program
// first, then where the system finds libraries.
void DeclareFunction(DynString& module, const DynString& function, void*& pointer);
void DeclareFunction(const DynString& module, const DynString& function, void*& pointer);
