// Downloads over HTTPS from python3's http.server wrapped in TLS on loopback,
// with a certificate authority and server certificates the test makes with
// the openssl command and trusts through SSL_CERT_FILE.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "net/http_download.h"
#include "support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// The TLS server on a free port; "port N" is its first line.
class TlsServer {
 public:
  // Runs HttpDownloadFile and HttpGetText over TLS against a python3 script (TLS_SERVER_SCRIPT)
  // that serves a site directory with a chosen certificate and an optional mode. The suite builds
  // its certificate set once with the MAKE_TEST_CERTS command into a shared temporary directory.
  // Each test gets a fresh site holding a 300 KB binary and a short text file, with SSL_CERT_FILE
  // pointing at the set's ca.pem so that the client trusts it. TlsServer starts the script, takes
  // its port from the first line "port N", and stops the child when destroyed; the tests check
  // results, saved files and the lines printed to stdout.
  TlsServer(const std::string& certs, const std::string& name, const std::string& site, const std::string& mode = "") {
    std::string line;
    pid_ = vnt::test::StartAndReadFirstLine(
        {"python3", "-u", TLS_SERVER_SCRIPT, certs + "/" + name + ".pem", certs + "/" + name + ".key", site, mode},
        line);
    // rfind(…, 0) == 0 is a starts-with test; 5 skips "port ". With any other first line port_
    // stays 0, and callers assert on it or skip.
    if (line.rfind("port ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
  }
  ~TlsServer() { vnt::test::StopChild(pid_); }
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

class Https : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Kept on the heap behind a static pointer; made once per suite and deleted in
    // TearDownTestSuite.
    certs_ = new std::string(vnt::test::MakeTempDirectory("certs-"));
    ASSERT_EQ(std::system((std::string(MAKE_TEST_CERTS) + " '" + *certs_ + "'").c_str()), 0) << "openssl made no certificates";
  }
  static void TearDownTestSuite() {
    std::system(("rm -rf '" + *certs_ + "'").c_str());
    delete certs_;
  }
  void SetUp() override {
    dir_ = vnt::test::MakeTempDirectory("https-");
    ASSERT_EQ(std::system(("mkdir -p '" + dir_ + "/site'").c_str()), 0);
    binary_.assign(300 * 1024, '\0');
    // The same pattern as the plain HTTP test: it begins with a 0 byte and its values vary.
    for (size_t i = 0; i < binary_.size(); ++i) binary_[i] = static_cast<char>((i * 7919) >> 3);
    vnt::test::WriteFile(dir_ + "/site/data.bin", binary_);
    vnt::test::WriteFile(dir_ + "/site/scores.txt", "alice 120\nbob 95\n");
    // Overwrites any earlier value; tests that clear it restore it, and TearDown removes it.
    setenv("SSL_CERT_FILE", (*certs_ + "/ca.pem").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SSL_CERT_FILE");
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

  static std::string* certs_;
  std::string dir_, binary_;
};

std::string* Https::certs_ = nullptr;

TEST_F(Https, FilesAndTextFromATrustedServer) {
  TlsServer server(*certs_, "good", dir_ + "/site");
  ASSERT_GT(server.Port(), 0) << "the TLS server did not start";
  Int result = 0;
  const std::string out = vnt::test::CaptureStream(STDOUT_FILENO, [&] {
    result = HttpDownloadFile("https://localhost", "/data.bin", server.Port(), (dir_ + "/got.bin").c_str(), 5000);
  });
  EXPECT_EQ(result, 1) << out;
  EXPECT_EQ(out, "reading\n");
  // The 300 KB download is compared with == so a mismatch does not print both strings.
  EXPECT_TRUE(vnt::test::ReadFile(dir_ + "/got.bin") == binary_) << "the 300 KB arrive unchanged";
  DynString text;
  vnt::test::CaptureStream(STDOUT_FILENO, [&] { text = HttpGetText("HTTPS://localhost", "/scores.txt", server.Port(), 100, 5000); });
  // An upper-case scheme selects TLS just as the lower-case one does.
  EXPECT_STREQ(text.CStr(), "alice 120\nbob 95\n") << "the scheme in any case";
  // The certificate names 127.0.0.1 too.
  vnt::test::CaptureStream(STDOUT_FILENO, [&] { text = HttpGetText("https://127.0.0.1", "/scores.txt", server.Port(), 100, 5000); });
  EXPECT_STREQ(text.CStr(), "alice 120\nbob 95\n");
}

// Each refusal: 0 (or ""), no file, one line saying why, and no fall-back to
// plain HTTP (the server would not answer it either way).
TEST_F(Https, ServersThatCannotProveWhoTheyAreGetNothing) {
  struct Case {
    const char* what;
    const char* certificate;
    bool trusted;
    const char* mode;
    const char* reason;
  };
  const Case cases[] = {
      {"an authority not trusted", "good", false, "", "unable to get local issuer certificate"},
      {"another name", "wrong-name", true, "", "hostname mismatch"},
      {"an expired certificate", "expired", true, "", "certificate has expired"},
      {"TLS 1.1 at most", "good", true, "tls1.1", "no TLS: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without SSL_CERT_FILE the test's authority is not trusted; the variable is set again at the
    // end of each iteration.
    if (!c.trusted) unsetenv("SSL_CERT_FILE");
    TlsServer server(*certs_, c.certificate, dir_ + "/site", c.mode);
    // Only the TLS 1.1 case may skip when the server fails to start; any other start failure stops
    // the test.
    if (server.Port() <= 0 && std::string(c.mode) == "tls1.1") {
      std::printf("skipped: this python3 cannot offer TLS 1.1\n");
      continue;
    }
    ASSERT_GT(server.Port(), 0) << "the TLS server did not start";
    const std::string file = dir_ + "/refused.bin";
    // Starts at 1, so a 0 afterwards can only come from the download.
    Int result = 1;
    std::string out = vnt::test::CaptureStream(STDOUT_FILENO, [&] {
      result = HttpDownloadFile("https://localhost", "/data.bin", server.Port(), file.c_str(), 5000);
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(Exists(file)) << "no local file";
    const auto lines = vnt::test::Lines(out);
    // A refusal prints exactly one line.
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_EQ(lines[0].rfind("no TLS: ", 0), 0u) << lines[0];
    // For the TLS 1.1 case the reason is the prefix itself, so only "no TLS: " is required.
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    // Starts non-empty, so "" afterwards shows that HttpGetText returned an empty text.
    DynString text("left over");
    out = vnt::test::CaptureStream(STDOUT_FILENO, [&] {
      text = HttpGetText("https://localhost", "/scores.txt", server.Port(), 100, 5000);
    });
    EXPECT_STREQ(text.CStr(), "");
    setenv("SSL_CERT_FILE", (*certs_ + "/ca.pem").c_str(), 1);
  }
}

TEST_F(Https, AHandshakeThatNeverComesEndsAtTheLimit) {
  // In "silent" mode the server is expected never to finish a handshake, leaving only the 1000 ms
  // limit to end the wait.
  TlsServer server(*certs_, "good", dir_ + "/site", "silent");
  ASSERT_GT(server.Port(), 0);
  const std::string file = dir_ + "/never.bin";
  Int result = 1;
  const auto start = Clock::now();
  const std::string out = vnt::test::CaptureStream(STDOUT_FILENO, [&] {
    result = HttpDownloadFile("https://localhost", "/data.bin", server.Port(), file.c_str(), 1000);
  });
  const auto seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(Exists(file));
  // At least 0.9 s shows the client waited close to its limit instead of failing at once.
  EXPECT_GE(seconds, 0.9);
  EXPECT_LT(seconds, 5.0) << "the limit holds";
  // The message names the limit it was given, here 1000 ms.
  EXPECT_NE(out.find("no TLS: the handshake did not finish within 1000 ms"), std::string::npos) << out;
}

}  // namespace
