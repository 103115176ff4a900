// The one exit hook of the runtime: at process exit the line store and the
// INI table are written back if they changed, and the libraries that
// DeclareFunction loaded are closed.
#pragma once

namespace vnt {
// Installs the hook (once; later calls do nothing).
void InstallExitWriteBack();
}  // namespace vnt
