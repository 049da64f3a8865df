"""A static file host for the site, serving as the usual static hosts do: gzip-compressed
text when the browser accepts it, an ETag with a 304 answer to a matching If-None-Match, and
ten minutes of caching. It counts the bytes it sends, so that tests can weigh a visit, and
can be stopped mid-test to take the site off the network, and started again.

It plays the kinds of host that players put the site on, each a mode:
  default   the site at the host's root, each file at its own address;
  clean     clean addresses: X.html answered by a 308 to X, which serves X.html, and
            index.html by a 308 to its folder;
  subpath   the site in a folder, /games/tumblewood/, as a project's pages on a shared host:
            the folder's address without its last slash answered by a 301 to it;
  embedded  the site at the root, and a page of another site (localhost, against the game's
            127.0.0.1) that holds the game in a frame, as game portals do;
  sandboxed the same, the frame sandboxed with scripts allowed and nothing else, as some
            portals hold a game: the page's origin is opaque, and the host, as no static host
            does, sends no CORS header to let such a page fetch its own files.

Run by hand: python3 tests/drivers/static_host.py build/web/site [--port 8000] [--mode clean]
"""

import argparse
import contextlib
import gzip
import hashlib
import html
import http.server
import os
import posixpath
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

MODES = ("default", "clean", "subpath", "embedded", "sandboxed")
FRAMED = {"embedded": "", "sandboxed": ' sandbox="allow-scripts"'}  # the frame's attributes
SUB_PATH = "/games/tumblewood/"
PORTAL_NAME = "localhost"  # another site than the game's 127.0.0.1, on the same machine

# The portal's page: its own heading and text, and the game in a frame below them.
PORTAL_PAGE = """<!doctype html>
<html lang="en">
<head>
  <meta charset="utf-8">
  <title>Games to play in the browser</title>
  <link rel="icon" href="data:,">
</head>
<body>
  <h1>Games to play in the browser</h1>
  <p>Click into the game to play.</p>
  <iframe src="{game}" title="Tumblewood" width="1000" height="620"{sandbox}></iframe>
</body>
</html>
"""


class File:
    """One file of the site as the host sends it: its type, and its bytes with their ETag,
    both as they are and gzip-compressed."""

    def __init__(self, data, type_):
        self.type = type_
        self.plain = data, '"%s"' % hashlib.sha256(data).hexdigest()[:20]
        packed = gzip.compress(data, compresslevel=6, mtime=0)
        self.packed = packed, '"%s-gzip"' % hashlib.sha256(data).hexdigest()[:20]

    @classmethod
    def read(cls, path):
        with open(path, "rb") as file:
            return cls(file.read(), TYPES.get(os.path.splitext(path)[1], PLAIN_TEXT))

    def variant(self, accepts_gzip):
        """The bytes and ETag to send, and whether they are compressed."""
        if accepts_gzip and self.type not in ALREADY_COMPRESSED:
            return (*self.packed, True)
        return (*self.plain, False)


class Redirect:
    """A permanent redirect, with its status: 301 as shared hosts send for a folder, 308 as
    clean-address hosts send for a file."""

    def __init__(self, status, location):
        self.status = status
        self.location = location


class CountingWriter:
    """A handler's output, counting what it writes into the server's total."""

    def __init__(self, inner, server):
        self.inner = inner
        self.server = server

    def write(self, data):
        self.server.count(len(data))
        return self.inner.write(data)

    def __getattr__(self, name):
        return getattr(self.inner, name)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # keeps connections open, as real hosts do

    def setup(self):
        super().setup()
        self.wfile = CountingWriter(self.wfile, self.server.owner)
        self.server.owner.opened(self.connection)

    def finish(self):
        self.server.owner.closed(self.connection)
        super().finish()

    def log_message(self, format, *args):
        pass

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        path, _, query = self.path.partition("?")
        found = self.server.owner.route(urllib.parse.unquote(path.split("#", 1)[0]))
        if found is None:
            self.send_error(404)
        elif isinstance(found, Redirect):
            self.send_response(found.status)
            self.send_header("Location", found.location + (f"?{query}" if query else ""))
            self.send_header("Cache-Control", "max-age=600")
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send_file(found, send_body)

    def send_file(self, file, send_body):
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


