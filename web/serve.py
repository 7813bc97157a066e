#!/usr/bin/python3
"""Serves the built site on 127.0.0.1 with the types browsers insist on (application/wasm for the
module, the manifest's own type) and no caching of the service worker itself.
Usage: serve.py SITE_DIR [PORT]"""
import functools
import http.server
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".html": "text/html; charset=utf-8",
        ".png": "image/png",
    }

    def end_headers(self):
        # The service worker decides what is cached; the browser's own cache must not hold an old one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if "-v" in sys.argv:
            super().log_message(format, *args)


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    site = args[0]
    port = int(args[1]) if len(args) > 1 else 8080
    handler = functools.partial(SiteHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(f"矿车远征: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
