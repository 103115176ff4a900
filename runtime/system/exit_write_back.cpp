#include "system/exit_write_back.h"

#include <cstdlib>

#include "system/ini_file.h"
#include "system/line_store.h"

namespace vnt {

namespace {

bool installed = false;

void WriteBackAtExit() {
  FlushLineStore();
  FlushIniTable();
}

}  // namespace

void InstallExitWriteBack() {
  if (installed) return;
  installed = true;
  std::atexit(WriteBackAtExit);
}

}  // namespace vnt
