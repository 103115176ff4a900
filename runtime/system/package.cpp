#include "system/package.h"

#include "platform/platform.h"

namespace vnt {

Package* packages[2] = {nullptr, nullptr};

void Package::Release() {
  if (!memory.empty()) {
    memory.clear();
    memory.shrink_to_fit();
  } else if (tempName.length > 0) {
    platform::DeleteFile(tempName.CStr());
  }
  extra.clear();
  packageName = "";
  tempName = "";
}

void SetPackages(const DynString& path) {
  for (Package* package : packages) {
    if (package != nullptr) package->packageName = path;
  }
}

}  // namespace vnt
