#!/usr/bin/env python3
"""Serves the built site on 127.0.0.1 only: the site's files with their
types, compressed with gzip when the browser accepts it, nothing else.

  serve.py SITE_FOLDER [--port N] [--port-file FILE]

--port 0 takes a free port; --port-file writes the port taken, for tests."""

import argparse
import gzip
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
}


def handler_for(site, tally=None):
    """The request handler for the files of `site`; with a dict `tally`,
    adds the bytes it sends (headers and bodies) to tally["bytes"]."""
    cache = {}

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def end_headers(self):
            if tally is not None:
                tally["bytes"] = tally.get("bytes", 0) + sum(map(len, self._headers_buffer)) + 2
            super().end_headers()

        def sent(self, content):
            if tally is not None:
                tally["bytes"] = tally.get("bytes", 0) + len(content)
            self.wfile.write(content)

        def do_HEAD(self):
            self.answer(body=False)

        def do_GET(self):
            self.answer(body=True)

        def answer(self, body):
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            if path.endswith("/"):
                path += "index.html"
            name = os.path.normpath(path.lstrip("/"))
            full = os.path.join(site, name)
            kind = TYPES.get(os.path.splitext(name)[1])
            if name.startswith("..") or not kind or not os.path.isfile(full):
                self.send_error(404)
                return
            stamp = os.stat(full).st_mtime_ns
            if cache.get(full, (None,))[0] != stamp:
                with open(full, "rb") as f:
                    data = f.read()
                cache[full] = (stamp, data, gzip.compress(data, 9, mtime=0))
            _, data, packed = cache[full]
            tag = f'"{stamp:x}-{len(data):x}"'
            if self.headers.get("If-None-Match") == tag:
                self.send_response(304)
                self.send_header("ETag", tag)
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                return
            compressed = "gzip" in self.headers.get("Accept-Encoding", "")
            content = packed if compressed else data
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(content)))
            if compressed:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Cache-Control", "no-cache")
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("X-Content-Type-Options", "nosniff")
            self.end_headers()
            if body:
                self.sent(content)

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8642)
    parser.add_argument("--port-file")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve.py: no site in {args.site}")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler_for(args.site))
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file + ".part", "w") as f:
            f.write(f"{port}\n")
        os.replace(args.port_file + ".part", args.port_file)
    print(f"Vantrel on http://127.0.0.1:{port}/ (Ctrl+C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
