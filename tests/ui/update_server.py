#!/usr/bin/env python3
"""A tiny HTTPS server for the update check's tests, with a plain-http twin on port 80.

    update_server.py <certificate> <key> <port> <log file> <mode>[,<mode>...]

Each https connection gets the next mode of the list (the last one repeats):
  newer       a manifest offering 0.8.0
  equal       a manifest offering 0.7.0
  broken      a manifest cut off in the middle
  error-page  an HTML error page (503)
  missing     404, no body
  slow        the newer manifest after two seconds
  silent      reads the request and never answers
  file=PATH   the bytes of the file PATH
  huge        a 400 MiB manifest that offers 0.8.0 when read whole, made as it is sent
  endless     the start of a manifest that offers 0.8.0, then more of it without end
  to-http     a redirect to the same path over plain http, where the newer manifest waits
  to-https    a redirect to /updates/moved.json by its whole https address
  to-path     a redirect to /updates/moved.json by its path alone
The log file gets "ready" once both servers listen, then a line per request:
"GET <path> <mode>", with the mode "plain" on the plain-http server.
"""
import http.server
import ssl
import sys
import threading
import time

PAGE = b'"https://downloads.test/harmonaut-0.8.0"'
NEWER = b'{"harmonaut": {"version": "0.8.0", "page": ' + PAGE + b'}, "other": {"version": "9.0"}}'
EQUAL = b'{"harmonaut": {"version": "0.7.0"}}'
BROKEN = b'{"harmonaut": {"version": "0.8'
ERROR_PAGE = b'<html><body><h1>503 Service Unavailable</h1></body></html>'
# A manifest whose last member's text goes on for as long as the body does.
LONG_START = b'{"harmonaut": {"version": "0.8.0", "page": ' + PAGE + b'}, "notes": "'
LONG_END = b'"}'
HUGE_SIZE = 400 * 1024 * 1024
CHUNK = b"x" * 65536

certificate, key, port, log_path, modes = sys.argv[1:6]
modes = modes.split(",")
lock = threading.Lock()
served = 0


def log(line):
    with lock, open(log_path, "a") as f:
        f.write(line + "\n")


def next_mode():
    global served
    with lock:
        mode = modes[min(served, len(modes) - 1)]
        served += 1
        return mode


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        mode = next_mode()
        log(f"GET {self.path} {mode}")
        try:
            self.answer(mode)
        except OSError:
            pass  # the client stopped reading and hung up

    def answer(self, mode):
        host = self.headers["Host"].rsplit(":", 1)[0]
        if mode == "silent":
            threading.Event().wait()
        if mode == "slow":
            time.sleep(2)
        if mode in ("huge", "endless"):
            self.stream(HUGE_SIZE if mode == "huge" else None)
            return
        redirects = {
            "to-http": f"http://{host}{self.path}",
            "to-https": f"https://{self.headers['Host']}/updates/moved.json",
            "to-path": "/updates/moved.json",
        }
        if mode in redirects:
            self.send(302, b"", "text/plain", [("Location", redirects[mode])])
            return
        if mode.startswith("file="):
            with open(mode[len("file="):], "rb") as f:
                self.send(200, f.read(), "application/json")
            return
        self.send(*{
            "newer": (200, NEWER, "application/json"),
            "slow": (200, NEWER, "application/json"),
            "equal": (200, EQUAL, "application/json"),
            "broken": (200, BROKEN, "application/json"),
            "error-page": (503, ERROR_PAGE, "text/html"),
            "missing": (404, b"", "text/plain"),
        }[mode])

    def send(self, status, body, kind, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def stream(self, size):
        """A long manifest written chunk by chunk, never held whole; without a
        size it has no length and no end."""
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if size is not None:
            self.send_header("Content-Length", str(size))
        self.end_headers()
        self.wfile.write(LONG_START)
        left = None if size is None else size - len(LONG_START) - len(LONG_END)
        while left is None or left > 0:
            part = CHUNK if left is None or left >= len(CHUNK) else CHUNK[:left]
            self.wfile.write(part)
            if left is not None:
                left -= len(part)
        self.wfile.write(LONG_END)

    def log_message(self, *args):
        pass


class PlainHandler(Handler):
    def do_GET(self):
        log(f"GET {self.path} plain")
        self.send(200, NEWER, "application/json")


try:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(port)), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 80), PlainHandler)
    plain.daemon_threads = True
except Exception as error:
    log(f"could not start: {error!r}")  # the test reports the log
    raise
threading.Thread(target=plain.serve_forever, daemon=True).start()
log("ready")
server.serve_forever()
