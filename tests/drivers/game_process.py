"""What a running game's process shows through /proc: whether it sits asleep in `read` on
its standard input, as a game waiting for its player does."""

import os
import platform

# The read system call's number, to see the game blocked in it; other machines are not checked.
READ_SYSCALL = {"x86_64": 0, "aarch64": 63}


def not_asleep_in_read(pid, terminal_prefix="/dev/pts/"):
    """Why the game `pid` is not asleep reading standard input from a terminal, or None when
    it is: its standard input and output are terminals, it sleeps, and in `read` of fd 0."""
    for descriptor in (0, 1):
        target = os.readlink(f"/proc/{pid}/fd/{descriptor}")
        if not target.startswith(terminal_prefix):
            return f"its descriptor {descriptor} is {target}, not a terminal"
    with open(f"/proc/{pid}/stat") as stat:
        state = stat.read().rsplit(")", 1)[1].split()[0]
    if state != "S":
        return f"it is not asleep (state {state})"
    number = READ_SYSCALL.get(platform.machine())
    if number is not None:
        with open(f"/proc/{pid}/syscall") as syscall:
            call = syscall.read().split()
        if call[:2] != [str(number), "0x0"]:
            return f"it is not reading its standard input: {' '.join(call)}"
    return None
