// Time, paths and the command line over POSIX.
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace vnt::platform {

uint64_t PerformanceCounter() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Microseconds on the monotonic clock: 2 seconds and 500000 nanoseconds give 2000500.
  return static_cast<uint64_t>(ts.tv_sec) * 1000000ull + static_cast<uint64_t>(ts.tv_nsec) / 1000ull;
}

// Microseconds: fine enough for frame pacing, and counter x 1000 stays far
// inside 64 bits however long the machine has been up.
uint64_t PerformanceFrequency() { return 1000000ull; }

// Milliseconds cut to 32 bits, so the value wraps every 2^32 ms, about 49.7 days.
uint32_t TickCount() { return static_cast<uint32_t>(PerformanceCounter() / 1000ull); }

void SleepMilliseconds(int ms) {
  if (ms <= 0) return;
  // 1500 becomes 1 second and 500000000 nanoseconds; nanosleep writes the time still left into
  // request, so a retry after EINTR sleeps only the remainder.
  timespec request{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&request, &request) != 0 && errno == EINTR) {
  }
}

void SleepUntilCounter(uint64_t counter) {
  // counter is a PerformanceCounter value: 2000500 becomes 2 seconds and 500000 nanoseconds. The
  // deadline is absolute, so retries after EINTR never stretch the sleep; clock_nanosleep returns
  // its error instead of setting errno.
  const timespec until{static_cast<time_t>(counter / 1000000ull), static_cast<long>(counter % 1000000ull) * 1000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

// Sets the calling thread's timer slack to 1000 nanoseconds, so timed sleeps end closer to their
// deadline.
void RequestPreciseWakeUps() { prctl(PR_SET_TIMERSLACK, 1000UL); }

std::string TempDirectory() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (dir != nullptr && dir[0] != '\0') ? dir : "/tmp";
  // The result always ends with a slash: "/var/tmp" becomes "/var/tmp/".
  if (path.back() != '/') path += '/';
  return path;
}

std::string ExecutablePath() {
  std::vector<char> buffer(PATH_MAX + 1, '\0');
  // readlink writes no terminating null, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
  if (n <= 0) return std::string();
  return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string CurrentDirectory() {
  std::vector<char> buffer(PATH_MAX + 1, '\0');
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return std::string();
  return std::string(buffer.data());
}

bool SetCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

bool DeleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

// "." and ".." are listed too, in readdir's order; stat follows symbolic links, so a link to a
// directory counts as one, and an entry stat cannot read is listed as not a directory.
bool ReadDirectory(const std::string& path, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  DIR* directory = opendir(path.c_str());
  if (directory == nullptr) return false;
  while (const dirent* entry = readdir(directory)) {
    struct stat info;
    const std::string full = path + "/" + entry->d_name;
    const bool isDirectory = stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    entries.push_back(DirectoryEntry{entry->d_name, isDirectory});
  }
  closedir(directory);
  return true;
}

// Only arguments holding a space or tab are quoted: {"run", "my file"} gives run "my file"; a null
// entry ends the list early.
std::string JoinCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (argv[i] == nullptr) break;
    if (i > 0) line += ' ';
    const bool quote = std::strpbrk(argv[i], " \t") != nullptr;
    if (quote) line += '"';
    line += argv[i];
    if (quote) line += '"';
  }
  return line;
}

}  // namespace vnt::platform


namespace vnt::platform {

bool DebuggerAttached() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return false;
  char line[256];
  long tracer = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    // TracerPid is nonzero while another process traces this one; with no such line or no file the
    // answer is false.
    if (std::sscanf(line, "TracerPid: %ld", &tracer) == 1) break;
  }
  std::fclose(status);
  return tracer != 0;
}

void WriteDebugString(const char* text) {
  // The debug channel carries messages one by one; on a text stream each
  // message is a line of its own.
  std::fputs(text, stderr);
  // An empty text still produces an empty line.
  const size_t length = std::strlen(text);
  if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
}

// Returns at once when standard input and output are both terminals; otherwise both are pointed at
// the controlling terminal and standard error stays as it is.
bool OpenConsole() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return true;
  const int terminal = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (terminal < 0) return false;
  // Flushed first so output already buffered goes to the old destination; clearerr drops an
  // end-of-file state left from the old input.
  std::fflush(stdout);
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  close(terminal);
  std::clearerr(stdin);
  return true;
}

}  // namespace vnt::platform

namespace vnt::platform {

FileHandle OpenExistingForReading(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kNoFile;
  struct stat info {};
  // Opening a directory for reading can succeed, so fstat rejects it here.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return kNoFile;
  }
  return fd;
}

FileHandle CreateForWriting(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd < 0 ? kNoFile : fd;
}

FileHandle OpenForAppending(const std::string& path) {
  // No O_APPEND and no truncation: writes land at the offsets WriteAt is given, so appending means
  // writing at FileHandleSize.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  return fd < 0 ? kNoFile : fd;
}

void CloseFileHandle(FileHandle file) {
  if (file >= 0) close(file);
}

int64_t FileHandleSize(FileHandle file) {
  struct stat info {};
  if (file < 0 || fstat(file, &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

int64_t ReadAt(FileHandle file, int64_t offset, void* buffer, size_t count) {
  if (file < 0 || offset < 0) return -1;
  size_t done = 0;
  while (done < count) {
    // pread leaves the file offset alone and may return less than asked, hence the loop; end of
    // file stops early, so 5 bytes asked at offset 8 of a 10-byte file return 2.
    const ssize_t n = pread(file, static_cast<char*>(buffer) + done, count - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t WriteAt(FileHandle file, int64_t offset, const void* buffer, size_t count) {
  if (file < 0 || offset < 0) return -1;
  size_t done = 0;
  while (done < count) {
    const ssize_t n =
        pwrite(file, static_cast<const char*>(buffer) + done, count - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure so the loop cannot spin forever.
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool IsDirectoryPath(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates only the last path component and fails if it already exists.
bool MakeDirectory(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

}  // namespace vnt::platform
