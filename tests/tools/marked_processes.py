"""What the tests of the project's tools use to start a tool and find every
process it left: the tool runs with a mark of its own in its environment,
which every process it starts inherits, wherever it goes (a session of its
own, a parent that is gone)."""

import os
import signal
import subprocess
import time
import uuid
from pathlib import Path

MARK_NAME = "VEREVU_TOOL_TEST_MARK"


def new_mark():
    return uuid.uuid4().hex


def marked(mark):
    """{pid: command line} of the running processes that carry the mark
    (zombies, already ended, are not counted)."""
    entry = f"{MARK_NAME}={mark}".encode()
    found = {}
    for folder in Path("/proc").iterdir():
        if not folder.name.isdigit():
            continue
        try:
            if entry not in (folder / "environ").read_bytes().split(b"\0"):
                continue
            stat = (folder / "stat").read_bytes()
            if stat[stat.rindex(b")") + 2:].split()[0] == b"Z":
                continue
            found[int(folder.name)] = (folder / "cmdline").read_bytes().replace(b"\0", b" ").decode().strip()
        except OSError:
            continue
    return found


def wait_until(condition, seconds, step=0.05):
    """Whether condition() came true within the given seconds."""
    deadline = time.monotonic() + seconds
    while True:
        if condition():
            return True
        if time.monotonic() >= deadline:
            return False
        time.sleep(step)


def start(command, mark, env=None, **options):
    """Starts a tool in a session and process group of its own, as a shell
    starts a command in the foreground of a terminal: SIGINT has its
    default action (a test runner may have it ignored), and a signal sent to
    the group reaches what the tool runs in it, as Ctrl+C does."""
    environment = dict(os.environ if env is None else env)
    environment[MARK_NAME] = mark
    return subprocess.Popen(command, env=environment, start_new_session=True,
                            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL), **options)


def kill_marked(mark):
    """Ends what a failed test left running, so that it burdens no other test."""
    for _ in range(50):
        left = marked(mark)
        if not left:
            return
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        time.sleep(0.1)


def end_all(mark, *tools):
    """Ends the tools a test started and whatever they left running, so
    that a failed test burdens no other."""
    for tool in tools:
        if tool.poll() is None:
            tool.kill()
            tool.wait()
        for stream in (tool.stdout, tool.stderr):
            if stream is not None:
                stream.close()
    kill_marked(mark)
