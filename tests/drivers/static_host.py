"""A static file host for the site, serving as the usual static hosts do: gzip-compressed
text when the browser accepts it, an ETag with a 304 answer to a matching If-None-Match, and
ten minutes of caching. It counts the bytes it sends, so that tests can weigh a visit, and
can be stopped mid-test to take the site off the network.

Run by hand: python3 tests/drivers/static_host.py build/web/site [--port 8000]
"""

import argparse
import contextlib
import gzip
import hashlib
import http.server
import os
import socket
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}
PLAIN_TEXT = "text/plain; charset=utf-8"
ALREADY_COMPRESSED = {"image/png"}


class File:
    """One file of the site as the host sends it: its type, and its bytes with their ETag,
    both as they are and gzip-compressed."""

    def __init__(self, path):
        with open(path, "rb") as file:
            data = file.read()
        self.type = TYPES.get(os.path.splitext(path)[1], PLAIN_TEXT)
        self.plain = data, '"%s"' % hashlib.sha256(data).hexdigest()[:20]
        packed = gzip.compress(data, compresslevel=6, mtime=0)
        self.packed = packed, '"%s-gzip"' % hashlib.sha256(data).hexdigest()[:20]

    def variant(self, accepts_gzip):
        """The bytes and ETag to send, and whether they are compressed."""
        if accepts_gzip and self.type not in ALREADY_COMPRESSED:
            return (*self.packed, True)
        return (*self.plain, False)


class CountingWriter:
    """A handler's output, counting what it writes into the host's total."""

    def __init__(self, inner, host):
        self.inner = inner
        self.host = host

    def write(self, data):
        self.host.count(len(data))
        return self.inner.write(data)

    def __getattr__(self, name):
        return getattr(self.inner, name)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # keeps connections open, as real hosts do

    def setup(self):
        super().setup()
        self.wfile = CountingWriter(self.wfile, self.server.host)
        self.server.host.opened(self.connection)

    def finish(self):
        self.server.host.closed(self.connection)
        super().finish()

    def log_message(self, format, *args):  # pylint: disable=redefined-builtin
        pass

    def do_HEAD(self):  # pylint: disable=invalid-name
        self.answer(send_body=False)

    def do_GET(self):  # pylint: disable=invalid-name
        self.answer(send_body=True)

    def answer(self, send_body):
        file = self.server.host.file_for(self.path)
        if file is None:
            self.send_error(404)
            return
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        body, etag, compressed = file.variant(accepts_gzip)
        unchanged = etag in self.headers.get("If-None-Match", "")
        self.send_response(304 if unchanged else 200)
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "max-age=600")
        self.send_header("Vary", "Accept-Encoding")
        if unchanged:
            self.end_headers()
            return
        self.send_header("Content-Type", file.type)
        if compressed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)


class StaticHost:
    """Serves the folder `site` on 127.0.0.1 at a free port (or `port`) until stopped."""

    def __init__(self, site, port=0):
        self.root = os.path.realpath(site)
        self.files = {}
        self.lock = threading.Lock()
        self.bytes_sent = 0
        self.connections = set()
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.server.daemon_threads = True
        self.server.host = self
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def count(self, size):
        with self.lock:
            self.bytes_sent += size

    def opened(self, connection):
        with self.lock:
            self.connections.add(connection)

    def closed(self, connection):
        with self.lock:
            self.connections.discard(connection)

    def file_for(self, url_path):
        """The file that a request's path names, or None if the site has none such; never
        anything outside the site's folder."""
        path = urllib.parse.unquote(url_path.split("?", 1)[0].split("#", 1)[0])
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if not full.startswith(self.root + os.sep) or not os.path.isfile(full):
            return None
        with self.lock:
            if full not in self.files:
                self.files[full] = File(full)
            return self.files[full]

    def stop(self):
        """Takes the site off the network: new connections are refused, and those the
        browser keeps open are closed."""
        if self.thread.is_alive():
            self.server.shutdown()
            self.server.server_close()
            self.thread.join()
        with self.lock:
            for connection in self.connections:
                with contextlib.suppress(OSError):
                    connection.shutdown(socket.SHUT_RDWR)


@contextlib.contextmanager
def hosted(site):
    """A StaticHost for the duration of a `with` block."""
    host = StaticHost(site)
    try:
        yield host
    finally:
        host.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    host = StaticHost(args.site, args.port)
    print(f"serving {args.site} compressed at {host.address} (Ctrl-C stops)")
    try:
        host.thread.join()
    except KeyboardInterrupt:
        host.stop()


if __name__ == "__main__":
    main()
