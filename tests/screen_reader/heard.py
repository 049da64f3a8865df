"""One short game played as a blind player meets it, with the screen reader Orca listening at
the accessibility bus (AT-SPI): the web site in Firefox and in Chromium, and the native game in
a VTE terminal (lxterminal). The game is examined of tests/data/games.json (the start, the
name, a word re-asked, examine), then quit; at each step two checks: the lines of the game's
update reach the bus once and in order, and Orca speaks each of them once and in order.

Each target plays alone, on an X display of its own and under dbus-run-session, with the
accessibility bus on and Orca writing what it says to its debug log instead of a sound card.
Every wait is bounded: a bus, a browser or an Orca that does not come up fails the target with
a message saying so. The bus's events and Orca's log are kept in the logs folder.

Run with Debian's python, which has pyatspi (python3-pyatspi, gir1.2-atspi-2.0), with xvfb,
dbus, at-spi2-core, orca, xdotool, firefox-esr, chromium and lxterminal installed:

    /usr/bin/python3 tests/screen_reader/heard.py --game build/play/tumblewood \\
        --site build/web/site --logs build/screen-reader [firefox chromium terminal]
"""

import argparse
import contextlib
import json
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty
from dataclasses import dataclass

HERE = os.path.dirname(os.path.abspath(__file__))
from drivers import game_text, games, x_terminal
from drivers.processes import Children
from drivers.waiting import WaitFailed, wait_for
from drivers.x_display import XDisplay


def lines_of(text):
    """The non-blank lines of a text, their blanks collapsed."""
    return [" ".join(line.split()) for line in text.split("\n") if line.strip()]


# The steps played; the name is short, as each key is typed at a screen reader's pace.
GAME = games.steps("examined", "quit", name="Bo")

STARTUP_SECONDS = 60  # for the bus, Orca and the target to come up
STEP_SECONDS = 30  # for a step's lines to reach the bus and be spoken
QUIET_SECONDS = 1.5  # then with nothing new, for anything that comes late or twice
TARGET_SECONDS = 300  # for a whole target, in its own session

# What GTK, Firefox and Chromium need to put themselves on the accessibility bus.
ACCESSIBLE_ENVIRONMENT = {
    "NO_AT_BRIDGE": "0",
    "GTK_A11Y": "atspi",
    "GNOME_ACCESSIBILITY": "1",
    "ACCESSIBILITY_ENABLED": "1",
}

# A fresh Firefox profile opens no first-run pages and asks nothing.
FIREFOX_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.policy.firstRunURL": "",
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.enabled": False,
}


class FailedTarget(AssertionError):
    """A target whose game was not heard whole, or that did not come up; as are the drivers'
    failures (a wait whose time ran out, an X program that failed)."""


# ---- The targets ----------------------------------------------------------------------------
def firefox(args, address, home):
    profile = os.path.join(home, "firefox")
    os.mkdir(profile)
    with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as prefs:
        for name, value in FIREFOX_PREFERENCES.items():
            prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
    # With a window (under Xvfb): a headless Firefox is not on the bus.
    return ["firefox-esr", "--no-remote", "--new-instance", "--profile", profile,
            "-width", "1280", "-height", "1000", address]


def chromium(args, address, home):
    from drivers.selenium_browsers import CHROMIUM_FLAGS  # the tests' Chromium, with a window

    flags = [flag for flag in CHROMIUM_FLAGS if flag != "--headless"]
    return ["chromium", *flags, "--force-renderer-accessibility",
            f"--user-data-dir={home}/chromium", "--window-position=0,0",
            "--window-size=1280,1000", address]


def terminal(args, address, home):
    return x_terminal.lxterminal_command(os.path.dirname(os.path.abspath(args.game)))


@dataclass
class Target:
    command: object  # (args, the site's address, a home folder) -> the command line
    program: str
    window_class: str
    start: object  # (args) -> xdotool's commands that start the game, after a click
    web: bool  # the site, in a browser; else the native game


def reload(args):
    """The site, once it is up, starts again with a reload, now that the page has the focus."""
    return [["key", "F5"]]


def from_shell(args):
    """The native game is started from the shell, as a player does."""
    return typing(f"./{os.path.basename(args.game)}\n")


TARGETS = {
    "firefox": Target(firefox, "firefox-esr", "firefox", reload, web=True),
    "chromium": Target(chromium, "chromium", "chromium", reload, web=True),
    "terminal": Target(terminal, "lxterminal", "lxterminal", from_shell, web=False),
}
# The page's own line after the game's last.
GAME_OVER = game_text.line("web_game_over")
TYPING_DELAY_MS = 60  # between the keys typed: a screen reader speaks as they come


