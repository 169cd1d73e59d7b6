#!/usr/bin/env python3
"""The main window's form, compiled from a copy of its source with the build's
own command: the copy as it is compiles, and a copy that lacks the row of a
control stops the build with an error that names the control, for the
control's accessor and for the events the form binds on it.

Usage: form_rows_test.py <compile_commands.json of a configured build> <Window7Form.cpp>
"""

import json
import re
import shlex
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

COMPILE_COMMANDS = None
FORM_SOURCE = None


def compile_copy(text):
    """(exit status, compiler's messages) of checking `text` in place of the
    form's source, with the command the build compiles the form with."""
    entries = json.loads(Path(COMPILE_COMMANDS).read_text())
    entry = next(e for e in entries if Path(e["file"]).resolve() == Path(FORM_SOURCE).resolve())
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    with tempfile.TemporaryDirectory() as folder:
        copy = Path(folder) / "Window7Form.cpp"
        copy.write_text(text)
        command = []
        skip = False
        for argument in arguments:
            if skip:
                skip = False
                continue
            # What the build writes (the object and its dependency list).
            if argument in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if argument in ("-MD", "-MMD", "-c"):
                continue
            command.append(str(copy) if argument in (entry["file"], FORM_SOURCE) else argument)
        if str(copy) not in command:
            command.append(str(copy))
        done = subprocess.run(command + ["-fsyntax-only"], cwd=entry["directory"], capture_output=True, text=True)
        return done.returncode, done.stderr


def without_row(text, control):
    """The form's source less the row that declares `control`."""
    row = re.compile(r'^ *\{"[A-Za-z_]+", "' + re.escape(control) + r'", .*\},\n', re.MULTILINE)
    found = row.findall(text)
    assert len(found) == 1, f"one row declares {control}: {found}"
    return row.sub("", text)


class FormRows(unittest.TestCase):
    def test_the_form_as_it_is_compiles(self):
        status, messages = compile_copy(Path(FORM_SOURCE).read_text())
        self.assertEqual(status, 0, messages)

    def test_a_missing_row_stops_the_build_naming_its_control(self):
        status, messages = compile_copy(without_row(Path(FORM_SOURCE).read_text(), "Button_Anthem1"))
        self.assertNotEqual(status, 0)
        # The window lists the control for its accessor, and the form binds
        # its events: both say which control has no row.
        for refusal in ("lists a control that no row of kControls declares",
                        "kBindings binds an event of a control that no row of kControls declares"):
            self.assertIn(refusal, messages)
        self.assertRegex(messages, r'ListedControlWithARow<[^<>]*ControlName\{"Button_Anthem1"\}')
        self.assertRegex(messages, r'BindingOfARow<[^<>]*ControlName\{"Button_Anthem1"\}')


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    COMPILE_COMMANDS, FORM_SOURCE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
