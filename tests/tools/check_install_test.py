#!/usr/bin/env python3
"""tools/check-install never writes, moves or replaces the build folder's
list of installed files (install_manifest.txt, the user's list for
uninstalling; its contents, inode, owner, permissions and times are
compared), and leaves none where there was none: after a check that
passes (of a folder given as it is or relative to the folder it is called
from), one that fails, one run by another user than the list's owner (as
after a "sudo cmake --install"), and one ended by SIGKILL (to its process or
to its whole process group), SIGTERM or Ctrl+C at several moments; where it
cannot install, or a tool it needs is missing, it says why in a line of its
own; and whatever way it ends, nothing it started (the installed program
included) is left running, and its temporary folder is gone.

    check_install_test.py SOURCE_DIR BUILD_DIR"""

import os
import pwd
import re
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from marked_processes import end_all, kill_marked, marked, new_mark, start, wait_until  # noqa: E402

SOURCE = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
BUILD = Path(sys.argv[2]) if len(sys.argv) > 2 else SOURCE / "build"
TOOL = SOURCE / "tools" / "check-install"
MANIFEST = BUILD / "install_manifest.txt"
PLANTED = b"/usr/local/bin/verevu2014\n/usr/local/share/man/man1/verevu2014.1"

INSTALLING = "cmake -DCMAKE_INSTALL_PREFIX="
PROGRAM = "/install prefix/bin/verevu2014"


def snapshot():
    """Everything a write, a move or a replacement of the list changes."""
    try:
        info = os.lstat(MANIFEST)
    except FileNotFoundError:
        return None
    return {"contents": MANIFEST.read_bytes(), "inode": info.st_ino, "mode": stat.filemode(info.st_mode),
            "owner": (info.st_uid, info.st_gid), "modified": info.st_mtime_ns, "changed": info.st_ctime_ns}


def plant(owner=(0, 0)):
    """A list as an earlier install left it, with an owner, permissions and
    a time of its own."""
    MANIFEST.write_bytes(PLANTED)
    os.chown(MANIFEST, *owner)
    os.chmod(MANIFEST, 0o640)
    os.utime(MANIFEST, ns=(1718204400 * 10**9, 1718204400 * 10**9))
    return snapshot()


