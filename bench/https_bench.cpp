// HttpDownloadFile of a 64 MiB body over TLS from a local server thread
// (libssl, a certificate of a test authority made with the openssl command
// and trusted through SSL_CERT_FILE), beside a bare libssl client of our own
// that reads the same response from the same server and writes it to a file
// the same way, in one run: the two take turns for VANTREL_BENCH_ROUNDS (6)
// rounds; MB/s of each, the median ratio and its spread.
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "net/http_download.h"
#include "support/child_process.h"
#include "support/loopback.h"

namespace {

// The body is 67,108,864 bytes; the server writes and the bare client reads in 1 MiB blocks.
constexpr size_t kBody = 64u << 20;
constexpr size_t kBlock = 1u << 20;

// Seconds on the steady clock, which wall-clock changes do not move.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Answers every connection with TLS and the whole response.
class TlsBodyServer {
 public:
  // The certificate and key come from the certificate directory made in main; the detached thread
  // serves connections one at a time until accept fails.
  explicit TlsBodyServer(const std::string& certs) {
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(context_, (certs + "/good.pem").c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(context_, (certs + "/good.key").c_str(), SSL_FILETYPE_PEM);
    response_ = vnt::test::PlainOkResponse(kBody);
    listener_ = vnt::test::LoopbackListen(port_);
    std::thread([this] {
      for (;;) {
        const int fd = accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        SSL* ssl = SSL_new(context_);
        SSL_set_fd(ssl, fd);
        // A failed handshake skips straight to cleanup; the single SSL_read takes the request,
        // whose content is never looked at.
        if (SSL_accept(ssl) == 1) {
          char request[4096];
          SSL_read(ssl, request, sizeof request);
          size_t sent = 0;
          while (sent < response_.size()) {
            size_t n = 0;
            // SSL_write_ex puts the bytes written in n; a failed write ends the send early,
            // leaving the client a short body.
            if (SSL_write_ex(ssl, response_.data() + sent, std::min(kBlock, response_.size() - sent), &n) != 1) break;
            sent += n;
          }
          SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        // Clears this thread's error queue so one connection's errors do not linger into the next.
        ERR_clear_error();
        close(fd);
      }
    }).detach();
  }
  int Port() const { return port_; }

 private:
  SSL_CTX* context_ = nullptr;
  std::vector<char> response_;
  int listener_ = -1;
  int port_ = 0;
};

// The bare client: connect, handshake with verification, one request, read
// everything, write the body part to a file.
bool BareTlsDownload(int port, const std::string& file) {
  // Default verify paths include SSL_CERT_FILE, set in main to the test authority; the
  // ignore-unexpected-EOF option makes a close without close_notify end the reads instead of
  // failing them.
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_default_verify_paths(context);
  SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  SSL* ssl = SSL_new(context);
  SSL_set_fd(ssl, fd);
  // The SNI name and the name checked against the certificate are both localhost.
  SSL_set_tlsext_host_name(ssl, "localhost");
  SSL_set1_host(ssl, "localhost");
  // Once ok is false each later step is skipped, but the objects are still freed below.
  ok = ok && SSL_connect(ssl) == 1;
  const std::string request = "GET /body HTTP/1.0\r\nHost:localhost\r\n\r\n";
  size_t n = 0;
  ok = ok && SSL_write_ex(ssl, request.data(), request.size(), &n) == 1;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  std::vector<char> block(kBlock);
  size_t total = 0;
  bool header = true;
  while (ok && SSL_read_ex(ssl, block.data(), block.size(), &n) == 1) {
    size_t start = 0;
    if (header) {
      const std::string text(block.data(), std::min<size_t>(n, 4096));
      const size_t end = text.find("\r\n\r\n");
      // A block without the blank line in its first 4096 bytes is dropped whole and the next one
      // is read.
      if (end == std::string::npos) continue;
      // Example: blank line at offset 60, so start is 64 and the first 64 bytes of that block are
      // not written.
      start = end + 4;
      header = false;
    }
    std::fwrite(block.data() + start, 1, n - start, out);
    total += n - start;
  }
  std::fclose(out);
  SSL_free(ssl);
  SSL_CTX_free(context);
  close(fd);
  ERR_clear_error();
  // Success needs exactly kBody body bytes, so a short or long body counts as failure.
  return ok && total == kBody;
}

}  // namespace

int main() {
  const std::string dir = vnt::test::MakeTempDirectory("https-bench-");
  // The certificate-making command gets the certs directory as its one argument; any non-zero exit
  // stops the run.
  if (std::system((std::string(MAKE_TEST_CERTS) + " '" + dir + "/certs'").c_str()) != 0) {
    std::fprintf(stderr, "no certificates made\n");
    return 1;
  }
  setenv("SSL_CERT_FILE", (dir + "/certs/ca.pem").c_str(), 1);
  TlsBodyServer server(dir + "/certs");
  const char* rounds = std::getenv("VANTREL_BENCH_ROUNDS");
  // atoi gives 0 for text that is not a number, which the max turns into a single round.
  const int count = rounds != nullptr ? std::max(1, std::atoi(rounds)) : 6;
  std::vector<double> runtime, bare, ratios;
  for (int r = 0; r < count; ++r) {
    double start = Now();
    // The download's standard output is captured, not printed, and the capture lies inside the
    // timed span.
    const std::string out = vnt::test::CaptureStream(STDOUT_FILENO, [&] {
      if (HttpDownloadFile("https://localhost", "/body", server.Port(), (dir + "/runtime.bin").c_str(), 10000) != 1) {
        std::fprintf(stderr, "the TLS download failed\n");
      }
    });
    // MB/s is 67.108864 over the seconds taken, e.g. 0.5 s gives 134 MB/s; a failed download still
    // yields a figure.
    const double a = kBody / 1e6 / (Now() - start);
    start = Now();
    if (!BareTlsDownload(server.Port(), dir + "/bare.bin")) std::fprintf(stderr, "the bare TLS read failed\n");
    const double b = kBody / 1e6 / (Now() - start);
    runtime.push_back(a);
    bare.push_back(b);
    // Each ratio pairs two downloads made back to back, so a slow moment of the machine affects
    // both.
    ratios.push_back(a / b);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // For an even count this is the upper middle: with 6 rounds, index 3, the fourth smallest.
    return v[v.size() / 2];
  };
  std::printf("64 MiB over TLS on loopback: HttpDownloadFile %.0f MB/s, bare libssl read loop %.0f MB/s; ratio %.2f "
              "(rounds %.2f to %.2f, %d rounds; goal >= 0.8)\n",
              median(runtime), median(bare), median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), count);
  // Removes the whole temporary directory: certificates and both downloaded files.
  std::system(("rm -rf '" + dir + "'").c_str());
  return 0;
}
