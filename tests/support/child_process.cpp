/*
 * Starts test programs with fork and exec, with their standard streams wired to pipes. RunProgram
 * feeds standard input from a helper thread and polls standard output and error until both reach
 * end of file or the deadline passes; it then reaps the child and records its exit code or signal.
 * StartAndReadFirstLine leaves its child running after reading one line, and StopChild signals it
 * and reaps it. The remaining functions are file, directory, resource-limit and descriptor-capture
 * helpers.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vnt::test {

namespace {

// Monotonic seconds, so changes to the wall clock do not move the deadline.
double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

ChildResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment, const std::string& workingDirectory,
                       int timeoutSeconds, const std::string& input) {
  int outPipe[2], errPipe[2], inPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0 || pipe(inPipe) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The pipe ends are moved onto descriptors 0 to 2 and every original end is closed, because a
    // stray copy of a write end would stop the parent from ever seeing end of file.
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    dup2(inPipe[0], STDIN_FILENO);
    close(inPipe[0]);
    close(inPipe[1]);
    close(outPipe[0]);
    close(errPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    // Exit code 126 marks a failed chdir and 127 a failed exec, both seen by the parent as an
    // ordinary exit code.
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  // The parent drops its copies of the child's ends for the same reason.
  close(outPipe[1]);
  close(errPipe[1]);
  close(inPipe[0]);
  // The input goes in from a thread of its own, so that a program that
  // writes a lot before reading cannot block us both.
  std::thread feeder([fd = inPipe[1], &input] {
    // With SIGPIPE ignored, writing to a child that has closed its input returns an error instead
    // of ending the test process, and the loop stops.
    signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    while (done < input.size()) {
      const ssize_t n = write(fd, input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(fd);
  });

  ChildResult result;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  const double deadline = Now() + timeoutSeconds;
  while (open > 0) {
    const double left = deadline - Now();
    if (left <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    // The timeout is rounded up by 1 ms so a remainder under a millisecond does not poll with 0; a
    // timeout or an interrupted poll loops back to check the deadline again.
    if (poll(fds, 2, static_cast<int>(left * 1000) + 1) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[4096];
      // A read of 0 (end of file) or an error closes that stream, and poll skips descriptors set
      // to -1.
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }
  int status = 0;
  // waitpid also reaps a child killed at the deadline. The feeder is joined afterwards: once the
  // child has ended, its input pipe has no reader and any pending write fails.
  waitpid(pid, &status, 0);
  feeder.join();
  // exitCode stays at -1 when a signal ended the child.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

pid_t StartAndReadFirstLine(const std::vector<std::string>& command, std::string& firstLine,
                            const std::string& errorLog, const std::map<std::string, std::string>& environment) {
  firstLine.clear();
  int out[2];
  if (command.empty() || pipe(out) != 0) return -1;
  const pid_t pid = fork();
  // In the child, standard error goes to errorLog, truncated, or stays inherited if the log cannot
  // be opened; execvp looks the program up through PATH.
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (!errorLog.empty()) {
      const int log = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (log >= 0) dup2(log, STDERR_FILENO);
    }
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // Closed before the fork result is checked, so a failed fork leaves neither pipe end open.
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return -1;
  }
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') firstLine += c;
  close(out[0]);
  return pid;
}

void StopChild(pid_t pid, int signal) {
  // The -1 that a failed start returns is ignored.
  if (pid <= 0) return;
  kill(pid, signal);
  waitpid(pid, nullptr, 0);
}

std::string MakeTempDirectory(const std::string& prefix) {
  const char* base = getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkdtemp fills in the XXXXXX in place, so the
  // pattern becomes the path.
  std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/" + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // "a\r\nb" gives "a" and "b"; a last line without a line feed is still kept.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void WithFileSizeLimit(size_t bytes, const std::function<void()>& action) {
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  // SIGXFSZ is ignored so that oversize writes fail with EFBIG instead of killing the process.
  // Only the soft limit changes, and the limit and the handler are both restored afterwards.
  void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  limited.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limited);
  action();
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
}

std::string CaptureStream(int fd, const std::function<void()>& body) {
  // Flushing every stdio stream first keeps earlier buffered output out of the capture, and the
  // flush after body brings body's buffered output in before the descriptor is restored.
  std::fflush(nullptr);
  char path[] = "/tmp/vantrel-capture-XXXXXX";
  const int file = mkstemp(path);
  if (file < 0) throw std::runtime_error("mkstemp failed");
  const int saved = dup(fd);
  dup2(file, fd);
  body();
  std::fflush(nullptr);
  dup2(saved, fd);
  close(saved);
  close(file);
  const std::string text = ReadFile(path);
  unlink(path);
  return text;
}

}  // namespace vnt::test
