#!/usr/bin/env python3
"""A loopback HTTP server that records every request for the tracking tests.

Listens on 127.0.0.1 (port 0 unless --port), writes its port to --port-file once it
listens, and appends one JSON line per request to --log: the request line, the header
lines in order, and the body as hex. It answers with the statuses of --statuses in turn
(200 once they are used up), the first --slow requests after --delay seconds, and stops
after --max-requests requests or --seconds seconds, whichever comes first.
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--statuses", default="")
    parser.add_argument("--slow", type=int, default=0)
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--max-requests", type=int, default=50)
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--cert", default="")
    parser.add_argument("--key", default="")
    args = parser.parse_args()

    statuses = [int(s) for s in args.statuses.split(",") if s]
    lock = threading.Lock()
    state = {"count": 0}
    done = threading.Event()

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *unused):
            pass

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0") or 0)
            body = self.rfile.read(length) if length > 0 else b""
            with lock:
                index = state["count"]
                state["count"] += 1
                entry = {
                    "request_line": self.requestline,
                    "headers": [[k, v] for k, v in self.headers.items()],
                    "body": body.hex(),
                }
                with open(args.log, "a", encoding="utf-8") as log:
                    log.write(json.dumps(entry) + "\n")
            status = statuses[index] if index < len(statuses) else 200
            if index < args.slow:
                time.sleep(args.delay)
            try:
                self.send_response(status)
                self.send_header("Content-Length", "0")
                self.end_headers()
            except OSError:
                pass
            if index + 1 >= args.max_requests:
                done.set()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    port = server.server_address[1]
    temporary = args.port_file + ".part"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(str(port))
    os.replace(temporary, args.port_file)

    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    done.wait(args.seconds)
    server.shutdown()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