class CheckInstall(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Whatever list the build folder holds is the user's: kept aside, and
        # put back at the end, whatever the check under test does to it.
        cls.users_list = tempfile.TemporaryDirectory()
        cls.kept = Path(cls.users_list.name) / "install_manifest.txt"
        if MANIFEST.exists():
            subprocess.run(["cp", "-a", MANIFEST, cls.kept], check=True)

    @classmethod
    def tearDownClass(cls):
        if cls.kept.exists():
            subprocess.run(["cp", "-a", cls.kept, MANIFEST], check=True)
        else:
            MANIFEST.unlink(missing_ok=True)
        cls.users_list.cleanup()

    def setUp(self):
        self.mark = new_mark()
        self.work = tempfile.TemporaryDirectory()
        self.tmp = Path(self.work.name) / "tmp"
        self.tmp.mkdir()
        self.env = dict(os.environ, TMPDIR=str(self.tmp))

    def tearDown(self):
        kill_marked(self.mark)
        self.work.cleanup()

    def check(self, env=None, user=None, folder=BUILD, cwd=None):
        command = [TOOL, folder]
        if user is not None:
            command = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups", *command]
        done = subprocess.run(command, env=dict(self.env if env is None else env, **{"VEREVU_TOOL_TEST_MARK": self.mark}),
                              cwd=cwd, capture_output=True, text=True, timeout=600)
        return done.returncode, done.stdout + done.stderr

    def assert_nothing_left(self, output=""):
        self.assertEqual(marked(self.mark), {}, f"left running\n{output}")
        self.assertEqual(list(self.tmp.rglob("*")), [], f"the temporary folder was left\n{output}")

    def test_a_check_that_passes_touches_no_list(self):
        # The second is called as "cd build && ../tools/check-install .".
        for before, folder, cwd in [("planted", BUILD, None), ("none", ".", BUILD)]:
            with self.subTest(before=before, folder=folder):
                self.tmp = Path(tempfile.mkdtemp(dir=self.work.name))
                self.env["TMPDIR"] = str(self.tmp)
                if before == "planted":
                    planted = plant()
                else:
                    MANIFEST.unlink(missing_ok=True)
                    planted = None
                status, output = self.check(folder=folder, cwd=cwd)
                self.assertEqual(status, 0, output)
                self.assertEqual(snapshot(), planted)
                self.assert_nothing_left(output)

    def test_a_check_that_fails_after_its_install_touches_no_list(self):
        planted = plant()
        tools = Path(self.work.name) / "bin"
        tools.mkdir()
        validator = tools / "desktop-file-validate"
        validator.write_text('#!/bin/sh\necho "the entry is refused"\nexit 1\n')
        validator.chmod(0o755)
        status, output = self.check(env=dict(self.env, PATH=f"{tools}:{os.environ['PATH']}"))
        self.assertNotEqual(status, 0, output)
        self.assertIn("check-install: the entry is refused", output)
        self.assertEqual(snapshot(), planted)
        self.assert_nothing_left(output)

    def test_where_it_cannot_install_it_says_why_in_a_line_of_its_own(self):
        # A PATH that holds every command but desktop-file-validate.
        commands = Path(self.work.name) / "commands"
        commands.mkdir()
        for folder in os.environ["PATH"].split(os.pathsep):
            for found in Path(folder).glob("*") if Path(folder).is_dir() else []:
                if found.name != "desktop-file-validate" and not (commands / found.name).exists():
                    (commands / found.name).symlink_to(found)
        for case, script, relative, path, said in [
            ("a folder never configured", None, False, None, "{folder} is not a configured build folder"),
            ("one given relative to the folder it is called from", None, True, None,
             "{folder} is not a configured build folder"),
            ("an install script that writes its list otherwise",
             'file(WRITE "${CMAKE_INSTALL_PREFIX}/list.txt" "")\n', False, None,
             "{folder}.* does not write its list of installed files as"),
            ("a tool it needs missing", "", False, str(commands), "desktop-file-validate is missing"),
        ]:
            with self.subTest(case=case):
                folder = Path(tempfile.mkdtemp(dir=self.work.name))
                if script is not None:
                    (folder / "cmake_install.cmake").write_text(script)
                env = dict(self.env, **{"VEREVU_TOOL_TEST_MARK": self.mark})
                if path is not None:
                    env["PATH"] = path
                done = subprocess.run([TOOL, folder.name if relative else folder], env=env, cwd=folder.parent,
                                      capture_output=True, text=True, timeout=120)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, "")
                self.assertRegex(done.stderr, f"^check-install: {said.format(folder=re.escape(os.path.realpath(folder)))}[^\n]*\n$")
                self.assertEqual(sorted(folder.iterdir()), sorted(folder / name for name in
                                                                  ([] if script is None else ["cmake_install.cmake"])))
                self.assert_nothing_left(done.stderr)

    def test_another_users_list_is_left_to_its_owner(self):
        # The README's system-wide install leaves root's list; the user then
        # checks the build.
        if os.geteuid() != 0:
            self.skipTest("needs root, to run the check as another user than the list's owner")
        user = pwd.getpwnam("nobody")
        # That user must reach the tool and the build folder itself: a clone
        # in a folder other users cannot enter leaves nothing to check.
        reach = subprocess.run(["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups",
                                "sh", "-c", 'test -x "$1" && test -r "$2/cmake_install.cmake"', "sh", TOOL, BUILD],
                               capture_output=True)
        if reach.returncode != 0:
            self.skipTest(f"{user.pw_name} cannot reach {TOOL} and {BUILD} (a folder on the way that other users "
                          "cannot enter)")
        planted = plant(owner=(0, 0))
        os.chmod(self.work.name, 0o711)
        os.chown(self.tmp, user.pw_uid, user.pw_gid)
        home = Path(self.work.name) / "home"
        home.mkdir()
        os.chown(home, user.pw_uid, user.pw_gid)
        status, output = self.check(env=dict(self.env, HOME=str(home), USER=user.pw_name, LOGNAME=user.pw_name),
                                    user=user)
        self.assertEqual(status, 0, output)
        self.assertEqual(snapshot(), planted)
        self.assert_nothing_left(output)

    def test_however_the_check_ends_it_touches_no_list_and_leaves_nothing(self):
        # A SIGKILL to the whole process group is how `timeout -s KILL` and
        # a CI job's time limit end a job.
        for stop, moment in [
            (signal.SIGKILL, None),
            (signal.SIGKILL, INSTALLING),
            (signal.SIGKILL, PROGRAM),
            ("group SIGKILL", None),
            ("group SIGKILL", INSTALLING),
            ("group SIGKILL", PROGRAM),
            (signal.SIGTERM, PROGRAM),
            ("Ctrl+C", INSTALLING),
        ]:
            with self.subTest(stop=stop, moment=moment):
                self.mark = new_mark()
                self.tmp = Path(tempfile.mkdtemp(dir=self.work.name))
                self.env["TMPDIR"] = str(self.tmp)
                planted = plant()
                self.end_check(stop, moment)
                self.assertEqual(snapshot(), planted)

    def end_check(self, stop, moment):
        tool = start([TOOL, BUILD], self.mark, self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            if moment is not None:
                reached = wait_until(lambda: any(moment in c for c in marked(self.mark).values()), 300, step=0.01)
                self.assertTrue(reached, f"never saw {moment!r} running")
            if stop == "Ctrl+C":
                os.killpg(tool.pid, signal.SIGINT)
            elif stop == "group SIGKILL":
                os.killpg(tool.pid, signal.SIGKILL)
            else:
                tool.send_signal(stop)
            output = tool.communicate(timeout=60)[0].decode(errors="replace")
            if stop in (signal.SIGKILL, "group SIGKILL"):
                self.assertTrue(wait_until(lambda: not marked(self.mark), 30),
                                f"left running after SIGKILL: {marked(self.mark)}")
            else:
                self.assertNotEqual(tool.returncode, 0, output)
            self.assert_nothing_left(output)
        finally:
            end_all(self.mark, tool)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
