#!/usr/bin/env python3
"""Serves the web page (build/web) on 127.0.0.1:8080 until Ctrl+C.

usage: serve-web.py [DIR] [PORT]
"""

import functools
import http.server
import sys

directory = sys.argv[1] if len(sys.argv) > 1 else "build/web"
port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".html": "text/html",
    }

    def log_message(self, format, *args):
        pass


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", port), functools.partial(Handler, directory=directory))
print("Kestavar is served at http://127.0.0.1:%d/ (Ctrl+C stops)" % port, flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