def typing(text):
    """xdotool's commands that type `text`, a line feed being the Enter key."""
    return x_terminal.key_commands(text, TYPING_DELAY_MS)


# ---- What was heard -------------------------------------------------------------------------
def events_in(text):
    """The events of a piece of the listener's log, but for a line cut at either end."""
    records = []
    for line in text.splitlines():
        with contextlib.suppress(json.JSONDecodeError):
            records.append(json.loads(line))
    return records


# What a live region's text holds in the place of each element added to it.
OBJECT = "\ufffc"


def bus_text(records):
    """The text that reached the bus: each element added to a live region of the page, whole,
    and what a terminal's text gained, a line apart where an insertion does not go on from the
    last one."""
    pieces = []
    end = None  # where the terminal's last insertion ended
    for index, record in enumerate(records):
        text = record.get("text") or ""
        if in_live_region(record, "object:children-changed:add"):
            pieces.append(text + "\n")
        elif live_text(record) and not added_next(records[index + 1:], text):
            pieces.append(text + "\n")
        elif record["type"] == "object:text-changed:insert" and record["source"] == "terminal":
            pieces.append(text if record["offset"] == end else "\n" + text)
            end = record["offset"] + len(text)
    return "".join(pieces)


def in_live_region(record, kind):
    return (record["type"] == kind and record.get("document")
            and record.get("live") in ("polite", "assertive"))


def live_text(record):
    """Whether `record` is an element's text inserted in a live region (not the mark of an
    element added)."""
    return (in_live_region(record, "object:text-changed:insert")
            and (record.get("text") or "").strip(OBJECT) != "")


def added_next(records, text):
    """Whether the element whose text is `text` is told as added to a live region among
    `records`, before the next text inserted in one. Chromium tells an element added to a
    live region twice: its text inserted, then the element added. On a busy machine it now and
    then tells only the first, which is then the element's one arrival at the bus. Firefox
    tells only the second."""
    for record in records:
        if live_text(record):
            return False
        if in_live_region(record, "object:children-changed:add") and record.get("text") == text:
            return True
    return False


UTTERANCE = " - SPEECH OUTPUT: '"
# The end of an utterance: its closing quote, then the voice, if any, to the end of the line.
UTTERANCE_END = re.compile(r"' ?(\[?\{.*)?$")
LOG_INDENT = " " * len("00:00:00.000000 - ")  # before each further line of an entry


def utterances(log):
    """What Orca said, one string per utterance, from its debug log."""
    said, current = [], None
    for line in log.split("\n"):
        if current is None:
            at = line.find(UTTERANCE)
            if at < 0:
                continue
            current, line = [], line[at + len(UTTERANCE):]
        else:
            line = line.removeprefix(LOG_INDENT)
        end = UTTERANCE_END.search(line)
        if end:
            current.append(line[:end.start()])
            said.append("\n".join(current))
            current = None
        else:
            current.append(line)
    return said


def problems(expected, heard, where):
    """What is wrong, if anything, with how `heard` holds the expected lines: each must be
    there once, and in their order."""
    found = []
    for line in expected:
        count = heard.count(line)
        if count != 1:
            found.append(f"{where}, {count} times: {line!r}")
    places = [heard.index(line) for line in expected if line in heard]
    if places != sorted(places):
        found.append(f"{where}, out of order: " + " | ".join(heard))
    return found


def abridged(lines, width=60):
    def short(line):
        return line if len(line) <= width else line[:width - 3] + "..."

    if len(lines) <= 3:
        return " / ".join(f'"{short(line)}"' for line in lines)
    return f'"{short(lines[0])}" / ... / "{short(lines[-1])}" ({len(lines)} lines)'


# ---- The session ----------------------------------------------------------------------------
class GrowingFile:
    """A log that another process writes; `mark` notes its end, `since` reads on from there."""

    def __init__(self, path):
        self.path = path

    def mark(self):
        return os.path.getsize(self.path) if os.path.exists(self.path) else 0

    def since(self, mark):
        if not os.path.exists(self.path):
            return ""
        with open(self.path, "rb") as log:
            log.seek(mark)
            return log.read().decode("utf-8", errors="replace")


def wait_while_running(what, condition, seconds, process, name):
    """Waits for `condition`, failing at once if `process` (`name`) ends first."""

    def look():
        if condition():
            return True
        if process.poll() is not None:
            raise FailedTarget(f"{name} ended with status {process.returncode}")
        return False

    wait_for(what, look, seconds, interval=0.2)


