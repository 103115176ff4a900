#include "system/processes.h"

#include <string>

#include "base/program_end.h"
#include "platform/platform.h"

namespace {

// The first word of a command line: blanks separate, quotes group.
std::string FirstWord(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos) return std::string();
  std::string word;
  char quote = 0;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ' ' || c == '\t') {
      break;
    } else {
      word += c;
    }
  }
  return word;
}

}  // namespace

Int RunProcess(const DynString& commandLine, Int wait, Int, Int& exitCode) {
  using namespace vnt;
  exitCode = 0;
  const std::string line(commandLine.CStr());
  // A missing program must not count as started (the shell itself always starts).
  if (platform::FindExecutable(FirstWord(line)).empty()) return 0;
  if (wait != 0) {
    const int child = platform::StartShell(line);
    if (child < 0) return 0;
    exitCode = platform::WaitForChild(child);
    return 1;
  }
  // In the background of a shell that ends at once and is reaped here: the
  // program runs on without leaving a zombie behind.
  const int shell = platform::StartShell("(" + line + "\n) &");
  if (shell < 0) return 0;
  platform::WaitForChild(shell);
  return 1;
}

void OpenAndQuit(const DynString& target) {
  vnt::ShutDownRuntime();
  vnt::platform::StartDetached({"xdg-open", std::string(target.CStr())});
  EndProgram();
}