class Server:
    """An HTTP server on 127.0.0.1 at `port` (0: a free one), answering each path with what
    `route(path)` gives: a File, a Redirect or None (404). It counts what it sends and keeps
    track of the connections open, so that stopping it ends those too."""

    def __init__(self, route, port=0):
        self.route = route
        self.lock = threading.Lock()
        self.bytes_sent = 0
        self.connections = set()
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.server.daemon_threads = True
        self.server.owner = self
        self.port = self.server.server_address[1]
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

    def stop(self):
        """New connections are refused, and those the browser keeps open are closed."""
        if self.thread.is_alive():
            self.server.shutdown()
            self.server.server_close()
            self.thread.join()
        with self.lock:
            for connection in self.connections:
                with contextlib.suppress(OSError):
                    connection.shutdown(socket.SHUT_RDWR)


class StaticHost:
    """Serves the folder `site` on 127.0.0.1 at a free port (or `port`) as a host of `mode`
    does, until stopped; `serve` brings it back on the same port.

    `address` is the site's folder; a player's first visit starts at `entry` (for a sub-path,
    the folder without its last slash) and later ones at `revisit`; both are the portal's
    page when the game is `framed`."""

    def __init__(self, site, port=0, mode="default"):
        if mode not in MODES:
            raise ValueError(f"no host mode {mode!r}: one of {', '.join(MODES)}")
        self.mode = mode
        self.prefix = SUB_PATH if mode == "subpath" else "/"
        self.lock = threading.Lock()
        self.server = None
        self.serve(site, port)
        self.address = f"http://127.0.0.1:{self.server.port}{self.prefix}"
        self.entry = self.revisit = self.address
        if mode == "subpath":
            self.entry = self.address.rstrip("/")
        self.framed = mode in FRAMED
        self.portal = None
        if self.framed:
            portal_page = File(PORTAL_PAGE.format(game=html.escape(self.address),
                                                  sandbox=FRAMED[mode]).encode(), TYPES[".html"])
            self.portal = Server(lambda path: portal_page if path == "/" else None)
            self.entry = self.revisit = f"http://{PORTAL_NAME}:{self.portal.port}/"

    def serve(self, site, port=None):
        """Serves `site`, on the port served before unless `port` is given."""
        with self.lock:
            self.root = os.path.realpath(site)
            self.files = {}
        if port is None:
            port = self.server.port
        self.server = Server(self.route, port)

    @property
    def bytes_sent(self):
        return self.server.bytes_sent

    def route(self, path):
        """What the host answers for `path`: a File, a Redirect, or None when the site has
        no such file; never anything outside the site's folder."""
        if path == self.prefix.rstrip("/") and path:
            return Redirect(301, self.prefix)
        if not path.startswith(self.prefix):
            return None
        name = posixpath.normpath("/" + path[len(self.prefix):])
        if path.endswith("/"):
            name = posixpath.join(name, "index.html")
        if self.mode == "clean":
            folder, base = posixpath.split(name)
            if base == "index.html" and not path.endswith("/"):
                return Redirect(308, posixpath.join(self.prefix, folder.strip("/"), ""))
            if base.endswith(".html") and base != "index.html":
                return Redirect(308, self.prefix + name[1:-len(".html")])
            if not os.path.splitext(base)[1] and self.file(name + ".html"):
                name += ".html"
        return self.file(name)

    def file(self, name):
        """The site's file of that name (a path below the folder), or None."""
        full = os.path.realpath(os.path.join(self.root, name.lstrip("/")))
        if not full.startswith(self.root + os.sep) or not os.path.isfile(full):
            return None
        with self.lock:
            if full not in self.files:
                self.files[full] = File.read(full)
            return self.files[full]

    def stop(self):
        """Takes the site off the network: new connections are refused, and those the
        browser keeps open are closed. A portal, being another site, stays up."""
        self.server.stop()

    def close(self):
        """Stops the site and any portal."""
        self.stop()
        if self.portal:
            self.portal.stop()


@contextlib.contextmanager
def hosted(site, mode="default"):
    """A StaticHost for the duration of a `with` block."""
    host = StaticHost(site, mode=mode)
    try:
        yield host
    finally:
        host.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--mode", choices=MODES, default="default")
    args = parser.parse_args()
    host = StaticHost(args.site, args.port, args.mode)
    print(f"serving {args.site} compressed as a {args.mode} host; open {host.entry} "
          "(Ctrl-C stops)")
    try:
        host.server.thread.join()
    except KeyboardInterrupt:
        host.close()


if __name__ == "__main__":
    main()
