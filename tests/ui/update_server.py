#!/usr/bin/env python3
"""A tiny HTTPS server for the update check's tests.

    update_server.py <certificate> <key> <port> <log file> <mode>[,<mode>...]

Each connection gets the next mode of the list (the last one repeats):
  newer       a manifest offering 0.8.0
  equal       a manifest offering 0.7.0
  broken      a manifest cut off in the middle
  error-page  an HTML error page (503)
  missing     404, no body
  slow        the newer manifest after two seconds
  silent      reads the request and never answers
The log file gets "ready" once the server listens, then one line per request.
"""
import http.server
import ssl
import sys
import threading
import time

NEWER = b'{"harmonaut": {"version": "0.8.0", "page": "https://downloads.test/harmonaut-0.8.0"}, "other": {"version": "9.0"}}'
EQUAL = b'{"harmonaut": {"version": "0.7.0"}}'
BROKEN = b'{"harmonaut": {"version": "0.8'
ERROR_PAGE = b'<html><body><h1>503 Service Unavailable</h1></body></html>'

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
        if mode == "silent":
            threading.Event().wait()
        if mode == "slow":
            time.sleep(2)
        status, body, kind = {
            "newer": (200, NEWER, "application/json"),
            "slow": (200, NEWER, "application/json"),
            "equal": (200, EQUAL, "application/json"),
            "broken": (200, BROKEN, "application/json"),
            "error-page": (503, ERROR_PAGE, "text/html"),
            "missing": (404, b"", "text/plain"),
        }[mode]
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server = http.server.ThreadingHTTPServer(("127.0.0.1", int(port)), Handler)
server.daemon_threads = True
server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
log("ready")
server.serve_forever()
