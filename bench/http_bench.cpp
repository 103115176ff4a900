// HttpDownloadFile of a 64 MiB body from a local server thread that answers
// every GET with the same bytes, against a bare socket read of the same
// response from the same server, in MB/s. Each download prints its
// "reading" line.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "net/http_download.h"
#include "support/loopback.h"
#include "system/file_reader.h"

namespace {

constexpr size_t kBody = 64u << 20;

class BodyServer {
 public:
  BodyServer() {
    response_ = vnt::test::PlainOkResponse(kBody);
    listener_ = vnt::test::LoopbackListen(port_);
    std::thread([this] {
      for (;;) {
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        char request[4096];
        recv(fd, request, sizeof request, 0);
        size_t sent = 0;
        while (sent < response_.size()) {
          const ssize_t n = send(fd, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += static_cast<size_t>(n);
        }
        close(fd);
      }
    }).detach();
  }
  int Port() const { return port_; }

 private:
  std::vector<char> response_;
  int listener_ = -1;
  int port_ = 0;
};

BodyServer& Server() {
  static BodyServer server;
  return server;
}

std::string LocalFile() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/vantrel-bench-download.bin";
}

void DownloadFile(benchmark::State& state) {
  const int port = Server().Port();
  const std::string file = LocalFile();
  for (auto _ : state) {
    if (HttpDownloadFile("127.0.0.1", "/", port, file.c_str(), 5000) != 1) state.SkipWithError("download failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBody));
}

void BareSocketRead(benchmark::State& state) {
  const int port = Server().Port();
  std::vector<char> buffer(65536);
  for (auto _ : state) {
    const int s = vnt::test::LoopbackConnect(port);
    const char request[] = "GET / HTTP/1.0\r\n\r\n";
    send(s, request, sizeof request - 1, 0);
    size_t total = 0;
    for (ssize_t n; (n = recv(s, buffer.data(), buffer.size(), 0)) > 0;) total += static_cast<size_t>(n);
    close(s);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBody));
}

// Writing the same 64 MiB to the same local file through the file layer,
// with no network: the part of a download a bare read does not do.
void LocalFileWrite(benchmark::State& state) {
  const std::string file = LocalFile();
  std::vector<uint8_t> block(1 << 20, 'v');
  for (auto _ : state) {
    vnt::FileReader writer;
    if (!vnt::OpenWriter(writer, file.c_str())) state.SkipWithError("cannot write");
    for (size_t done = 0; done < kBody; done += block.size()) vnt::WriteBytes(writer, block.data(), block.size());
    vnt::CloseReader(writer);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBody));
}

BENCHMARK(DownloadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSocketRead)->Unit(benchmark::kMillisecond);
BENCHMARK(LocalFileWrite)->Unit(benchmark::kMillisecond);

}  // namespace