def settle(*logs):
    """Waits until the logs have been still for a while (for at most STEP_SECONDS), so that
    what comes late is not taken for the next step's."""
    deadline = time.monotonic() + STEP_SECONDS
    sizes = [log.mark() for log in logs]
    while time.monotonic() < deadline:
        time.sleep(QUIET_SECONDS)
        now = [log.mark() for log in logs]
        if now == sizes:
            return
        sizes = now


def listen(children, logs):
    """The bus's events, written to events.jsonl as they come."""
    events = GrowingFile(os.path.join(logs, "events.jsonl"))
    listener = children.start([sys.executable, os.path.join(HERE, "bus_events.py"),
                               events.path], stdout=subprocess.PIPE, text=True)
    started = {}
    reader = threading.Thread(target=lambda: started.update(line=listener.stdout.readline()),
                              daemon=True)
    reader.start()
    reader.join(STARTUP_SECONDS)
    if started.get("line", "").strip() != "listening":
        raise FailedTarget("could not listen at the accessibility bus: the listener "
                           f"{'did not start' if listener.poll() is None else 'failed'}")
    return events


def start_orca(children, logs, home):
    """Orca, with its speech going to its debug log. The log is a terminal, so that Orca
    writes each line at once; a thread copies it to orca.log."""
    speech = GrowingFile(os.path.join(logs, "orca.log"))
    reader, writer = pty.openpty()
    tty.setraw(writer)  # line feeds stay line feeds

    def copy():
        with open(speech.path, "ab") as log:
            with contextlib.suppress(OSError):
                while data := os.read(reader, 65536):
                    log.write(data)
                    log.flush()

    threading.Thread(target=copy, daemon=True).start()
    environment = dict(os.environ, SPEECHD_CMD="/bin/false",
                       SPEECHD_ADDRESS=f"unix_socket:{home}/no-speech-dispatcher")
    with open(os.path.join(logs, "orca.out"), "w", encoding="utf-8") as output:
        orca = children.start(["orca", "-u", os.path.join(home, "orca"), "--debug-file",
                               os.ttyname(writer), "-d", "braille", "-d", "braille-monitor"],
                              env=environment, stdout=output, stderr=subprocess.STDOUT)
    try:
        wait_while_running("Orca to start", lambda: "Screen reader on." in utterances(
            speech.since(0)), STARTUP_SECONDS, orca, "Orca")
    except AssertionError as failure:
        with open(os.path.join(logs, "orca.out"), encoding="utf-8") as output:
            raise FailedTarget(f"{failure}: {output.read().strip()}") from None
    return speech


def play(target, args, logs, home, children, stack):
    x_terminal.turn_on_accessibility_bus()
    events = listen(children, logs)
    speech = start_orca(children, logs, home)
    address = None
    if target.web:
        from drivers.static_host import hosted

        address = stack.enter_context(hosted(args.site)).address
    with open(os.path.join(logs, f"{target.program}.out"), "w", encoding="utf-8") as output:
        process = children.start(target.command(args, address, home), stdout=output,
                                 stderr=subprocess.STDOUT)
    wait_while_running(f"{target.program} to put text on the accessibility bus",
                       lambda: bus_text(events_in(events.since(0))), STARTUP_SECONDS, process,
                       target.program)
    x_terminal.click_into(target.window_class)
    settle(events, speech)

    failures = [problem for step in GAME for problem in play_step(step, target, args, events,
                                                                  speech)]
    if failures:
        raise FailedTarget("\n".join(failures))


def heard_since(marks, events, speech):
    """The bus's events since the marks, the lines they brought, and the lines Orca spoke."""
    records = events_in(events.since(marks[0]))
    spoken = lines_of("\n".join(utterances(speech.since(marks[1]))))
    return records, lines_of(bus_text(records)), spoken


def play_step(step, target, args, events, speech):
    """Types the step's keys (none: the target's way to start the game), shows what was
    heard, and says what is wrong with it: the lines of the update that the step brings must
    be heard in order, and the page's game-over line after the game's end."""
    expected = [line for _, text in step["shows"] for line in lines_of(text)]
    if target.web and step is GAME[-1]:
        expected.append(GAME_OVER)
    marks = events.mark(), speech.mark()
    keys = step["type"]
    for command in target.start(args) if keys is None else typing(keys):
        x_terminal.xdotool(*command)

    def all_heard():
        _, at_bus, spoken = heard_since(marks, events, speech)
        return all(line in at_bus and line in spoken for line in expected)

    with contextlib.suppress(WaitFailed):  # what is missing is told below, line by line
        wait_for(f"{step['does']} to be heard", all_heard, STEP_SECONDS, interval=0.2)
    settle(events, speech)
    records, at_bus, spoken = heard_since(marks, events, speech)
    found = problems(expected, at_bus, "at the bus") + problems(expected, spoken, "spoken")
    additions = sum(1 for record in records if record["type"].endswith(":add")
                    and record.get("live") in ("polite", "assertive"))
    inserts = sum(1 for record in records if record["type"].endswith(":insert")
                  and record["source"] == "terminal")
    print(f"  {step['does']}: {'ok' if not found else 'FAILED'}\n"
          f"    bus ({additions} added to the live region, {inserts} terminal inserts): "
          f"{abridged(at_bus)}\n"
          f"    Orca: {abridged(spoken)}", flush=True)
    return [f"{step['does']}: {problem}" for problem in found]


