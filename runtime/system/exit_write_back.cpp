#include "system/exit_write_back.h"

#include <cstdlib>

#include "system/dll_calls.h"
#include "system/ini_file.h"
#include "system/line_store.h"

namespace vnt {

namespace {

bool installed = false;

void WriteBackAtExit() {
  FlushLineStore();
  FlushIniTable();
  CloseDeclaredModules();
}

}  // namespace

void InstallExitWriteBack() {
  if (installed) return;
  installed = true;
  std::atexit(WriteBackAtExit);
}

}  // namespace vnt
