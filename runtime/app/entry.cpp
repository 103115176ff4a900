// The process entry of every compiled program.
#include <string>

#include "app/runtime_main.h"
#include "app/startup.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const std::string line = vnt::platform::JoinCommandLine(argc, argv);
  vnt::RuntimeMain(line.c_str(), vnt::SkipProgramName(line.c_str()), vnt::kShowDefault);
}
