#!/usr/bin/env python3
"""tools/test-under-load on build folders of small CMake projects (one core,
one busy process for it): a run that passes leaves nothing running, also
of a folder given relative to the folder it is called from; a folder
without tests fails; and however the run is ended (SIGKILL to its process
or to its whole process group while it builds or while a test runs,
SIGTERM, Ctrl+C), its busy process, CTest, the test and what the test
started in a session of its own all end, the temporary folder goes, and a
SIGTERM or Ctrl+C ends the run within seconds, not at the end of a test."""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from marked_processes import end_all, kill_marked, marked, new_mark, start, wait_until  # noqa: E402

CHECKOUT = Path(__file__).resolve().parents[2]
TOOL = CHECKOUT / "tools" / "test-under-load"
BUSY = "sh -c while :; do :; done"
# Long enough never to end during a test on its own.
BUILDING = "sleep 3001"
TESTING = "sleep 3002"
IN_A_SESSION_OF_ITS_OWN = "sleep 3003"


def configure(root, body):
    """A configured build folder of a project whose CMakeLists.txt ends
    with body."""
    source = Path(root) / "source"
    source.mkdir()
    (source / "CMakeLists.txt").write_text(
        "cmake_minimum_required(VERSION 3.25)\nproject(small NONE)\nenable_testing()\n" + body)
    build = Path(root) / "build"
    subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja"], check=True, capture_output=True)
    return build


class TestUnderLoad(unittest.TestCase):
    def setUp(self):
        self.mark = new_mark()
        self.folder = tempfile.TemporaryDirectory()
        self.tmp = Path(self.folder.name) / "tmp"
        self.tmp.mkdir()
        # nproc counts one core: one busy process and one test at a time.
        self.env = dict(os.environ, OMP_NUM_THREADS="1", TMPDIR=str(self.tmp))

    def tearDown(self):
        kill_marked(self.mark)
        self.folder.cleanup()

    def run_tool(self, build, cwd=None):
        tool = start([TOOL, build, "1", "1"], self.mark, self.env, cwd=cwd,
                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        output, _ = tool.communicate(timeout=120)
        return tool.returncode, output

    def assert_nothing_left(self, output=""):
        self.assertEqual(marked(self.mark), {}, f"left running\n{output}")
        self.assertEqual(list(self.tmp.iterdir()), [], f"the temporary folder was left\n{output}")

    def test_a_passing_run_leaves_nothing_running(self):
        # The second as "cd build && ../tools/test-under-load .".
        build = configure(self.folder.name, 'add_test(NAME quick COMMAND sh -c "test -d \\"$TMPDIR\\"")\n')
        for folder, cwd in [(build, None), (".", build)]:
            with self.subTest(folder=folder):
                status, output = self.run_tool(folder, cwd)
                self.assertEqual(status, 0, output)
                self.assertIn("1 busy processes (1 per core)", output)
                self.assert_nothing_left(output)

    def test_a_build_folder_without_tests_fails(self):
        build = configure(self.folder.name, "")
        status, output = self.run_tool(build)
        self.assertNotEqual(status, 0, output)
        self.assertIn("No tests were found", output)
        self.assert_nothing_left(output)

    def test_however_the_run_ends_nothing_is_left(self):
        # A SIGKILL to the whole process group is how `timeout -s KILL` and
        # a CI job's time limit end a job.
        for stop, moment, status in [
            (signal.SIGKILL, BUILDING, None),
            (signal.SIGKILL, TESTING, None),
            ("group SIGKILL", BUILDING, None),
            ("group SIGKILL", TESTING, None),
            (signal.SIGTERM, BUILDING, 128 + signal.SIGTERM),
            (signal.SIGTERM, TESTING, 128 + signal.SIGTERM),
            ("Ctrl+C", TESTING, 128 + signal.SIGINT),
        ]:
            with self.subTest(stop=stop, moment=moment):
                self.mark = new_mark()
                with tempfile.TemporaryDirectory() as root:
                    self.end_run(root, stop, moment, status)

    def end_run(self, root, stop, moment, status):
        body = (f'add_test(NAME long COMMAND sh -c "setsid {IN_A_SESSION_OF_ITS_OWN} & exec {TESTING}")\n')
        if moment == BUILDING:
            body += f"add_custom_target(slow ALL COMMAND {BUILDING})\n"
        build = configure(root, body)
        tool = start([TOOL, build, "1", "1"], self.mark, self.env,
                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            needed = [moment] if moment == BUILDING else [TESTING, IN_A_SESSION_OF_ITS_OWN, BUSY]
            reached = wait_until(lambda: all(c in marked(self.mark).values() for c in needed), 120)
            self.assertTrue(reached, f"never saw {needed} running: {marked(self.mark)}")
            if moment == TESTING:
                self.assertIn("ctest", " ".join(marked(self.mark).values()))
            asked = time.monotonic()
            if stop == "Ctrl+C":
                os.killpg(tool.pid, signal.SIGINT)
            elif stop == "group SIGKILL":
                os.killpg(tool.pid, signal.SIGKILL)
            else:
                tool.send_signal(stop)
            tool.wait(timeout=60)
            took = time.monotonic() - asked
            if status is not None:
                self.assertEqual(tool.returncode, status)
                # The test would have run for 50 minutes.
                self.assertLess(took, 20, "the run did not end within seconds")
                self.assert_nothing_left()
            else:
                self.assertTrue(wait_until(lambda: not marked(self.mark), 30),
                                f"left running after SIGKILL: {marked(self.mark)}")
                self.assertEqual(list(self.tmp.iterdir()), [], "the temporary folder was left")
        finally:
            end_all(self.mark, tool)


if __name__ == "__main__":
    unittest.main()
