#!/usr/bin/env python3
"""Serves the browser build's site (build-web/site) as a phone should get it: each file in the
compressed form the browser asks for (the .br and .gz copies the build made beside it), files
with a digest in their name kept by browsers for a year, the rest asked for again each time
(answered "not modified" when unchanged).

Usage: serve.py SITE [--address A] [--port P] [--quiet]
"""
import argparse
import email.utils
import os
import re
import sys
from http import HTTPStatus
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".css": "text/css; charset=utf-8",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}
# Best first, as the browser allows them.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
VERSIONED = re.compile(r"\.[0-9a-f]{12}\.[A-Za-z0-9]+$")
FOREVER = "public, max-age=31536000, immutable"
ALWAYS_ASK = "no-cache"


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    allowed = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        q = re.search(r"q\s*=\s*([0-9]+(?:\.[0-9]*)?)", params)
        if not q or float(q.group(1)) > 0:
            allowed.add(name.strip().lower())
    return allowed


class Handler(BaseHTTPRequestHandler):
    root = "."
    quiet = False
    # Kept-alive connections: a page's many files come over a few.
    protocol_version = "HTTP/1.1"

    def version_string(self):
        return "skyshift"

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)

    def file_for(self):
        """The site's file the address names, or None: nothing outside the site folder."""
        path = unquote(urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if not full.startswith(self.root + os.sep) or not os.path.isfile(full):
            return None
        return full

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        full = self.file_for()
        if full is None:
            self.send_error(HTTPStatus.NOT_FOUND)
            return
        sent, encoding = full, None
        allowed = accepted(self.headers.get("Accept-Encoding", ""))
        for name, suffix in ENCODINGS:
            if name in allowed and os.path.isfile(full + suffix):
                sent, encoding = full + suffix, name
                break
        stat = os.stat(sent)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}-{encoding or "identity"}"'
        fresh = self.headers.get("If-None-Match") == tag
        self.send_response(HTTPStatus.NOT_MODIFIED if fresh else HTTPStatus.OK)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1],
                                                   "application/octet-stream"))
        self.send_header("Cache-Control", FOREVER if VERSIONED.search(full) else ALWAYS_ASK)
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if not fresh:
            self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if body and not fresh:
            with open(sent, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    Handler.root = os.path.realpath(args.site)
    Handler.quiet = args.quiet
    if not os.path.isfile(os.path.join(Handler.root, "index.html")):
        sys.exit(f"serve.py: no index.html in {args.site}: build the site first (./web.sh build)")
    server = ThreadingHTTPServer((args.address, args.port), Handler)
    # The port the system chose when asked for 0, for a test to read.
    print(f"serve.py: serving {args.site} at http://{args.address}:{server.server_port}/",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
