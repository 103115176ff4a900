/*
 * Runs the client side of TLS with OpenSSL over a socket the caller has already connected.
 * StartTls builds a context and a session, then switches the socket to non-blocking mode. It
 * drives SSL_connect in a loop that waits in poll() whenever OpenSSL asks for more input or
 * output. TlsSendAll and TlsReceive use the same want-read/want-write loop, and CloseTls sends one
 * closing message and frees both objects.
 */
#include "platform/tls_client.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <cerrno>
#include <chrono>

namespace vnt::platform {

// Owns both OpenSSL objects; Free releases the session before the context it was made from.
struct TlsConnection {
  SSL_CTX* context = nullptr;
  SSL* ssl = nullptr;
};

namespace {

using Clock = std::chrono::steady_clock;

// Clipped at zero so that poll() returns at once after the deadline; a negative timeout would make
// poll() wait forever.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the socket can be read (or written) or the deadline passes.
bool WaitFor(int descriptor, bool write, Clock::time_point deadline) {
  // A poll() interrupted by a signal is retried with the time still left; a timeout or any other
  // error gives false.
  for (;;) {
    pollfd p{descriptor, static_cast<short>(write ? POLLOUT : POLLIN), 0};
    const int ready = poll(&p, 1, MillisecondsLeft(deadline));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// The reason OpenSSL gives for the last failure, or `fallback`.
std::string LastSslError(const char* fallback) {
  // Takes the oldest queued error, then clears the rest so the next OpenSSL call starts from an
  // empty queue.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return fallback;
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

void Free(TlsConnection* tls) {
  if (tls->ssl != nullptr) SSL_free(tls->ssl);
  if (tls->context != nullptr) SSL_CTX_free(tls->context);
  delete tls;
}

}  // namespace

TlsConnection* StartTls(int descriptor, const std::string& host, int timeoutMs, std::string& error) {
  ERR_clear_error();
  auto* tls = new TlsConnection();
  tls->context = SSL_CTX_new(TLS_client_method());
  if (tls->context == nullptr) {
    error = LastSslError("no TLS context");
    Free(tls);
    return nullptr;
  }
  SSL_CTX_set_min_proto_version(tls->context, TLS1_2_VERSION);
  // A server that closes the connection without TLS's closing message ends
  // the response as a plain close would: Content-Length judges what came.
  SSL_CTX_set_options(tls->context, SSL_OP_IGNORE_UNEXPECTED_EOF);
  // With SSL_VERIFY_PEER, a certificate that fails verification aborts the handshake; the failure
  // branch below reads the verification result back to explain why.
  SSL_CTX_set_verify(tls->context, SSL_VERIFY_PEER, nullptr);
  if (SSL_CTX_set_default_verify_paths(tls->context) != 1) {
    error = LastSslError("the trust store cannot be read");
    Free(tls);
    return nullptr;
  }
  tls->ssl = SSL_new(tls->context);
  // SNI and the name the certificate must carry are both set before connecting; SSL_set_fd only
  // uses the descriptor, so freeing the session leaves the socket open.
  if (tls->ssl == nullptr || SSL_set_fd(tls->ssl, descriptor) != 1 ||
      SSL_set_tlsext_host_name(tls->ssl, host.c_str()) != 1 || SSL_set1_host(tls->ssl, host.c_str()) != 1) {
    error = LastSslError("TLS cannot be set up");
    Free(tls);
    return nullptr;
  }
  // The handshake, and everything after it, waits in poll() on a socket
  // that never blocks, so that every step keeps to its time limit.
  const int flags = fcntl(descriptor, F_GETFL, 0);
  if (flags >= 0) fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const int result = SSL_connect(tls->ssl);
    if (result == 1) break;
    const int reason = SSL_get_error(tls->ssl, result);
    if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) {
      // Waits for writability when OpenSSL wants to write and for readability otherwise, then
      // calls SSL_connect again, all against the one deadline.
      if (WaitFor(descriptor, reason == SSL_ERROR_WANT_WRITE, deadline)) continue;
      error = "the handshake did not finish within " + std::to_string(timeoutMs) + " ms";
    } else {
      // A failed certificate check surfaces as a generic SSL error, so the verification result is
      // looked at first to give its precise reason.
      const long verified = SSL_get_verify_result(tls->ssl);
      if (verified != X509_V_OK) {
        error = std::string("certificate not accepted: ") + X509_verify_cert_error_string(verified);
      } else {
        error = LastSslError(reason == SSL_ERROR_SYSCALL ? "the connection closed during the handshake"
                                                         : "the handshake failed");
      }
    }
    Free(tls);
    return nullptr;
  }
  return tls;
}

// SSL_write_ex may succeed for only part of the buffer, so the loop advances by what was written.
// The deadline is made anew at each wait, so `timeoutMs` bounds each wait, not the whole send.
bool TlsSendAll(TlsConnection* tls, const void* data, size_t size, int timeoutMs) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  const int descriptor = SSL_get_fd(tls->ssl);
  while (size > 0) {
    size_t written = 0;
    const int result = SSL_write_ex(tls->ssl, bytes, size, &written);
    if (result == 1) {
      bytes += written;
      size -= written;
      continue;
    }
    const int reason = SSL_get_error(tls->ssl, result);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if ((reason != SSL_ERROR_WANT_READ && reason != SSL_ERROR_WANT_WRITE) ||
        !WaitFor(descriptor, reason == SSL_ERROR_WANT_WRITE, deadline)) {
      ERR_clear_error();
      return false;
    }
  }
  return true;
}

int64_t TlsReceive(TlsConnection* tls, void* buffer, size_t size, int timeoutMs, bool* reset) {
  if (reset != nullptr) *reset = false;
  const int descriptor = SSL_get_fd(tls->ssl);
  // Unlike TlsSendAll, one deadline covers every wait of this call.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    size_t got = 0;
    const int result = SSL_read_ex(tls->ssl, buffer, size, &got);
    if (result == 1) return static_cast<int64_t>(got);
    const int reason = SSL_get_error(tls->ssl, result);
    if (reason == SSL_ERROR_ZERO_RETURN) return 0;  // closed properly
    if (reason == SSL_ERROR_WANT_READ || reason == SSL_ERROR_WANT_WRITE) {
      if (WaitFor(descriptor, reason == SSL_ERROR_WANT_WRITE, deadline)) continue;
      return -1;
    }
    ERR_clear_error();
    // A reset connection, as a plain socket reports it.
    if (reason == SSL_ERROR_SYSCALL) {
      if (reset != nullptr) *reset = true;
      return 0;
    }
    return -1;
  }
}

void CloseTls(TlsConnection* tls) {
  // Null is accepted, so a caller can close without checking.
  if (tls == nullptr) return;
  SSL_shutdown(tls->ssl);  // one closing message, not waited on
  ERR_clear_error();
  Free(tls);
}

}  // namespace vnt::platform
