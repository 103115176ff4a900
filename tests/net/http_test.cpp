// HTTP downloads against real servers on 127.0.0.1: Python's http.server on
// a temporary directory, and a scripted server in a thread of the test for
// responses cut, split, trickled, stalled or reset.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/http_download.h"
#include "net/sockets.h"
#include "support/child_process.h"
#include "support/loopback.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Checks HttpDownloadFile, HttpGetText and HttpResponseReader against servers on 127.0.0.1.
// PythonServer runs python3's http.server as a child process on a directory and counts request
// lines in its log. ScriptedServer accepts connections one at a time on its own thread, keeps each
// request up to its blank line, and hands the socket to a per-test script that writes, waits or
// resets. Each Http test gets a fresh temporary directory from SetUp, which TearDown removes, and
// downloads are saved there so their bytes can be compared. The last test feeds the response
// reader directly, with no socket.
void WriteAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a peer that has already closed into an error return instead of
    // a SIGPIPE that would end the whole test process.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    // A short send is resumed from `sent`; an error or zero ends the write without a report, and
    // no script checks what it sent.
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// A server on a free loopback port that reads one request per connection,
// keeps it, and answers with a script.
class ScriptedServer {
 public:
  using Script = std::function<void(int fd, const std::atomic<bool>& stop)>;
  // port_ is still 0 when it is passed to LoopbackListen, and the tests read the bound port back
  // through Port(). The listener exists before the thread starts, so a client may connect before
  // Serve reaches accept and simply waits in the backlog.
  explicit ScriptedServer(Script script) : script_(std::move(script)) {
    listener_ = vnt::test::LoopbackListen(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedServer() {
    // Set first so that a script polling `stop` returns and Serve's loop does not accept again.
    stop_ = true;
    // shutdown wakes a thread blocked in accept, which then returns a negative fd and Serve
    // returns, so the join below cannot hang on an idle listener.
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  int Port() const { return port_; }
  std::string Request() {
    std::lock_guard<std::mutex> guard(lock_);
    return request_;
  }
  int Requests() const { return requests_; }

 private:
  // Connections are served strictly in turn: a second client waits in the backlog until the script
  // for the first has returned and its socket is closed.
  void Serve() {
    while (!stop_) {
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      std::string request;
      char buffer[4096];
      // Reading stops at the first blank line, or earlier on close or error, keeping whatever
      // arrived; bytes after the blank line that came in the same block stay in the kept request.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      {
        std::lock_guard<std::mutex> guard(lock_);
        // Request() runs on the test thread, so the copy is made under the same lock.
        request_ = request;
      }
      ++requests_;
      // The socket is closed only after the script returns, and that close is what ends a body
      // sent without Content-Length under HTTP/1.0.
      script_(fd, stop_);
      close(fd);
    }
  }
  Script script_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::string request_;
  std::atomic<int> requests_{0};
};

// Python's http.server on a directory, on a free port; its request log kept.
class PythonServer {
 public:
  // The log sits one level above the served directory, so it is not among the files the server
  // offers.
  explicit PythonServer(const std::string& directory) : log_(directory + "/../server.log") {
    // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..."
    std::string line;
    pid_ = vnt::test::StartAndReadFirstLine(
        {"python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", directory}, line, log_);
    const size_t at = line.find(" port ");
    // 6 is the length of " port "; for "... port 40123 (http..." atoi stops at the space and gives
    // 40123. With no such line port_ stays 0 and the tests' ASSERT_GT reports it.
    if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 6);
  }
  ~PythonServer() { vnt::test::StopChild(pid_); }
  int Port() const { return port_; }
  int RequestsFor(const std::string& path) const {
    // The whole log is read again on each call, so the count covers every request logged so far.
    const std::string log = vnt::test::ReadFile(log_);
    int count = 0;
    // The space after the path keeps "/folder" from matching a logged "GET /folder/ HTTP/1.0"
    // line.
    for (size_t at = log.find("\"GET " + path + " "); at != std::string::npos;
         at = log.find("\"GET " + path + " ", at + 1)) {
      ++count;
    }
    return count;
  }

 private:
  std::string log_;
  pid_t pid_ = -1;
  int port_ = 0;
};

class Http : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = vnt::test::MakeTempDirectory("http-"); }
  // Removes everything a test saved, including the python3 server's log beside the site.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(Http, FilesFromARealServer) {
  ASSERT_EQ(system(("mkdir -p '" + dir_ + "/site/folder'").c_str()), 0);
  std::string binary(300 * 1024, '\0');
  // The first byte is 0 and the values vary, so a copy that stops at a NUL or alters any byte
  // fails the comparison.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 7919) >> 3);
  vnt::test::WriteFile(dir_ + "/site/data.bin", binary);
  PythonServer server(dir_ + "/site");
  ASSERT_GT(server.Port(), 0) << "python3 -m http.server did not start";

  Int result = 0;
  // On success the download prints the single line "reading" to stdout, captured here.
  const std::string out = vnt::test::CaptureStream(STDOUT_FILENO, [&] {
    result = HttpDownloadFile("127.0.0.1", "/data.bin", server.Port(), (dir_ + "/got.bin").c_str(), 5000);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(out, "reading\n");
  // EXPECT_TRUE on == instead of EXPECT_EQ keeps gtest from printing both 300 KB strings on a
  // mismatch.
  EXPECT_TRUE(vnt::test::ReadFile(dir_ + "/got.bin") == binary) << "the bytes arrive unchanged";

  // Error pages and redirects are saved as they come; nothing is followed.
  EXPECT_EQ(HttpDownloadFile("127.0.0.1", "/missing", server.Port(), (dir_ + "/404.html").c_str(), 5000), 1);
  EXPECT_NE(vnt::test::ReadFile(dir_ + "/404.html").find("404"), std::string::npos) << "the server's own page";
  EXPECT_EQ(server.RequestsFor("/missing"), 1);
  // A folder without its slash: a 301 with an empty body, saved as it is.
  EXPECT_EQ(HttpDownloadFile("127.0.0.1", "/folder", server.Port(), (dir_ + "/301.html").c_str(), 5000), 1);
  EXPECT_EQ(access((dir_ + "/301.html").c_str(), F_OK), 0);
  EXPECT_EQ(server.RequestsFor("/folder"), 1);
  EXPECT_EQ(server.RequestsFor("/folder/"), 0) << "the redirect is not followed";
}

// A response: the header lines, the blank line and the body.
std::string Response(const std::string& body, const std::string& extra = "") {
  // Without Content-Length in `extra` the body ends only when the server closes; `extra` must end
  // with its own CRLF. Response("abcd") is "HTTP/1.0 200 OK\r\nContent-Type:
  // text/plain\r\n\r\nabcd".
  return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n" + extra + "\r\n" + body;
}

TEST_F(Http, TextBufferAndHeaderSplitting) {
  {
    ScriptedServer server([](int fd, const std::atomic<bool>&) { WriteAll(fd, Response("abcd")); });
    // A 4-byte body fits the 10-byte buffer.
    EXPECT_STREQ(HttpGetText("127.0.0.1", "/", server.Port(), 10, 2000).CStr(), "abcd");
    // The exact bytes the client sends, including "Host:" with no space after the colon.
    EXPECT_EQ(server.Request(), "GET / HTTP/1.0\r\nHost:127.0.0.1\r\nAccept: */*\r\nUser-Agent: Vantrel\r\n\r\n");
  }
  {
    ScriptedServer server([](int fd, const std::atomic<bool>&) { WriteAll(fd, Response("01234567890123456789")); });
    // A 20-byte body against a 10-byte buffer gives an empty text rather than its first part.
    EXPECT_STREQ(HttpGetText("127.0.0.1", "/", server.Port(), 10, 2000).CStr(), "") << "a part too long for the buffer";
    EXPECT_STREQ(HttpGetText("127.0.0.1", "/", server.Port(), -5, 2000).CStr(), "");
  }
  {
    // The blank line split over two blocks, the body in the second.
    ScriptedServer server([](int fd, const std::atomic<bool>&) {
      WriteAll(fd, "HTTP/1.0 200 OK\r\nX-Test: 1\r\n");
      // The pause makes the client's first read likely to end before the blank line arrives.
      std::this_thread::sleep_for(100ms);
      WriteAll(fd, "\r\nthe whole body");
    });
    EXPECT_EQ(HttpDownloadFile("127.0.0.1", "/", server.Port(), (dir_ + "/split.txt").c_str(), 2000), 1);
    EXPECT_EQ(vnt::test::ReadFile(dir_ + "/split.txt"), "the whole body");
  }
  {
    // Trickled in pieces 300 ms apart within a 2 s limit: every wait is for one block.
    ScriptedServer server([](int fd, const std::atomic<bool>&) {
      // 12 is the 4 + 4 + 4 bytes of the three pieces below; the pieces take 3 × 300 = 900 ms in
      // all, still under the 2000 ms limit.
      WriteAll(fd, Response("", "Content-Length: 12\r\n"));
      for (const char* piece : {"slow", "ly c", "ame."}) {
        std::this_thread::sleep_for(300ms);
        WriteAll(fd, piece);
      }
    });
    EXPECT_EQ(HttpDownloadFile("127.0.0.1", "/", server.Port(), (dir_ + "/slow.txt").c_str(), 2000), 1);
    EXPECT_EQ(vnt::test::ReadFile(dir_ + "/slow.txt"), "slowly came.");
  }
  {
    // A long path goes out whole.
    const std::string path = "/" + std::string(2000, 'p');
    ScriptedServer server([](int fd, const std::atomic<bool>&) { WriteAll(fd, Response("ok")); });
    EXPECT_STREQ(HttpGetText("127.0.0.1", path.c_str(), server.Port(), 10, 2000).CStr(), "ok");
    // 4 for "GET ", the 2001-byte path, then 1 for the space before the protocol.
    EXPECT_EQ(server.Request().substr(0, 4 + path.size() + 1), "GET " + path + " ");
  }
}

// "http://name" is the name itself: the connection and the Host header take
// the name without the scheme.
TEST_F(Http, AnHttpSchemeNamesThePlainServer) {
  ScriptedServer server([](int fd, const std::atomic<bool>&) { WriteAll(fd, Response("plain")); });
  DynString text;
  // A mixed-case scheme is accepted; the captured output is not checked.
  vnt::test::CaptureStream(STDOUT_FILENO, [&] { text = HttpGetText("Http://127.0.0.1", "/page", server.Port(), 100, 5000); });
  EXPECT_STREQ(text.CStr(), "plain");
  EXPECT_EQ(server.Request(), "GET /page HTTP/1.0\r\nHost:127.0.0.1\r\nAccept: */*\r\nUser-Agent: Vantrel\r\n\r\n");
}

TEST_F(Http, TruncatedStalledAndFailedDownloads) {
  struct Case {
    const char* name;
    ScriptedServer::Script script;
    const char* partial;  // what the file keeps
  };
  const std::vector<Case> cases = {
      {"closes mid-header", [](int fd, const std::atomic<bool>&) { WriteAll(fd, "HTTP/1.0 200 OK\r\nContent-"); }, ""},
      {"body shorter than Content-Length",
       [](int fd, const std::atomic<bool>&) { WriteAll(fd, Response("short", "Content-Length: 100\r\n")); }, "short"},
      {"reset mid-body",
       [](int fd, const std::atomic<bool>&) {
         WriteAll(fd, Response("begun"));
         std::this_thread::sleep_for(100ms);
         linger reset{1, 0};
         // SO_LINGER on with a zero time makes Serve's close after the script send a reset instead
         // of a normal end; the pause before it lets "begun" reach the client first.
         setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
       },
       "begun"},
  };
  for (const Case& c : cases) {
    // A new server for each case, since a script is fixed when the server is made.
    ScriptedServer server(c.script);
    const std::string file = dir_ + "/partial.txt";
    EXPECT_EQ(HttpDownloadFile("127.0.0.1", "/", server.Port(), file.c_str(), 2000), 0) << c.name;
    EXPECT_EQ(vnt::test::ReadFile(file), c.partial) << c.name << ": the partial file stays";
  }
  {
    // A server that stalls: the limit of 500 ms ends the wait.
    ScriptedServer server([](int fd, const std::atomic<bool>& stop) {
      WriteAll(fd, "HTTP/1.0 200 OK\r\n");
      // Polling `stop` every 10 ms lets the destructor end this script at once instead of waiting
      // out its 5 s.
      for (int i = 0; i < 500 && !stop; ++i) std::this_thread::sleep_for(10ms);
    });
    const auto start = Clock::now();
    EXPECT_EQ(HttpDownloadFile("127.0.0.1", "/", server.Port(), (dir_ + "/stall.txt").c_str(), 500), 0);
    // The 500 ms limit plus setup stays well under 2 s.
    EXPECT_LT(Clock::now() - start, 2s);
  }
  // Nothing listening; a memory name for the local file.
  int freePort = 0;
  {
    // Made only to learn a free port; it closes at the end of the block, so nothing listens there
    // afterwards.
    ScriptedServer server([](int, const std::atomic<bool>&) {});
    freePort = server.Port();
  }
  std::string out = vnt::test::CaptureStream(STDOUT_FILENO, [&] {
    EXPECT_EQ(HttpDownloadFile("127.0.0.1", "/", freePort, (dir_ + "/none.txt").c_str(), 1000), 0);
  });
  EXPECT_EQ(out, "no connect\n");
  out = vnt::test::CaptureStream(STDOUT_FILENO, [&] {
    // Only the local-file line is printed, so the file name is rejected before any "no connect"
    // could be reported.
    EXPECT_EQ(HttpDownloadFile("127.0.0.1", "/", freePort, "mem://      10.1000", 1000), 0);
  });
  EXPECT_EQ(out, "can't open local file for writing\n");
}

TEST_F(Http, PortZeroMeansEighty) {
  int port = 80;
  // The second argument is passed as 4; binding port 80 needs privileges many machines lack, hence
  // the skip.
  const int listener = vnt::test::LoopbackListen(port, 4);
  if (listener < 0) {
    GTEST_SKIP() << "port 80 cannot be bound here (" << std::strerror(errno) << ")";
  }
  std::thread answer([listener] {
    const int fd = accept(listener, nullptr, nullptr);
    char buffer[1024];
    // One read of the request, whose content is ignored.
    recv(fd, buffer, sizeof buffer, 0);
    WriteAll(fd, Response("eighty"));
    close(fd);
  });
  EXPECT_STREQ(HttpGetText("127.0.0.1", "/", 0, 20, 2000).CStr(), "eighty");
  // The thread is joined before the listener it uses is closed.
  answer.join();
  close(listener);
}

// The response reader alone, fed a response cut at every point.
TEST(HttpResponseReader, AnyCutGivesTheSameBody) {
  // 19 bytes: "body bytes" (10), a NUL, then "and more" (8).
  const std::string sent("body bytes\0and more", 19);
  const std::string response = Response(sent, "Content-Length: 19\r\n");
  // The cut runs from 0 (an empty first part) to the full size (an empty second part), covering a
  // split inside the status line, the headers, the blank line and the body.
  for (size_t cut = 0; cut <= response.size(); ++cut) {
    char buffer[64];
    // The reader writes the body into this 64-byte buffer as well as passing it to the callback.
    vnt::HttpResponseReader reader(buffer, sizeof buffer);
    std::string body;
    auto feed = [&](const std::string& part) {
      reader.Feed(reinterpret_cast<const uint8_t*>(part.data()), part.size(),
                  [&](const uint8_t* p, size_t n) { body.append(reinterpret_cast<const char*>(p), n); });
    };
    feed(response.substr(0, cut));
    feed(response.substr(cut));
    EXPECT_TRUE(reader.HeaderDone()) << cut;
    EXPECT_EQ(body, sent) << cut;
    EXPECT_TRUE(reader.Complete()) << cut;
    // EXPECT_STREQ stops at the first NUL, so the buffer shows only the 10 bytes before it.
    EXPECT_STREQ(buffer, "body bytes") << cut << ": the text stops at the NUL";
  }
}

}  // namespace
