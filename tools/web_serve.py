#!/usr/bin/env python3
"""Serves the game's site (build-web/www) for a browser: web_serve.py ROOT [--port N] [--host ADDR].

Files are sent gzip-compressed when a .gz copy lies beside them and the browser accepts gzip,
with the types browsers insist on (application/wasm for streaming compilation). Nothing is
cached, so a rebuilt game is what a reload gets. Binds 127.0.0.1 unless --host says otherwise.
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        gz = path + ".gz"
        if os.path.isfile(path) and os.path.isfile(gz) and "gzip" in self.headers.get("Accept-Encoding", ""):
            with open(gz, "rb") as f:
                self.payload = f.read()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(self.payload)))
            self.end_headers()
            return None
        self.payload = None
        return super().send_head()

    def do_GET(self):
        f = self.send_head()
        if self.payload is not None:
            self.wfile.write(self.payload)
        elif f:
            try:
                self.copyfile(f, self.wfile)
            finally:
                f.close()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("GORRAK_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit(f"web_serve: no site in {args.root}; run tools/web.sh first")
    server = http.server.ThreadingHTTPServer((args.host, args.port), functools.partial(Handler, directory=args.root))
    print(f"web_serve: the game is at http://{args.host}:{args.port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
