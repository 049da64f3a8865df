"""An X display of its own: Xvfb picks a display that no other server holds and says which
(-displayfd), so that no test picks a number and any number of displays run side by side.
Only the holder of a cookie, written afresh for each display, may connect to it.

In Python:

    with XDisplay() as display:
        subprocess.run(command, env=display.environment)

From a shell or CTest, a command run on a display of its own, whose status it returns:

    python3 tests/drivers/x_display.py COMMAND [ARGUMENT...]

This driver needs Xvfb alone (Debian's xvfb), and nothing beyond Python's standard library."""

import ctypes
import os
import secrets
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile

SCREEN = "1280x1024x24"  # Xvfb's screen
START_SECONDS = 30  # for Xvfb to take connections
STOP_SECONDS = 5  # for Xvfb to end after SIGTERM, before SIGKILL
PR_SET_PDEATHSIG = 1


class XDisplayFailed(AssertionError):
    """An Xvfb that did not start, with what it said."""


def authority_entry(cookie):
    """An X authority file's entry that lets `cookie` in to any display on any host: the
    display's number is not known until Xvfb has picked it."""
    def counted(data):
        return struct.pack(">H", len(data)) + data
    family_wild = struct.pack(">H", 0xFFFF)
    return family_wild + counted(b"") + counted(b"") + counted(b"MIT-MAGIC-COOKIE-1") + \
        counted(cookie)


def end_with_parent():
    """In the child before it runs Xvfb: Xvfb ends if the process that started it dies."""
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


class XDisplay:
    """Xvfb on a display of its own, from entering the block to leaving it.

    name         the display, ":N"
    environment  this process's environment with DISPLAY and XAUTHORITY set for it
    variables    DISPLAY and XAUTHORITY alone
    pid          the X server's process id"""

    def __init__(self, screen=SCREEN):
        self.screen = screen
        self.server = None
        self.folder = None

    def __enter__(self):
        program = shutil.which("Xvfb")
        if program is None:
            raise XDisplayFailed("Xvfb not found (Debian's xvfb)")
        self.folder = tempfile.mkdtemp(prefix="tumblewood-x-")
        authority = os.path.join(self.folder, "Xauthority")
        with open(authority, "wb") as out:
            out.write(authority_entry(secrets.token_bytes(16)))
        log = os.path.join(self.folder, "Xvfb.log")
        reading, writing = os.pipe()
        try:
            with open(log, "w") as errors:
                self.server = subprocess.Popen(
                    [program, "-displayfd", str(writing), "-auth", authority, "-nolisten",
                     "tcp", "-screen", "0", self.screen],
                    stdin=subprocess.DEVNULL, stdout=errors, stderr=errors,
                    pass_fds=(writing,), preexec_fn=end_with_parent)
            os.close(writing)
            writing = None
            number = self.read_number(reading, log)
        except BaseException:
            if writing is not None:
                os.close(writing)
            self.__exit__()
            raise
        finally:
            os.close(reading)
        self.name = f":{number}"
        self.variables = {"DISPLAY": self.name, "XAUTHORITY": authority}
        self.environment = dict(os.environ, **self.variables)
        self.pid = self.server.pid
        return self

    def read_number(self, reading, log):
        """The display's number, which Xvfb writes once it takes connections."""
        said = b""
        while not said.endswith(b"\n"):
            ready, _, _ = select.select([reading], [], [], START_SECONDS)
            chunk = os.read(reading, 16) if ready else b""
            if not chunk:
                with open(log, encoding="utf-8", errors="replace") as errors:
                    why = "ended" if ready else f"took no connections within {START_SECONDS} s"
                    raise XDisplayFailed(f"Xvfb {why}: {errors.read().strip()}")
            said += chunk
        return int(said)

    def __exit__(self, *_):
        if self.server is not None:
            self.server.terminate()
            try:
                self.server.wait(STOP_SECONDS)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
        if self.folder is not None:
            shutil.rmtree(self.folder, ignore_errors=True)


def main(command):
    """Runs `command` on a display of its own; returns its status."""
    if command[:1] == ["--"]:
        command = command[1:]
    if not command:
        sys.exit(f"usage: {sys.argv[0]} COMMAND [ARGUMENT...]")
    # Ended from outside (a time-out, say), the display ends too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    with XDisplay() as display:
        status = subprocess.run(command, env=display.environment).returncode
    return status if status >= 0 else 128 - status  # as a shell says a signal's end


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
