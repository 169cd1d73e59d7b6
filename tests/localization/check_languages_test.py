#!/usr/bin/env python3
"""Tests of tools/languages/check_languages.py on language files derived from en.plist."""

import contextlib
import io
import pathlib
import re
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "languages"))
import check_languages  # noqa: E402
from language_table import LANGUAGES  # noqa: E402

ENGLISH = (ROOT / "data" / "languages" / "en.plist").read_text(encoding="utf-8")
TABLE = {code: (name, english) for code, name, english, _ in LANGUAGES}


def as_language(code, text=ENGLISH):
    """The English file dressed as another language: header, layout quirks and key set."""
    name, english = TABLE[code]
    english = check_languages.ENGLISH_NAME_OVERRIDES.get(code, english)
    text = text.replace("<string>en</string>", f"<string>{code}</string>", 1)
    text = text.replace("<key>Name</key>\n<string>English</string>", f"<key>Name</key>\n<string>{name}</string>", 1)
    text = text.replace("<key>EnglishName</key>\n<string></string>",
                        f"<key>EnglishName</key>\n<string>{english}</string>", 1)
    host = check_languages.ZODADA_BY_LANGUAGE.get(code, "Zodada")
    text = text.replace("<key>BRA</key>\n<string>Zodada</string>", f"<key>BRA</key>\n<string>{host}</string>", 1)
    if code in check_languages.WITHOUT_CLASSIC_KEYS:
        text = re.sub(r"<key>kOptionsViewClassicApperance(Label|Text)</key>\n<string>[^\n]*</string>\n", "", text)
    if code == "it":
        teams = re.search(r"<key>Teams</key>\n<dict>\n.*?</dict>\n", text, re.S).group(0)
        stages = re.search(r"<key>Stages</key>\n<dict>\n.*?</dict>\n", text, re.S).group(0)
        text = text.replace(teams + stages, stages + teams)
    if code in check_languages.NEXT_LINE_VALUES:
        _, key = check_languages.NEXT_LINE_VALUES[code]
        text = re.sub(rf"(<key>{key}</key>\n<string>[^\n<]*)</string>", r"\1\n</string>", text, count=1)
    return text


class CheckerTest(unittest.TestCase):
    def run_checker(self, files):
        """Writes {name: text or bytes} into a folder and checks them; returns (status, output)."""
        with tempfile.TemporaryDirectory() as folder:
            paths = []
            for name, content in files.items():
                path = pathlib.Path(folder) / name
                path.write_bytes(content if isinstance(content, bytes) else content.encode("utf-8"))
                paths.append(str(path))
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = check_languages.main(paths)
            return status, out.getvalue()

    def test_valid_files_pass(self):
        # English as it stands, and files shaped like every kind of language quirk.
        files = {"en.plist": ENGLISH}
        for code in ("de", "cs", "el", "fi", "it", "da", "zht", "esm", "pt", "ru"):
            files[f"{code}.plist"] = as_language(code)
        status, output = self.run_checker(files)
        self.assertEqual(status, 0, output)

    def test_faults_are_reported(self):
        cases = [
            # (what, file name, content, expected message part)
            ("raw apostrophe", "en.plist", ENGLISH.replace("d&apos;Ivoire", "d'Ivoire"), "must be written &apos;"),
            ("raw quote", "en.plist", ENGLISH.replace("<string>Goals</string>", '<string>"Goals"</string>'),
             "must be written &quot;"),
            ("unknown entity", "en.plist", ENGLISH.replace("<string>Goals</string>", "<string>Goals&nbsp;</string>"),
             "must be written &amp;"),
            ("real host name", "en.plist", ENGLISH.replace("<string>Welcome to Zodada 2014</string>",
                                                           "<string>Welcome to Brazil 2014</string>"),
             "names the real host country"),
            ("host team not Zodada", "de.plist",
             as_language("de").replace("<key>BRA</key>\n<string>Zodada</string>", "<key>BRA</key>\n<string>Gastgeber</string>"),
             "Teams/BRA is 'Gastgeber'"),
            ("credits naming a person", "en.plist",
             ENGLISH.replace("Texts: the Zarvo team", "Texts: Zarvo, Jane Doe"), "seems to name a person"),
            ("credits too long", "en.plist",
             ENGLISH.replace("Texts: the Zarvo team", "Texts: the Zarvo team and many friends all over the world"),
             "Credits has"),
            ("missing key", "en.plist", ENGLISH.replace("<key>kNo</key>\n<string>No</string>\n", ""), "missing kNo"),
            ("classic keys kept in da", "da.plist",
             as_language("de").replace("<string>de</string>", "<string>da</string>", 1)
             .replace("Deutsch", "Dansk").replace("German", "Danish"), "unexpected kOptionsViewClassicApperanceLabel"),
            ("Italian order elsewhere", "fr.plist", as_language("it").replace("<string>it</string>", "<string>fr</string>", 1)
             .replace("Italiano", "Français").replace("Italian", "French"), "wrong order"),
            ("code differs from file name", "fr.plist", ENGLISH, "Language/Code is 'en'"),
            ("next-line closing tag missing", "fi.plist",
             as_language("fi").replace("<string>by Date\n</string>", "<string>by Date</string>"),
             "closing tag on the next line"),
            ("value over two lines", "en.plist", ENGLISH.replace("<string>Goals</string>", "<string>Goals\n</string>"),
             "spans several lines"),
            ("nonzero coordinate", "en.plist", ENGLISH.replace("<integer>0</integer>", "<integer>7</integer>", 1),
             "Geo_X must be 0"),
            ("other element type", "en.plist", ENGLISH.replace("<integer>0</integer>", "<real>0</real>", 1),
             "unexpected value element"),
            ("indentation", "en.plist", ENGLISH.replace("<key>kOk</key>", "\t<key>kOk</key>"), "TAB"),
            ("CR LF line ends", "en.plist", ENGLISH.replace("\n", "\r\n"), "carriage return"),
            ("no final line feed", "en.plist", ENGLISH.rstrip("\n"), "must end with a line feed"),
            ("invalid UTF-8", "en.plist", ENGLISH.encode("utf-8").replace(b"Maracan\xc3\xa3", b"Maracan\xe3"),
             "invalid UTF-8"),
            ("decomposed text", "en.plist", ENGLISH.replace("Maracanã", "Maracana\u0303"), "not in NFC form"),
            ("English text changed", "en.plist", ENGLISH.replace("Quarter-finals", "Quater-finals"),
             "expected 'Quarter-finals'"),
            ("truncated file", "en.plist", ENGLISH[: ENGLISH.index("\n", len(ENGLISH) // 2) + 1], "outside the plausible"),
            ("unknown language", "xx.plist", ENGLISH, "not a language of the table"),
        ]
        for what, name, content, expected in cases:
            with self.subTest(what):
                if name == "en.plist":
                    self.assertNotEqual(content, ENGLISH, "the fault was not made")
                status, output = self.run_checker({name: content})
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)

    def test_missing_languages_are_reported(self):
        with tempfile.TemporaryDirectory() as folder:
            (pathlib.Path(folder) / "en.plist").write_text(ENGLISH, encoding="utf-8")
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = check_languages.main(["--dir", folder])
            self.assertEqual(status, 1)
            self.assertIn("zht.plist: missing language file", out.getvalue())
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(check_languages.main(["--dir", folder, "--allow-missing"]), 0)


if __name__ == "__main__":
    unittest.main()
