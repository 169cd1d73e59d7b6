#!/usr/bin/env python3
"""tools/check-layers on small trees: it refuses includes, links and include
folders that go up the stack, on either side of a floor and in whatever
spelling reaches the file (angle brackets, relative paths, macros, continued
lines, generator expressions), also between the parts of the platform layer,
and accepts those that go down; it fails when it reads no source or no
library; a plain build of a small CMake project runs it and fails on what
CMake adds (include folders, INTERFACE links, generator-expression links) and
on an include that goes up from one part of the platform to another; and the
built libraries of a small C++ project pass the check of their symbols until
one of them calls or reads, through a declaration written by hand, what only
a library above it or beside it defines."""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKOUT = Path(__file__).resolve().parents[2]
TOOL = CHECKOUT / "tools" / "check-layers"


def run(files, links):
    """Runs the check on a tree of files and a layer-links.txt of the given
    lines, where {root} stands for the tree's folder."""
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        links_file = Path(root) / "layer-links.txt"
        links_file.write_text("".join(line.replace("{root}", root) + "\n" for line in links))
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
            # Down the platform's parts, and from the layers above to any.
            "src/platform/windows/Window.cpp": '#include "platform/graphics/Picture.h"\n#include "platform/text/Text.h"\n',
            "src/platform/graphics/Picture.h": '#include "platform/system/Folders.h"\n',
            "src/plist/plistStore.cpp": '#include "platform/system/Files.h"\n',
            "tests/platform/WebTest.cpp": '#include "platform/web/WebView.h"\n',
        }, LIBRARIES + ["src/platform/system verevu_platform_system verevu_platform_text",
                        "src/platform/windows verevu_platform_windows verevu_platform_graphics verevu_platform_network",
                        "src/platform/web verevu_platform_web verevu_platform_windows",
                        "src/plist verevu_plist verevu_platform_system",
                        "tests/platform platform_tests verevu_platform verevu_platform_web",
                        "tests/tournament tournament_tests verevu_tournament GTest::gtest",
                        # Include folders and links that CMake adds, going
                        # down or staying in the layer.
                        "generated {root}/build/generated",
                        "include verevu_tournament {root}/src",
                        "include verevu_tournament {root}/build/generated",
                        "include verevu_tournament {root}/src/tournament",
                        "include verevu_tournament $<BUILD_INTERFACE:{root}/src/platform>",
                        "include verevu_tournament /usr/include/x86_64-linux-gnu/qt6",
                        "include verevu_app {root}/build/generated/toolkit/drawing",
                        "include verevu_app $<TARGET_PROPERTY:verevu_tournament,INTERFACE_INCLUDE_DIRECTORIES>",
                        "src/update verevu_update $<LINK_ONLY:verevu_platform> $<$<CONFIG:Debug>:Qt6::Core>"])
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
            # Between the platform's parts: up, and sideways on one floor.
            ({"src/platform/system/Signals.cpp": '#include "platform/windows/Dialogs.h"\n'}, [],
             "src/platform/system/Signals.cpp (platform/system) includes platform/windows/Dialogs.h (platform/windows)"),
            ({"src/platform/graphics/Picture.cpp": '#include "platform/network/HTTPSocket.h"\n'}, [],
             "(platform/graphics) includes platform/network/HTTPSocket.h (platform/network)"),
            ({"src/platform/windows/Window.cpp": '#include "Application.h"\n#include "../web/WebView.h"\n',
              "src/platform/windows/Application.h": "", "src/platform/web/WebView.h": ""}, [],
             "(platform/windows) includes ../web/WebView.h (platform/web)"),
            ({"src/platform/text/Text.cpp": '#include "platform/Platform.h"\n'}, [],
             "(platform/text) includes platform/Platform.h (platform)"),
            ({}, ["src/platform/system verevu_platform_system verevu_platform_windows",
                  "src/platform/windows verevu_platform_windows"],
             "verevu_platform_system (platform/system) links verevu_platform_windows (platform/windows)"),
            ({}, ["src/platform/windows verevu_platform_windows verevu_platform"],
             "verevu_platform_windows (platform/windows) links verevu_platform (platform)"),
            ({}, ["src/platform/text verevu_platform_text", "include verevu_platform_text {root}/src/platform/system"],
             "verevu_platform_text (platform/text) searches the include folder src/platform/system (platform/system)"),
            ({}, ["src/platform/sound verevu_platform_sound", "include verevu_platform_sound {root}/src/platform"],
             "verevu_platform_sound (platform/sound) searches the include folder src/platform (platform)"),
            ({}, ["src/tournament verevu_tournament verevu_app"],
             "verevu_tournament (tournament) links verevu_app (app)"),
            ({}, ["tests/tournament tournament_tests verevu_app"],
             "tournament_tests (tests of tournament) links verevu_app (app)"),
            # What CMake adds: links in generator expressions (a static
            # library's PRIVATE links reach its users as $<LINK_ONLY:...>),
            # include folders in or above a higher layer, in the generated
            # sources' mirror of src/, inside a generator expression, or
            # taken from a higher library.
            ({}, ["src/tournament verevu_tournament $<LINK_ONLY:verevu_app>"],
             "verevu_tournament (tournament) links verevu_app in $<LINK_ONLY:verevu_app> (app)"),
            ({}, ["src/platform verevu_platform $<$<CONFIG:Debug>:verevu_toolkit_drawing>"],
             "verevu_platform (platform) links verevu_toolkit_drawing in $<$<CONFIG:Debug>:verevu_toolkit_drawing>"),
            ({}, ["include verevu_tournament {root}/src/app"],
             "verevu_tournament (tournament) searches the include folder src/app (app)"),
            ({}, ["include verevu_toolkit_drawing {root}/src/toolkit"],
             "verevu_toolkit_drawing (toolkit/drawing) searches the include folder src/toolkit (toolkit/sizing)"),
            ({}, ["include verevu_platform {root}/src/update/../views"],
             "verevu_platform (platform) searches the include folder src/views (views)"),
            ({}, ["generated {root}/build/generated", "include verevu_platform {root}/build/generated/app"],
             "verevu_platform (platform) searches the include folder build/generated/app (app)"),
            ({}, ["include verevu_platform $<BUILD_INTERFACE:{root}/src/app>"],
             "verevu_platform (platform) searches the include folder src/app (app)"),
            ({}, ["include verevu_platform $<TARGET_PROPERTY:verevu_app,INTERFACE_INCLUDE_DIRECTORIES>"],
             "verevu_platform (platform) takes the include folders of verevu_app"),
            ({}, ["tests/tournament tournament_tests verevu_tournament", "include tournament_tests {root}/src/app"],
             "tournament_tests (tests of tournament) searches the include folder src/app (app)"),
        ]
        for files, links, expected in cases:
            with self.subTest(expected=expected):
                status, errors = run(files, LIBRARIES + links)
                self.assertEqual(status, 1)
                self.assertIn(expected, errors)

    def test_a_check_that_reads_no_source_or_no_library_fails(self):
        # The wrong folder or the links of another build would pass whatever
        # the code does.
        sources = {"src/tournament/Tournament.cpp": '#include "platform/Folders.h"\n'}
        cases = [
            ({}, LIBRARIES, "read no source: no file of a layer's folder under "),
            ({"src/main.cpp": "", "tools/Tool.cpp": "", "tests/tournament/TournamentTest.cpp": ""}, LIBRARIES,
             "read no source: no file of a layer's folder under "),
            (sources, [], "layer-links.txt names no target in a layer's folder of src/"),
            (sources, ["tools/artgen verevu_artgen Qt6::Core", "tests/tournament tournament_tests verevu_tournament"],
             "layer-links.txt names no target in a layer's folder of src/"),
        ]
        for files, links, expected in cases:
            with self.subTest(expected=expected, files=sorted(files)):
                status, errors = run(files, links)
                self.assertEqual(status, 1)
                self.assertIn(expected, errors)
        with tempfile.TemporaryDirectory() as root:
            (Path(root) / "src" / "tournament").mkdir(parents=True)
            (Path(root) / "src" / "tournament" / "Tournament.cpp").write_text("")
            missing = Path(root) / "build" / "layer-links.txt"
            done = subprocess.run([sys.executable, str(TOOL), root, str(missing)], capture_output=True, text=True)
            self.assertEqual(done.returncode, 1)
            self.assertIn(f"check-layers: cannot read the layers' links {missing}: No such file or directory",
                          done.stderr)


