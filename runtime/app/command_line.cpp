/*
 * Finds where the arguments start in a command line by skipping the program name, which may be
 * quoted and hold blanks: "my prog" -a gives -a.
 */
#include "app/runtime_main.h"

namespace vnt {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

const char* SkipProgramName(const char* line) {
  if (line == nullptr) return "";
  while (IsBlank(*line)) ++line;
  if (*line == '"') {
    ++line;
    while (*line != '\0' && *line != '"') ++line;
    if (*line == '"') ++line;
  } else {
    while (*line != '\0' && !IsBlank(*line)) ++line;
  }
  while (IsBlank(*line)) ++line;
  return line;
}

}  // namespace vnt
