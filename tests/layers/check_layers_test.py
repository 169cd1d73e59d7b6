#!/usr/bin/env python3
"""tools/check-layers on small trees: it refuses includes and links that go
up the stack, on either side of a floor and in whatever spelling reaches the
file (angle brackets, relative paths, macros, continued lines), and accepts
those that go down."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "check-layers"


def run(files, links):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        links_file = Path(root) / "layer-links.txt"
        links_file.write_text("".join(line + "\n" for line in links))
        done = subprocess.run([sys.executable, str(TOOL), root, str(links_file)],
                              capture_output=True, text=True)
        return done.returncode, done.stderr


LIBRARIES = [
    "src/platform verevu_platform Qt6::Core",
    "src/toolkit/drawing verevu_toolkit_drawing verevu_platform",
    "src/tournament verevu_tournament verevu_platform",
    "src/app verevu_app verevu_tournament verevu_toolkit_drawing",
]


class CheckLayers(unittest.TestCase):
    def test_a_stack_that_goes_down_passes(self):
        status, errors = run({
            "src/app/App.cpp": '#include "tournament/Tournament.h"\n#include "app/App.h"\n',
            "src/tournament/Tournament.cpp": '#include "platform/Folders.h"\n#include <QString>\n',
            "tests/tournament/TournamentTest.cpp": '#include "tournament/Tournament.h"\n',
            "tests/views/TableTest.cpp": '#include "app/App.h"\n',
            # What only looks like an include, a header beside the file, a
            # header of the build's and one outside src/ are no uses of a layer.
            "src/tournament/Query.cpp": ('// #include "app/App.h"\n/*\n#include "app/App.h"\n*/\n'
                                         'const char* text = R"(\n#include "app/App.h"\n)";\n'
                                         '#include "Local.h"\n#include <plist/plist.h>\n#include LIBPLIST_HEADER\n'
                                         '#include <QString>\n#include "../../tests/support/Helper.h"\n'),
            "src/tournament/Local.h": "",
            "src/plist/plist.h": "",
        }, LIBRARIES + ["tests/tournament tournament_tests verevu_tournament GTest::gtest"])
        self.assertEqual((status, errors), (0, ""))

    def test_what_goes_up_or_sideways_is_named(self):
        cases = [
            ({"src/platform/Window.cpp": '#include "app/App.h"\n'}, [],
             "src/platform/Window.cpp (platform) includes app/App.h (app)"),
            ({"src/toolkit/drawing/Module.h": '  #  include "toolkit/sizing/View.h"\n'}, [],
             "(toolkit/drawing) includes toolkit/sizing/View.h (toolkit/sizing)"),
            ({"src/tournament/Query.cpp": '#include "update/ResultsUpdate.h"\n'}, [],
             "(tournament) includes update/ResultsUpdate.h (update)"),
            ({"tests/drawing/DrawTest.cpp": '#include "app/App.h"\n'}, [],
             "(tests of toolkit/drawing) includes app/App.h (app)"),
            # Every spelling that reaches a file of src/ is checked, not only
            # "layer/File.h".
            ({"src/update/Download.cpp": '#include <views/ViewData.h>\n',
              "src/views/ViewData.h": ""}, [],
             "src/update/Download.cpp (update) includes views/ViewData.h (views)"),
            ({"src/update/Download.cpp": '#include "../views/ViewData.h"\n',
              "src/views/ViewData.h": ""}, [],
             "src/update/Download.cpp (update) includes ../views/ViewData.h (views)"),
            ({"src/update/Download.cpp": '#include "../views/NotMadeYet.h"\n'}, [],
             "(update) includes ../views/NotMadeYet.h (views)"),
            ({"src/update/Download.cpp": '#include "update/../views/ViewData.h"\n'}, [],
             "(update) includes update/../views/ViewData.h (views)"),
            ({"src/update/Download.cpp": '#include "./../app/App.h"\n', "src/app/App.h": ""}, [],
             "(update) includes ./../app/App.h (app)"),
            ({"tests/drawing/DrawTest.cpp": '#include "../../src/app/App.h"\n', "src/app/App.h": ""}, [],
             "(tests of toolkit/drawing) includes ../../src/app/App.h (app)"),
            ({"src/platform/Window.hpp": '#include_next <app/App.h>\n'}, [],
             "src/platform/Window.hpp (platform) includes app/App.h (app)"),
            ({"src/platform/Window.cpp": '#\\\n  include \\\n "app/App.h"\n'}, [],
             "src/platform/Window.cpp (platform) includes app/App.h (app)"),
            ({"src/platform/Window.cpp": '/* a comment */ # /* another */ include "app/App.h" // why\n'}, [],
             "src/platform/Window.cpp (platform) includes app/App.h (app)"),
            ({"src/platform/Window.cpp": '#define APP_HEADER <app/App.h>\n#include APP_HEADER\n'}, [],
             "src/platform/Window.cpp (platform) includes app/App.h (app)"),
            ({"src/platform/Window.cpp": '#include SOME_HEADER\n'}, [],
             "src/platform/Window.cpp (platform) has an include the check cannot follow: #include SOME_HEADER"),
            ({}, ["src/tournament verevu_tournament verevu_app"],
             "verevu_tournament (tournament) links verevu_app (app)"),
            ({}, ["tests/tournament tournament_tests verevu_app"],
             "tournament_tests (tests of tournament) links verevu_app (app)"),
        ]
        for files, links, expected in cases:
            with self.subTest(expected=expected):
                status, errors = run(files, LIBRARIES + links)
                self.assertEqual(status, 1)
                self.assertIn(expected, errors)


if __name__ == "__main__":
    unittest.main()