def inside(args):
    """One target, in the session that the outer run made for it."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"{args.inside}: out of time"))
    target = TARGETS[args.inside]
    logs = os.path.join(args.logs, args.inside)
    shutil.rmtree(logs, ignore_errors=True)
    os.makedirs(logs)
    with contextlib.ExitStack() as stack:
        home = stack.enter_context(tempfile.TemporaryDirectory(prefix="tumblewood-heard-"))
        os.environ.update(ACCESSIBLE_ENVIRONMENT, HOME=home, PS1="$ ")
        children = stack.enter_context(Children())
        try:
            play(target, args, logs, home, children, stack)
        except AssertionError as failure:
            print(f"{args.inside}: {failure}\n  (the logs are in {logs})", flush=True)
            return 1
    return 0


# ---- The outer run --------------------------------------------------------------------------
NEEDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake",
                     "needs.cmake")


def lacks_what_it_needs():
    """Whether this machine lacks a package that the targets call (cmake/needs.json's
    screen-reader use, checked by cmake/needs.cmake, which names them), or this python cannot
    import pyatspi."""
    if subprocess.run(["cmake", "-P", NEEDS, "check", "screen-reader"],
                      stdin=subprocess.DEVNULL).returncode != 0:
        return True
    if subprocess.run([sys.executable, "-c", "import pyatspi"], stdin=subprocess.DEVNULL,
                      capture_output=True).returncode != 0:
        print(f"cannot run: {sys.executable} cannot import pyatspi (python3-pyatspi, "
              "gir1.2-atspi-2.0): run it with Debian's /usr/bin/python3", file=sys.stderr)
        return True
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("targets", nargs="*", metavar="TARGET",
                        help=f"any of {', '.join(TARGETS)} (all by default)")
    parser.add_argument("--game", required=True, help="the native game")
    parser.add_argument("--site", required=True, help="the built web site")
    parser.add_argument("--logs", required=True, help="a folder for the logs")
    parser.add_argument("--inside", choices=TARGETS, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.inside:
        return inside(args)

    unknown = set(args.targets) - set(TARGETS)
    if unknown:
        parser.error(f"no such target: {', '.join(sorted(unknown))}")
    args.targets = args.targets or list(TARGETS)
    os.makedirs(args.logs, exist_ok=True)
    if lacks_what_it_needs():
        return 1
    failed = []
    for name in args.targets:
        began = time.monotonic()
        print(f"{name}:", flush=True)
        inside_command = [sys.executable, os.path.abspath(__file__), "--inside", name,
                          "--game", os.path.abspath(args.game), "--site",
                          os.path.abspath(args.site), "--logs", os.path.abspath(args.logs)]
        command = ["timeout", "--kill-after=10", str(TARGET_SECONDS), "dbus-run-session", "--",
                   *inside_command]
        # The session's own chatter (the bus daemons) goes to a file, shown only if the
        # target fails.
        chatter = os.path.join(args.logs, f"{name}-session.log")
        with open(chatter, "w", encoding="utf-8") as errors, XDisplay() as display:
            status = subprocess.run(command, stdin=subprocess.DEVNULL, stderr=errors,
                                    env=display.environment).returncode
        if status == 124:
            print(f"{name}: did not finish within {TARGET_SECONDS} s")
        if status != 0:
            with open(chatter, encoding="utf-8", errors="replace") as errors:
                print(f"{name}: the session's messages:\n{errors.read()}", end="")
        print(f"{name}: {'passed' if status == 0 else 'FAILED'} in "
              f"{time.monotonic() - began:.0f} s", flush=True)
        if status != 0:
            failed.append(name)
    if failed:
        print("a screen reader does not hear the game whole in: " + ", ".join(failed))
        return 1
    print("a screen reader hears every step whole, once and in order, in: "
          + ", ".join(args.targets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
