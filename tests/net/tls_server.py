"""tls_server.py CERT KEY DIRECTORY [MAXVERSION|silent]: python3's http.server
wrapped in TLS on a free loopback port, serving DIRECTORY; prints "port N"
once it listens. With "tls1.1" it offers no version above TLS 1.1; with
"silent" it accepts connections and never answers the handshake."""
import functools
import http.server
import socket
import ssl
import sys
import time

cert, key, directory = sys.argv[1:4]
mode = sys.argv[4] if len(sys.argv) > 4 else ""

if mode == "silent":
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print("port", listener.getsockname()[1], flush=True)
    held = []
    deadline = time.time() + 120
    listener.settimeout(1)
    while time.time() < deadline:
        try:
            held.append(listener.accept()[0])
        except socket.timeout:
            pass
    sys.exit(0)

context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
if mode == "tls1.1":
    context.minimum_version = ssl.TLSVersion.MINIMUM_SUPPORTED
    context.maximum_version = ssl.TLSVersion.TLSv1_1
    context.set_ciphers("ALL:@SECLEVEL=0")
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=directory)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("port", server.server_address[1], flush=True)
server.serve_forever()
