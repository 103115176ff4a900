/*
 * Looks up functions in shared libraries on demand. Each module name is lower-cased into a cache
 * key. A library not yet in the cache is loaded and recorded, and the exit hook closes all of them
 * in reverse order.
 */
#include "system/dll_calls.h"

#include <string>
#include <vector>

#include "base/debugger_output.h"
#include "platform/platform.h"
#include "system/exit_write_back.h"

namespace vnt {

namespace {

struct Module {
  std::string key;  // the lower-cased name
  void* library;
};

// Loaded libraries in load order. Process-wide: they are closed at process
// exit, after the Engine is gone.
std::vector<Module>& Modules() {
  // Allocated and never freed, so the list is not destroyed with the static objects before the
  // exit hook reads it.
  static auto* modules = new std::vector<Module>();
  return *modules;
}

void* Load(const std::string& name) {
  if (name.find('/') == std::string::npos) {
    std::string directory = platform::ExecutablePath();
    // Keeps the directory with its trailing '/'. With no '/', rfind gives npos, npos + 1 wraps to
    // 0, and the prefix is empty.
    directory = directory.substr(0, directory.rfind('/') + 1);
    if (void* library = platform::OpenLibrary(directory + name)) return library;
  }
  return platform::OpenLibrary(name);
}

}  // namespace

void CloseDeclaredModules() {
  std::vector<Module>& modules = Modules();
  for (auto it = modules.rbegin(); it != modules.rend(); ++it) platform::CloseLibrary(it->library);
  modules.clear();
}

}  // namespace vnt

void DeclareFunction(DynString& module, const DynString& function, void*& pointer) {
  using namespace vnt;
  pointer = nullptr;
  const std::string written(module.CStr());
  module.ToLower();
  const std::string key(module.CStr());
  void* library = nullptr;
  for (const Module& m : Modules()) {
    if (m.key == key) library = m.library;
  }
  if (library == nullptr) {
    library = Load(written);
    if (library == nullptr) {
      DebugOutput(DynString("DECLARE module not found:") + module + "\n");
      return;
    }
    // Registered again for each new library, always with the same function.
    InstallExitWriteBack(ExitStep::DeclaredModules, CloseDeclaredModules);
    Modules().push_back(Module{key, library});
  }
  pointer = platform::LibrarySymbol(library, function.CStr());
}

void DeclareFunction(const DynString& module, const DynString& function, void*& pointer) {
  DynString copy(module);
  DeclareFunction(copy, function, pointer);
}
