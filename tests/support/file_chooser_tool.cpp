// file_chooser_tool open|save: shows the desktop's file chooser through the
// runtime's platform layer and prints "chosen PATH" or "NO_FILE".
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

int main(int argc, char** argv) {
  const bool open = argc < 2 || std::strcmp(argv[1], "save") != 0;
  const std::string chooser = vnt::platform::FindFileChooser();
  std::string chosen;
  if (!chooser.empty() &&
      vnt::platform::RunFileChooser(chooser, open, {{"All files", "*"}}, vnt::platform::CurrentDirectory(), chosen)) {
    std::printf("chosen %s\n", chosen.c_str());
  } else {
    std::printf("NO_FILE\n");
  }
  return 0;
}
