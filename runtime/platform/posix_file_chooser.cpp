// File choosers of the desktop (zenity, kdialog) run as child processes.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

// Passed to each spawn so the chooser inherits this process's environment, including DISPLAY or
// WAYLAND_DISPLAY.
extern char** environ;

namespace vnt::platform {

namespace {

// Matches only when the part after the last slash is exactly "kdialog": "/usr/bin/kdialog" is
// compared from index 9 and matches, while "kdialog5" does not.
bool IsKdialog(const std::string& chooser) {
  const size_t slash = chooser.rfind('/');
  return chooser.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "kdialog") == 0;
}

std::vector<std::string> ChooserArguments(const std::string& chooser, bool open, const std::vector<FileFilter>& filters,
                                          const std::string& startDirectory) {
  std::vector<std::string> args{chooser};
  if (IsKdialog(chooser)) {
    args.push_back(open ? "--getopenfilename" : "--getsavefilename");
    args.push_back(startDirectory);
    std::string filter;  // "patterns|description" lines
    // Filters are joined with newlines, each as "patterns|description", so "*.png *.jpg" with
    // "Images" becomes "*.png *.jpg|Images"; with no filters the argument is left out.
    for (const FileFilter& f : filters) filter += (filter.empty() ? "" : "\n") + f.patterns + "|" + f.description;
    if (!filter.empty()) args.push_back(filter);
  } else {
    args.push_back("--file-selection");
    if (!open) args.push_back("--save");
    // The trailing slash makes the start path name a directory rather than a file name; the same
    // filter here becomes "--file-filter=Images | *.png *.jpg".
    args.push_back("--filename=" + startDirectory + "/");
    for (const FileFilter& f : filters) args.push_back("--file-filter=" + f.description + " | " + f.patterns);
  }
  return args;
}

}  // namespace

// Returns a full path as FindExecutable gives it, which RunFileChooser hands to posix_spawn
// without a PATH search; empty means no chooser, because dialogs are suppressed, no display is
// named or neither program is found.
std::string FindFileChooser() {
  if (DialogsSuppressed()) {
    std::fprintf(stderr, "[file dialog] suppressed by %s\n", kNoDialogsVariable);
    std::fflush(stderr);
    return std::string();
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || display[0] == '\0') && (wayland == nullptr || wayland[0] == '\0')) return std::string();
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  // "KDE" anywhere in XDG_CURRENT_DESKTOP puts kdialog first; otherwise zenity is tried first and
  // the other program is the fallback.
  const bool kde = desktop != nullptr && std::strstr(desktop, "KDE") != nullptr;
  for (const char* program : kde ? std::vector<const char*>{"kdialog", "zenity"}
                                 : std::vector<const char*>{"zenity", "kdialog"}) {
    const std::string found = FindExecutable(program);
    if (!found.empty()) return found;
  }
  return std::string();
}

bool RunFileChooser(const std::string& chooser, bool open, const std::vector<FileFilter>& filters,
                    const std::string& startDirectory, std::string& chosen) {
  chosen.clear();
  const std::vector<std::string> args = ChooserArguments(chooser, open, filters, startDirectory);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order added: the pipe's write end becomes standard output before
  // closefrom_np closes every descriptor from 3 up, so the chooser's output reaches the pipe.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // none of the runtime's own descriptors
  pid_t child = 0;
  const int spawned = posix_spawn(&child, chooser.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or read would never see end of file after the chooser
  // exits.
  close(out[1]);
  std::string answer;
  if (spawned == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got > 0) {
        answer.append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        break;
      }
    }
  }
  close(out[0]);
  if (spawned != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // An abnormal or nonzero exit counts as no choice, even if something was printed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  // Only one trailing newline is removed: "/tmp/a.txt\n" gives "/tmp/a.txt".
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  if (answer.empty()) return false;
  chosen = answer;
  return true;
}

}  // namespace vnt::platform
