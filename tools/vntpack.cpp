// vntpack: writes packages of data files for the Vantrel runtime.
//
//   vntpack OUTPUT FILE...               writes a package holding the files
//   vntpack --append EXECUTABLE FILE...  appends such a package to a program,
//                                        so that it ships as one file
//
// Entries are named by the files' base names and LZO1X-compressed; offsets
// count from the end of the file, so an appended package works unchanged.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "package_writer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vntpack OUTPUT FILE...\n"
               "       vntpack --append EXECUTABLE FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const bool append = std::strcmp(argv[1], "--append") == 0;
  if (append && argc < 4) return Usage();
  const std::string output = argv[append ? 2 : 1];
  std::vector<std::string> inputs(argv + (append ? 3 : 2), argv + argc);

  std::vector<vnt::tools::PackageInput> entries;
  for (const std::string& path : inputs) {
    vnt::tools::PackageInput entry;
    if (!vnt::tools::ReadInputFile(path, entry)) {
      std::fprintf(stderr, "vntpack: cannot read %s\n", path.c_str());
      return 1;
    }
    entries.push_back(std::move(entry));
  }
  std::string error;
  if (!vnt::tools::WritePackage(output, entries, append, vnt::tools::OffsetBase::FromEnd, error)) {
    std::fprintf(stderr, "vntpack: %s\n", error.c_str());
    return 1;
  }
  std::printf("vntpack: %s %zu file(s) %s %s\n", append ? "appended" : "wrote", entries.size(),
              append ? "to" : "into", output.c_str());
  return 0;
}