LAYERS = ["platform/system", "platform/windows", "platform", "plist", "toolkit/drawing", "tournament", "app"]

# A small CMake project of the layers' shape, built with the project's own
# helpers (cmake/Verevu.cmake): what its CMakeLists add is what the check reads.
PROJECT = """cmake_minimum_required(VERSION 3.25)
project(layers LANGUAGES NONE)
set(LAYERS {layers})
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VEREVU_GENERATED_DIR ${{CMAKE_BINARY_DIR}}/generated)
include({checkout}/cmake/Verevu.cmake)
foreach(layer IN LISTS LAYERS)
  add_subdirectory(src/${{layer}})
endforeach()
target_link_libraries(verevu_app INTERFACE verevu_tournament $<LINK_ONLY:verevu_platform>)
target_include_directories(verevu_tournament INTERFACE ${{PROJECT_SOURCE_DIR}}/src/plist)
{lines}
verevu_write_layer_links(${{CMAKE_BINARY_DIR}}/layer-links.txt ${{CMAKE_BINARY_DIR}}/layer-archives.txt)
verevu_check_layers_at_build(${{CMAKE_BINARY_DIR}}/layer-links.txt ${{CMAKE_BINARY_DIR}}/layer-archives.txt)
"""


@unittest.skipIf(shutil.which("cmake") is None, "no cmake")
class CheckAtBuild(unittest.TestCase):
    def build(self, lines, files=None):
        """(exit status, output) of configuring and building the project,
        with the given source files besides its CMakeLists."""
        with tempfile.TemporaryDirectory() as root:
            # A source the check reads, whatever else the test adds.
            files = dict({"src/tournament/Tournament.h": '#include "platform/Platform.h"\n'}, **(files or {}))
            for name, text in files.items():
                path = Path(root) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            for layer in LAYERS:
                folder = Path(root) / "src" / layer
                folder.mkdir(parents=True, exist_ok=True)
                (folder / "CMakeLists.txt").write_text(f"add_library(verevu_{layer.replace('/', '_')} INTERFACE)\n")
            (Path(root) / "CMakeLists.txt").write_text(
                PROJECT.format(checkout=CHECKOUT, layers=" ".join(LAYERS), lines="\n".join(lines)))
            build = Path(root) / "build"
            done = subprocess.run(["cmake", "-S", root, "-B", str(build), "-G", "Ninja"], capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            done = subprocess.run(["cmake", "--build", str(build)], capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def test_a_build_whose_stack_goes_down_passes(self):
        status, output = self.build([])
        self.assertEqual(status, 0, output)

    def test_a_build_fails_on_what_cmake_adds_going_up(self):
        # Each on a floor of its own: an INTERFACE link, a link in a generator
        # expression and an include folder, all reaching the application.
        status, output = self.build([
            "target_link_libraries(verevu_platform INTERFACE verevu_app)",
            "target_link_libraries(verevu_plist INTERFACE $<$<BOOL:1>:verevu_app>)",
            "target_include_directories(verevu_toolkit_drawing INTERFACE ${PROJECT_SOURCE_DIR}/src/app)",
        ])
        self.assertNotEqual(status, 0, output)
        for expected in ["verevu_platform (platform) links verevu_app (app)",
                         "verevu_plist (plist) links verevu_app in $<$<BOOL:1>:verevu_app> (app)",
                         "verevu_toolkit_drawing (toolkit/drawing) searches the include folder src/app (app)"]:
            self.assertIn(expected, output)

    def test_a_build_fails_on_an_include_up_the_platforms_parts(self):
        # The system part reaching a dialog of the windows part above it; the
        # same include the other way goes down and builds.
        files = {"src/platform/windows/Dialogs.h": "", "src/platform/system/Environment.h": ""}
        status, output = self.build([], dict(files, **{
            "src/platform/windows/Dialogs.cpp": '#include "platform/system/Environment.h"\n'}))
        self.assertEqual(status, 0, output)
        status, output = self.build([], dict(files, **{
            "src/platform/system/ShutdownSignals.cpp": '#include "platform/windows/Dialogs.h"\n'}))
        self.assertNotEqual(status, 0, output)
        self.assertIn("src/platform/system/ShutdownSignals.cpp (platform/system) includes "
                      "platform/windows/Dialogs.h (platform/windows)", output)


# A small C++ project of static libraries on four floors, built with the
# project's own helpers: a lower library calls down, inline functions and
# template instances from a shared header are defined (weakly) in every
# library that uses them, and a function that the lowest library defines
# weakly, and that it and the one above it use, is defined weakly at the top
# too. Each library has a Planted.cpp, empty until a test writes into it.
SYMBOLS_LAYERS = {
    "platform/system": {
        "Shared.h": """#pragma once
inline int sharedCount() { static int count; return ++count; }
template <typename T> T twice(T value) { return value + value; }
""",
        "System.cpp": """#include "platform/system/Shared.h"
int fallbackValue();
int systemValue() { return fallbackValue() + sharedCount() + twice(1); }
""",
        "Fallback.cpp": "__attribute__((weak)) int fallbackValue() { return 2; }\n",
    },
    "platform/graphics": {
        "Graphics.cpp": """#include "platform/system/Shared.h"
int systemValue();
int fallbackValue();
int graphicsValue() { return systemValue() + fallbackValue() + sharedCount() + twice(2); }
""",
    },
    "platform/network": {
        "Network.cpp": "int networkValue() { return 3; }\n",
    },
    "tournament": {
        "Tournament.cpp": """#include "platform/system/Shared.h"
int systemValue();
int graphicsValue();
__attribute__((weak)) int fallbackValue() { return 4; }
namespace tournament {
int roundCount = 7;
int higherThing() { return systemValue() + graphicsValue() + sharedCount() + twice(3); }
__attribute__((weak)) int weakThing() { return 5; }
}
""",
    },
}

SYMBOLS_PROJECT = """cmake_minimum_required(VERSION 3.25)
project(layers LANGUAGES CXX)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VEREVU_GENERATED_DIR ${{CMAKE_BINARY_DIR}}/generated)
include({checkout}/cmake/Verevu.cmake)
{libraries}
verevu_write_layer_links(${{CMAKE_BINARY_DIR}}/layer-links.txt ${{CMAKE_BINARY_DIR}}/layer-archives.txt)
verevu_check_layers_at_build(${{CMAKE_BINARY_DIR}}/layer-links.txt ${{CMAKE_BINARY_DIR}}/layer-archives.txt)
"""


@unittest.skipIf(shutil.which("cmake") is None or shutil.which("nm") is None, "no cmake or nm")
class CheckSymbols(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = Path(tempfile.mkdtemp())
        cls.addClassCleanup(shutil.rmtree, cls.root)
        libraries = []
        for layer, files in SYMBOLS_LAYERS.items():
            folder = cls.root / "src" / layer
            folder.mkdir(parents=True)
            for name, text in dict(files, **{"Planted.cpp": ""}).items():
                (folder / name).write_text(text)
            libraries.append(f"add_subdirectory(src/{layer})")
            sources = " ".join(name for name in sorted(files) if name.endswith(".cpp"))
            (folder / "CMakeLists.txt").write_text(
                f"verevu_add_library(verevu_{layer.replace('/', '_')} SOURCES {sources} Planted.cpp)\n")
        (cls.root / "CMakeLists.txt").write_text(
            SYMBOLS_PROJECT.format(checkout=CHECKOUT, libraries="\n".join(libraries)))
        cls.build_folder = cls.root / "build"
        done = subprocess.run(["cmake", "-S", cls.root, "-B", cls.build_folder, "-G", "Ninja"],
                              capture_output=True, text=True)
        assert done.returncode == 0, done.stdout + done.stderr

    def check(self):
        """(exit status, output) of building the libraries and checking
        their symbols, as the build's check_layer_symbols target does."""
        done = subprocess.run(["cmake", "--build", self.build_folder, "--target", "check_layer_symbols"],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def plant(self, layer, text):
        (self.root / "src" / layer / "Planted.cpp").write_text(text)
        self.addCleanup((self.root / "src" / layer / "Planted.cpp").write_text, "")

    def test_a_call_up_or_sideways_through_a_written_declaration_fails(self):
        status, output = self.check()
        self.assertEqual(status, 0, output)
        # Calls and a read of a variable, each named on its own line.
        self.plant("platform/system", """namespace tournament { int higherThing(); extern int roundCount; }
int planted() { return tournament::higherThing() + tournament::roundCount; }
""")
        self.plant("platform/graphics", """namespace tournament { int weakThing(); }
int networkValue();
int planted() { return tournament::weakThing() + networkValue(); }
""")
        status, output = self.check()
        self.assertNotEqual(status, 0, output)
        expected = [
            "verevu_platform_graphics (platform/graphics) uses networkValue(), which only "
            "verevu_platform_network (platform/network) beside it on its floor defines (used in Planted.cpp.o)",
            # A weak definition above is no excuse where none lies below.
            "verevu_platform_graphics (platform/graphics) uses tournament::weakThing(), which only "
            "verevu_tournament (tournament) above it defines (used in Planted.cpp.o)",
            "verevu_platform_system (platform/system) uses tournament::higherThing(), which only "
            "verevu_tournament (tournament) above it defines (used in Planted.cpp.o)",
            "verevu_platform_system (platform/system) uses tournament::roundCount, which only "
            "verevu_tournament (tournament) above it defines (used in Planted.cpp.o)",
        ]
        self.assertCountEqual([line[len("check-layers: upward: "):] for line in output.splitlines()
                               if line.startswith("check-layers: upward: ")], expected, output)
        # Without the planted uses the same libraries pass again.
        self.doCleanups()
        status, output = self.check()
        self.assertEqual(status, 0, output)

    def test_libraries_not_built_or_not_named_fail(self):
        # The archives the build names, before they are built, and a list of
        # archives that names no library of a layer.
        links = self.build_folder / "layer-links.txt"
        archives = self.build_folder / "layer-archives.txt"
        for listed, expected in [(archives, "verevu_tournament (tournament) is not built: "),
                                 (self.root / "empty.txt", "empty.txt names no static library of a layer")]:
            with self.subTest(expected=expected):
                (self.root / "empty.txt").write_text("")
                shutil.rmtree(self.build_folder / "src", ignore_errors=True)
                done = subprocess.run([sys.executable, str(TOOL), "--symbols", str(links), str(listed)],
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode, 1)
                self.assertIn(expected, done.stderr)


if __name__ == "__main__":
    unittest.main()
