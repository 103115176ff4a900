// Runs a program in a child process with its own environment and working
// directory, and collects what it printed and how it ended.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vnt::test {

struct ChildResult {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Environment entries are set on top of the test's own environment.
// `input` is written to the program's standard input, which then closes.
ChildResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment, const std::string& workingDirectory,
                       int timeoutSeconds = 60, const std::string& input = "");

// Starts `command` (a program, found through PATH, and its arguments) in the
// background with its standard output on a pipe, its standard error in
// `errorLog` when one is given, and `environment` set on top of the test's
// own; reads the first line it prints (without the line feed) into
// `firstLine`. Returns the child's pid, or -1 when it cannot be started.
// Servers use the line to say where they listen.
pid_t StartAndReadFirstLine(const std::vector<std::string>& command, std::string& firstLine,
                            const std::string& errorLog = "",
                            const std::map<std::string, std::string>& environment = {});
// Sends the signal to such a child and waits for it to end.
void StopChild(pid_t pid, int signal = SIGTERM);

// A fresh empty directory under the test's temporary directory.
std::string MakeTempDirectory(const std::string& prefix);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// The lines of a text, without their CR LF or LF endings.
std::vector<std::string> Lines(const std::string& text);

// Runs `action` with files limited to `bytes` (writes past it fail instead
// of ending the process), then lifts the limit again.
void WithFileSizeLimit(size_t bytes, const std::function<void()>& action);

// What this process writes to `fd` (STDOUT_FILENO or STDERR_FILENO) while
// `body` runs; the stream is restored afterwards.
std::string CaptureStream(int fd, const std::function<void()>& body);

}  // namespace vnt::test
