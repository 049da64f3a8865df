"""Wine's console, on a terminal that tmux keeps: a tmux server of the test's own runs the
game in its one pane, types into it as a player does, and shows what the pane shows (the
screen), what scrolled off it (the history) and every byte written to the terminal (the
raw output).

Under wine a console program does not write to the terminal itself: wine's console draws
its own screen there, with cursor moves and line erases of its own, once the game first
reads. Until then the terminal is in line mode, where Enter is a line feed that the console
does not take for Enter, so keys are typed only once the console reads.

It speaks the console's verbs (console), expect looking at the screen (or at the output
file), where a row keeps no spaces at its end.

close() ends the tmux server and every process of the pane, whether the test passed or not.
Wine's own server and services are not the console's: wine starts them in sessions of their
own, for every program of the prefix, and run-under-wine.sh lets them end by themselves a
few seconds after the last program, so that the next test finds them still running. The
process that opens a console becomes the subreaper of what it starts, so that the tmux
server, which leaves its parent, stays below it: a test runner that ends a test that ran
out of time, with all below it, ends the console too.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess

from . import processes
from .console import Console
from .waiting import WaitFailed, wait_for

COLUMNS, ROWS = 132, 30
FIRST_START_SECONDS = 60  # the first start of wine makes its prefix
STEP_SECONDS = 15  # for the game to answer what was typed
EXIT_SECONDS = 10  # for the game to end


class WineConsole(Console):
    """The game (`command`, a list: the game after its emulator) at wine's console in a tmux
    pane, with its files in `work`, a folder of the test's own made afresh.

    `input_bytes`: the game's standard input is a pipe that holds them, and nothing typed
    reaches it. `output_to_file`: its standard output goes to a file (written()), and the
    console is only read. `survive_hangup`: the game ignores the hangup of its terminal, to
    meet the failed read, and its standard error goes to a file (errors()).

    At a Windows console the end of input is Ctrl-Z, then Enter."""

    END_OF_INPUT = "\x1a\n"
    wait_seconds = STEP_SECONDS

    def __init__(self, tmux, work, command, input_bytes=None, output_to_file=False,
                 survive_hangup=False):
        self._tmux = tmux
        self._socket = os.path.join(work, "tmux.socket")
        self._raw = os.path.join(work, "raw.out")
        self._status = os.path.join(work, "status")
        self.output_file = os.path.join(work, "game.out") if output_to_file else None
        self.error_file = os.path.join(work, "error.out") if survive_hangup else None
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        self._pane = self._server = None
        self._reads = False  # whether the console has been seen to read
        self._shown_once = False  # whether an expect has found what it waited for
        processes.become_subreaper()
        self._environment = {key: value for key, value in os.environ.items() if key != "TMUX"}
        # The terminal's text is UTF-8, to tmux and to wine's console alike.
        self._environment["LC_ALL"] = "C.UTF-8"
        try:
            self._start(command, self._shell_script(work, input_bytes))
        except BaseException:
            self.close()
            raise

    def _start(self, command, script):
        """Starts the tmux server with the pane's shell running `script` on `command`."""
        self.tmux("new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
                  "sh", "-c", script, "sh", *command)
        self.tmux("set-option", "-g", "remain-on-exit", "on")
        # The game's clearing only follows typed answers, so the raw capture, attached once
        # the game is running, sees every clearing.
        self.tmux("pipe-pane", "-o", f"cat >> {shlex.quote(self._raw)}")
        pane, server, self.terminal = self.tmux(
            "display-message", "-p", "#{pane_pid} #{pid} #{pane_tty}").split()
        # The pane's shell leads the process group of all that runs in the pane.
        self._pane, self._server = int(pane), int(server)

    def _shell_script(self, work, input_bytes):
        """The pane's shell: it runs the game and notes its exit status in a file, as tmux
        was seen, now and then, to leave the ended game unreaped for long. It then keeps the
        pane open: tmux notes a pane's end on its last row, which scrolls the screen up."""
        feed = redirect = keep_on_hangup = ""
        if input_bytes is not None:
            piped = os.path.join(work, "input")
            with open(piped, "wb") as file:
                file.write(input_bytes)
            feed = f"cat {shlex.quote(piped)} | "
        if self.output_file:
            redirect += f" >{shlex.quote(self.output_file)}"
        if self.error_file:
            keep_on_hangup = "trap '' HUP\n"
            redirect += f" 2>{shlex.quote(self.error_file)}"
        status = shlex.quote(self._status)
        return (f'{keep_on_hangup}{feed}"$@"{redirect}\n'
                f"echo $? >{status}.new\nmv {status}.new {status}\nexec sleep infinity")

    def tmux(self, *arguments):
        """Runs a tmux command on this console's server, and returns what it prints."""
        done = subprocess.run([self._tmux, "-S", self._socket, "-f", "/dev/null", *arguments],
                              env=self._environment, capture_output=True, check=False)
        if done.returncode != 0:
            raise AssertionError(f"tmux {' '.join(arguments)} failed with {done.returncode}: "
                                 f"{done.stderr.decode(errors='replace')}")
        return done.stdout.decode("utf-8", errors="replace")

    def type(self, text):
        """Types `text`: a line feed is Enter, and Ctrl-Z ("\\x1a") is Ctrl-Z. Waits first,
        the first time, until the console reads."""
        if not self._reads:
            self.wait_until_console_reads()
            # Wine leaves the terminal's signal keys on, so the terminal would take Ctrl-Z as
            # its suspend key before wine's console saw it. At a Windows console it is an
            # ordinary key.
            self.stty("susp", "undef")
            self._reads = True
        keys = {"\n": "Enter", "\x1a": "C-z"}
        for piece in re.split("([\n\x1a])", text):
            if piece in keys:
                self.tmux("send-keys", keys[piece])
            elif piece:
                self.tmux("send-keys", "-l", piece)

    def screen(self):
        """The pane's screen as it shows now, wrapped lines joined."""
        return self.tmux("capture-pane", "-p", "-J")

    def screen_and_history(self):
        """The screen and all that scrolled off it."""
        return self.tmux("capture-pane", "-p", "-J", "-S", "-")

    def raw_output(self):
        """Every byte written to the terminal since the game started, as text."""
        with open(self._raw, "rb") as raw:
            return raw.read().decode("utf-8", errors="replace")

    def written(self):
        """What the game has written to its output file so far, with Unix line ends."""
        return _read_text(self.output_file).replace("\r\n", "\n")

    def errors(self):
        """What the game has written to standard error."""
        return _read_text(self.error_file)

    def shown(self):
        """What the game shows: the screen, or with output_to_file what it wrote there."""
        return self.written() if self.output_file else self.screen()

    def shown_as(self, text):
        """How the screen shows `text`: without the spaces at the end of its lines."""
        if self.output_file:
            return text
        return "\n".join(line.rstrip(" ") for line in text.split("\n"))

    def expect(self, text, seconds=None):
        """As any console's, waiting longer the first time: the first start of wine makes
        its prefix."""
        before = super().expect(text, seconds or (
            STEP_SECONDS if self._shown_once else FIRST_START_SECONDS))
        self._shown_once = True
        return before

    def stty(self, *settings):
        """Sets the pane's terminal as `stty` would, and returns what it prints."""
        # Not as a controlling terminal: this process must not take the pane's terminal.
        terminal = os.open(self.terminal, os.O_RDONLY | os.O_NOCTTY)
        try:
            return subprocess.run(["stty", *settings], stdin=terminal, capture_output=True,
                                  check=True, text=True).stdout
        finally:
            os.close(terminal)

    def wait_until_console_reads(self, seconds=STEP_SECONDS):
        """Waits until wine's console has taken the terminal out of line mode, which it does
        when the game first reads."""
        wait_for("wine's console to take the terminal out of line mode (-icanon)",
                 lambda: "-icanon" in self.stty("-a").split(), seconds,
                 seen=lambda: self.stty("-a"))

    def end(self, seconds=None):
        """Waits for the game to end, and returns its exit status."""
        wait_for("the game to end", lambda: os.path.exists(self._status),
                 seconds or EXIT_SECONDS, seen=self._last_shown)
        with open(self._status) as status:
            return int(status.read())

    def _last_shown(self):
        """What the game shows, or why nothing shows once tmux has gone."""
        try:
            return self.shown()
        except AssertionError as gone:
            return str(gone)

    def hang_up(self):
        """Closes the terminal: the tmux server ends, and with it the pane."""
        self.tmux("kill-server")

    def close(self):
        """Ends the tmux server, which hangs up the pane, and then whatever of the pane and
        the server is still running."""
        subprocess.run([self._tmux, "-S", self._socket, "kill-server"], env=self._environment,
                       capture_output=True, check=False)
        if self._pane is None:
            return
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in self._left():
                _signal(pid, sig)
            try:
                wait_for("the console's processes to end", lambda: not self._left(),
                         processes.GRACE_SECONDS, seen=self._left)
                return
            except WaitFailed:
                continue

    def _left(self):
        """The processes still running of the pane's process group, and the tmux server."""
        left = set()
        for entry in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    state, _, group = stat.read().rsplit(")", 1)[1].split()[:3]
            except (OSError, ValueError):
                continue
            if state != "Z" and (int(group) == self._pane or int(entry) == self._server):
                left.add(int(entry))
        return left


def _signal(pid, sig):
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        pass


def _read_text(path):
    """The file's text, or nothing while it does not exist yet."""
    try:
        with open(path, "rb") as file:
            return file.read().decode("utf-8", errors="replace")
    except FileNotFoundError:
        return ""
