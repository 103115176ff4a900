// The environment, child processes and shared libraries over POSIX.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

extern char** environ;

namespace vnt::platform {

namespace {

// A candidate counts only if stat finds a regular file and access grants execute permission, so a
// directory with a matching name on PATH is skipped.
bool Executable(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  // A null environ yields an empty list; each entry is copied as its "NAME=value" text.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

void SetEnvironment(const std::string& name, const std::string& value) {
  // An empty value removes the variable, so no variable can be set to the empty string through
  // this call.
  if (value.empty()) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value.c_str(), 1);
  }
}

std::string FindExecutable(const std::string& program) {
  if (program.empty()) return std::string();
  // A name containing a slash is checked as given and never searched for.
  if (program.find('/') != std::string::npos) return Executable(program) ? program : std::string();
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::string();
  const std::string list(path);
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // An empty PATH element means the current directory, and the start <= size condition also
    // visits the empty element after a trailing colon: "/bin:" tries "/bin/prog", then "./prog".
    const std::string candidate = (end > start ? list.substr(start, end - start) : ".") + "/" + program;
    if (Executable(candidate)) return candidate;
    start = end + 1;
  }
  return std::string();
}

// Returns the child's process id for WaitForChild, or -1 if the shell could not be started; the
// child keeps only descriptors 0 to 2.
int StartShell(const std::string& command) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t child = -1;
  const int started = posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  return started == 0 ? static_cast<int>(child) : -1;
}

bool StartDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t child = -1;
  // posix_spawnp searches PATH for argv[0]; the child is not waited for here.
  const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return started == 0;
}

int WaitForChild(int child) {
  int status = 0;
  while (waitpid(static_cast<pid_t>(child), &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A death by signal reads as 128 plus the signal number, so signal 15 gives 143; anything else
  // that is not a normal exit gives -1.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// RTLD_NOW resolves every symbol at load, so unresolved symbols make this return null here rather
// than failing at first use; RTLD_LOCAL keeps the library's symbols from resolving references in
// libraries loaded later.
void* OpenLibrary(const std::string& name) { return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* LibrarySymbol(void* library, const std::string& symbol) {
  return library != nullptr ? dlsym(library, symbol.c_str()) : nullptr;
}

void CloseLibrary(void* library) {
  if (library != nullptr) dlclose(library);
}

}  // namespace vnt::platform
