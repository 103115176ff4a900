// The INI parser on arbitrary bytes: it must stay inside the input, and what
// it parsed, written out and parsed again, must be the same table.
#include <cstdint>
#include <cstdlib>

#include "system/ini_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto first = vnt::ParseIni(reinterpret_cast<const char*>(data), size);
  const std::string written = vnt::WriteIni(first);
  const auto second = vnt::ParseIni(written.data(), written.size());
  if (second.size() != first.size()) std::abort();
  for (size_t s = 0; s < first.size(); ++s) {
    if (first[s].name != second[s].name || first[s].entries.size() != second[s].entries.size()) std::abort();
    for (size_t e = 0; e < first[s].entries.size(); ++e) {
      if (first[s].entries[e].key != second[s].entries[e].key ||
          first[s].entries[e].value != second[s].entries[e].value) {
        std::abort();
      }
    }
  }
  return 0;
}
