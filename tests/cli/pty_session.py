"""Runs a program on a pseudo-terminal the way a user at a keyboard would.

Usage: pty_session.py WORKDIR STEPS PROGRAM [ARGS...]
STEPS is a JSON list of ["expect", TEXT] (wait until the terminal has shown TEXT since the
previous expect) and ["send", TEXT] (type TEXT; "\\u0003" is Ctrl+C). Prints a first line
"STATUS ECHO" (the exit status, -1 when a signal ended the program; 1 when echo was on once
the program had ended, else 0), then the whole terminal output.
"""
import json
import os
import pty
import select
import sys
import termios
import time

TIMEOUT_SECONDS = 60


def main():
    workdir, steps = sys.argv[1], json.loads(sys.argv[2])
    argv = sys.argv[3:]
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(workdir)
        os.execv(argv[0], argv)
    output, seen = b"", 0
    for kind, text in steps:
        if kind == "send":
            os.write(fd, text.encode())
            continue
        deadline = time.monotonic() + TIMEOUT_SECONDS
        while output.find(text.encode(), seen) < 0 and time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 1)
            if ready:
                try:
                    output += os.read(fd, 4096)
                except OSError:
                    break
        found = output.find(text.encode(), seen)
        if found >= 0:
            seen = found + len(text)
    _, status = os.waitpid(pid, 0)
    # The terminal's settings outlive the program: they are what the next one gets.
    echo = bool(termios.tcgetattr(fd)[3] & termios.ECHO)
    while True:
        ready, _, _ = select.select([fd], [], [], 0.2)
        if not ready:
            break
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        output += chunk
    code = os.WEXITSTATUS(status) if os.WIFEXITED(status) else -1
    sys.stdout.write("%d %d\n" % (code, int(echo)))
    sys.stdout.flush()
    sys.stdout.buffer.write(output)


main()
