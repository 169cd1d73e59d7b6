#!/usr/bin/env python3
"""tools/run-contained ends a run only on what is meant for it: a signal that
a process of the run sends its parent (the keeper, once that process is
adopted) never ends it, and a command that starts an X server as a daemon
runs to its end. However the run is killed (SIGKILL to the tool's process,
to its whole process group, or to the keeper alone), nothing it started
keeps running and its temporary folder is gone; where the tool's process and
the keeper are both killed, the next run removes the folder left, and only
that one."""

import os
import signal
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from marked_processes import end_all, kill_marked, marked, new_mark, start, wait_until  # noqa: E402

TOOL = Path(__file__).resolve().parents[2] / "tools" / "run-contained"
# Long enough never to end during a test on its own.
COMMAND = "sleep 3101"
IN_A_SESSION_OF_ITS_OWN = "sleep 3102"
RAN = "ran to its end"


class RunContained(unittest.TestCase):
    def setUp(self):
        self.mark = new_mark()
        self.work = tempfile.TemporaryDirectory()
        self.tmp = Path(self.work.name)
        self.env = dict(os.environ, TMPDIR=str(self.tmp))

    def tearDown(self):
        kill_marked(self.mark)
        self.work.cleanup()

    def run_tool(self, script, shell="sh"):
        tool = start([TOOL, shell, "-c", script], self.mark, self.env, stdout=subprocess.PIPE,
                     stderr=subprocess.STDOUT, text=True)
        output, _ = tool.communicate(timeout=120)
        return tool.returncode, output

    def assert_nothing_left(self, output=""):
        self.assertTrue(wait_until(lambda: not marked(self.mark), 30), f"left running: {marked(self.mark)}\n{output}")
        self.assertEqual(list(self.tmp.iterdir()), [], f"the temporary folder was left\n{output}")

    def test_a_signal_a_process_of_the_run_sends_its_parent_never_ends_the_run(self):
        # The keeper takes a pending stop before the command's end (the
        # lower signal first), so a keeper that took one for its own would
        # end the run with 128 + its number every time.
        for signo in [signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGPIPE, signal.SIGCHLD,
                      signal.SIGTERM, signal.SIGHUP, signal.SIGINT]:
            with self.subTest(signal=signo.name):
                status, output = self.run_tool(f'kill -s {signo.name[3:]} "$PPID" && echo "{RAN}"')
                self.assertEqual((status, output), (0, RAN + "\n"))
                self.assert_nothing_left(output)

    def test_a_command_that_starts_an_x_server_as_a_daemon_runs_to_its_end(self):
        # Started with SIGUSR1 ignored, the server tells its parent that it
        # is ready; it starts once its starter has gone, as a daemon does,
        # so that its parent is the keeper. The command ends once the server
        # answers a client, after that signal.
        script = r'''
            set -eu
            ( ( trap "" USR1
                while read -r _ _ _ parent _ <"/proc/$BASHPID/stat"; [ "$parent" != "$VEREVU_RUN_CONTAINED_PID" ]; do
                  sleep 0.01
                done
                exec Xvfb -displayfd 3 -nolisten tcp 3>"$TMPDIR/display" >/dev/null 2>&1 ) & )
            until [ -s "$TMPDIR/display" ]; do sleep 0.05; done
            xdpyinfo -display ":$(cat "$TMPDIR/display")" >/dev/null
            echo "''' + RAN + '"'
        status, output = self.run_tool(script, shell="bash")
        self.assertEqual((status, output), (0, RAN + "\n"))
        self.assert_nothing_left(output)

    def test_however_the_run_is_killed_nothing_is_left(self):
        for killed in ["the tool's process", "its process group", "the keeper"]:
            with self.subTest(killed=killed):
                self.mark = new_mark()
                tool = start([TOOL, "sh", "-c", f'setsid {IN_A_SESSION_OF_ITS_OWN} & mkdir "$TMPDIR/made" && '
                              f'echo "$VEREVU_RUN_CONTAINED_PID" && exec {COMMAND}'],
                             self.mark, self.env, stdout=subprocess.PIPE, text=True)
                try:
                    keeper = int(tool.stdout.readline())
                    needed = [COMMAND, IN_A_SESSION_OF_ITS_OWN]
                    self.assertTrue(wait_until(lambda: all(c in marked(self.mark).values() for c in needed), 30),
                                    f"never saw {needed} running: {marked(self.mark)}")
                    if killed == "the tool's process":
                        tool.kill()
                    elif killed == "its process group":
                        os.killpg(tool.pid, signal.SIGKILL)
                    else:
                        os.kill(keeper, signal.SIGKILL)
                    tool.wait(timeout=60)
                    if killed == "the keeper":
                        self.assertEqual(tool.returncode, 128 + signal.SIGKILL)
                    self.assert_nothing_left()
                finally:
                    end_all(self.mark, tool)

    def test_the_next_run_removes_the_folder_of_a_run_whose_two_processes_were_killed(self):
        going = start([TOOL, "sh", "-c", f'echo "$TMPDIR" && exec {COMMAND}'], self.mark, self.env,
                      stdout=subprocess.PIPE, text=True)
        killed = start([TOOL, "sh", "-c", 'echo "$VEREVU_RUN_CONTAINED_PID $TMPDIR" && exec sleep 3103'], self.mark,
                       self.env, stdout=subprocess.PIPE, text=True)
        try:
            going_folder = Path(going.stdout.readline().strip())
            keeper, killed_folder = killed.stdout.readline().split()
            # Both at once: each held still first, so that neither acts on
            # the other's end.
            for pid in (int(keeper), killed.pid):
                os.kill(pid, signal.SIGSTOP)
            for pid in (int(keeper), killed.pid):
                os.kill(pid, signal.SIGKILL)
            killed.wait(timeout=60)
            self.assertTrue(wait_until(lambda: int(keeper) not in marked(self.mark), 30))
            self.assertEqual(sorted(self.tmp.iterdir()), sorted([going_folder, Path(killed_folder)]))

            status, output = self.run_tool("true")
            self.assertEqual(status, 0, output)
            self.assertEqual(list(self.tmp.iterdir()), [going_folder])
            going.terminate()
            self.assertEqual(going.wait(timeout=60), 128 + signal.SIGTERM)
            self.assertEqual(list(self.tmp.iterdir()), [])
        finally:
            end_all(self.mark, going, killed)


if __name__ == "__main__":
    unittest.main()
