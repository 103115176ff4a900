// TLS on a connected socket, through OpenSSL's libssl: the client side of an
// HTTPS download. The server's certificate is verified against the system's
// trust store (OpenSSL's default paths, so SSL_CERT_FILE and SSL_CERT_DIR
// work as everywhere) and must name the host; the host goes out as SNI; TLS
// 1.2 is the oldest version taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vnt::platform {

struct TlsConnection;

// Makes the TLS handshake for `host` on the connected socket `descriptor`
// within `timeoutMs`. Null with the reason in `error` when it fails: a
// certificate that does not verify or does not name the host, a version
// below 1.2, a handshake that does not finish in time.
TlsConnection* StartTls(int descriptor, const std::string& host, int timeoutMs, std::string& error);
// Sends every byte, each wait for the socket within `timeoutMs`; false on failure.
bool TlsSendAll(TlsConnection* tls, const void* data, size_t size, int timeoutMs);
// Reads what has come, waiting up to `timeoutMs` for it: the bytes read; 0
// when the server closed the connection (`reset` tells whether it did so
// without ending TLS properly); -1 on a failure or when nothing came in time.
int64_t TlsReceive(TlsConnection* tls, void* buffer, size_t size, int timeoutMs, bool* reset);
// Ends TLS and frees the connection; the socket stays the caller's.
void CloseTls(TlsConnection* tls);

}  // namespace vnt::platform
