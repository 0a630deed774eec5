"""A plain static server for build-web/: no special headers, only the right content types.

`scripts/web` serves with it until interrupted; the browser tests start one of their own on a port
the OS picks (`StaticServer`)."""

import argparse
import functools
import http.server
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".js": "text/javascript",
    ".json": "application/json",
    ".data": "application/octet-stream",
    ".svg": "image/svg+xml",
}


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if self.server.verbose:
            super().log_message(format, *args)


class StaticServer:
    """Serves folder on 127.0.0.1 from a thread; port 0 lets the OS pick a free one."""

    def __init__(self, folder, port=0, verbose=False, host="127.0.0.1"):
        handler = functools.partial(_Handler, directory=str(folder))
        self._server = http.server.ThreadingHTTPServer((host, port), handler)
        self._host = host
        self._server.daemon_threads = True
        self._server.verbose = verbose
        self._thread = None

    @property
    def url(self):
        host = "127.0.0.1" if self._host in ("", "0.0.0.0") else self._host
        return f"http://{host}:{self._server.server_address[1]}/"

    def start(self):
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        return self

    def serve_forever(self):
        """Serves on this thread until interrupted (Ctrl-C)."""
        try:
            self._server.serve_forever()
        except KeyboardInterrupt:
            pass
        finally:
            self._server.server_close()

    def stop(self):
        """Stops answering and closes the port (as a network that went away); again does nothing."""
        if self._thread is not None:
            self._server.shutdown()
            self._thread = None
        self._server.server_close()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1",
                        help="the address to listen on (0.0.0.0: every interface, for a phone on the same network)")
    args = parser.parse_args()
    server = StaticServer(args.folder, args.port, verbose=True, host=args.host)
    where = server.url if args.host != "0.0.0.0" else f"port {args.port} of every interface ({server.url} here)"
    print(f"Serving {args.folder} at {where} (Ctrl-C stops)", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
