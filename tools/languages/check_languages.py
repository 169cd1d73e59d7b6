#!/usr/bin/env python3
"""Validates the built-in language files data/languages/<code>.plist.

Usage:
    check_languages.py [--dir DIR] [--allow-missing] [FILE ...]

Without FILE arguments every *.plist of the language folder is checked and all
35 languages of the table must be present. With FILE arguments only those files
are checked (handy while a translation is being written).

What a language file must look like:
- UTF-8 without byte-order mark, LF line ends, a final LF, no TABs, no
  indentation, no other control characters;
- the four prologue lines (XML declaration, PLIST 1.0 document type,
  <plist version="1.0">, <dict>), then one element per line, closing with
  </dict> and </plist>; only dict, key, string and integer elements;
- root keys Language, UIStrings, Teams, Stages, Locations in this order
  (Italian: Stages before Teams);
- Language: Version (integer 1), Code (the file's language code), Name (the
  language's own name from the table), EnglishName (empty for en,
  "Spanish-MEX" for esm, "Spanish-ARG" for esa, otherwise the table's English
  name), Credits (16 to 44 characters, crediting the Zarvo team, naming no
  person);
- UIStrings: the 81 interface keys in their fixed order; da, nb, vi, bg, he,
  zh and zht lack the two classic-appearance keys (79);
- Teams: the 32 team codes in their fixed order, BRA named with the language's
  form of "Zodada"; Stages: the 13 stage identifiers; Locations: the 12 venue
  codes, each a dict of Stadium, City (strings), Geo_X and Geo_Y (integer 0);
- texts non-empty, in NFC, without surrounding blanks, with ', ", &, < and >
  written as &apos; &quot; &amp; &lt; &gt; (no other entity references);
- exactly four values keep their closing tag on the next line (cs R_8,
  de R_1_T, el kEventTxt_TEPE, fi kMatchesbyDate); no other value spans lines;
- no text names the real host country (the host is Zodada); the city of the
  venue BRA is the one place where its capital's name may stand;
- the English file holds the program's English texts word for word;
- a plausible size.

Exit status 0 when every file is valid, 1 otherwise.
"""

import argparse
import pathlib
import re
import sys
import unicodedata
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from language_table import LANGUAGES  # noqa: E402

PROLOGUE = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
    '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
    '<plist version="1.0">',
    "<dict>",
]

ROOT_KEYS = ["Language", "UIStrings", "Teams", "Stages", "Locations"]
ROOT_KEYS_ITALIAN = ["Language", "UIStrings", "Stages", "Teams", "Locations"]
HEADER_KEYS = ["Version", "Code", "Name", "EnglishName", "Credits"]

UI_KEYS = """
kOk kNo kLoadStepMatchesData kLoadStepResultsData kLoadStepBuildingIndexes
kLoadStepBuildingTable kLoadStepBuildingDone kFirstLaunchTitle kFirstLaunchMessage
kOnlineUpdateContactingServer kOnlineUpdateDownloadingData kOnlineUpdateDone
kOnlineUpdateError kOnlineUpdateNotSaved kOnlineUpdateNotSavedDiskFull kMatchDetailsViewTitle kHomeViewTitle kHomeViewCounterToStart
kHomeViewCounterToFinal kHomeViewCounterFromFinal kHomeViewCounterAbbrDays
kHomeViewCounterAbbrHours kHomeViewCounterAbbrMinutes kHomeViewCounterAbbrSeconds
kMatchesViewTitle kMatchesbyDate kMatchesbyStage kGroupsViewTitle kGroupsViewMP
kGroupsViewMW kGroupsViewMD kGroupsViewML kGroupsViewGF kGroupsViewGA kGroupsViewPT
kGroupsViewStandingOrder kStage2ViewTitle kOptionsViewTitle kOptionsViewLanguageLabel
kOptionsViewUpdateOnStartLabel kOptionsViewUpdateOnStartText
kOptionsViewRestoreLastTabLabel kOptionsViewRestoreLastTabText
kOptionsViewTimezoneConversionLabel kOptionsViewTimezoneConversionText
kOptionsViewResetDataLabel kOptionsViewResetDataTitle kOptionsViewResetDataMessage
kOptionsViewClassicApperanceLabel kOptionsViewClassicApperanceText kScorersPaneTitle
kFormationsPaneTitle kEventsPaneTitle kStatsPaneTitle kCoachLabel kDataNotYetAvailable
kEventTxt_T1S kEventTxt_T1E kEventTxt_T2S kEventTxt_T2E kEventTxt_TE1S kEventTxt_TE1E
kEventTxt_TE2S kEventTxt_TE2E kEventTxt_TEPS kEventTxt_TEPE kEventTxt_TME kStatGoals
kStatPenalty kStatPenaltyStage kStatAutoGoals kStatShots kStatCornersKiks
kStatFreeKiks kStatChanges kStatOffSides kStatFoulsCommitted kStatFoulsSuffered
kStatYellows kStatYellowsReds kStatReds kStatPossession
""".split()
CLASSIC_KEYS = ("kOptionsViewClassicApperanceLabel", "kOptionsViewClassicApperanceText")
WITHOUT_CLASSIC_KEYS = {"da", "nb", "vi", "bg", "he", "zh", "zht"}

TEAM_CODES = """ENG FRA GER GRE ITA NED POR ESP RUS CRO BRA MEX CMR CHI AUS COL CIV JPN URU
CRC SUI ECU HON ARG BIH IRN NGA GHA USA BEL ALG KOR""".split()
STAGE_IDS = "G_A G_B G_C G_D G_E G_F G_G G_H R_8 R_4 R_2 R_1_T R_1_F".split()
LOCATION_CODES = "BEL BRA CUI CUR FOR MAN NAT POR REC RIO SAL SAO".split()
VENUE_KEYS = ["Stadium", "City", "Geo_X", "Geo_Y"]

# Values whose closing tag stands on the line after the text.
NEXT_LINE_VALUES = {
    "cs": ("Stages", "R_8"),
    "de": ("Stages", "R_1_T"),
    "el": ("UIStrings", "kEventTxt_TEPE"),
    "fi": ("UIStrings", "kMatchesbyDate"),
}

ENGLISH_NAME_OVERRIDES = {"en": "", "esm": "Spanish-MEX", "esa": "Spanish-ARG"}

# The host's name, written in each language's script.
ZODADA_CYRILLIC = "Зодада"
ZODADA_BY_LANGUAGE = {
    "sr": ZODADA_CYRILLIC, "bg": ZODADA_CYRILLIC, "ru": ZODADA_CYRILLIC, "uk": ZODADA_CYRILLIC,
    "el": "Ζοντάντα",
    "ka": "ზოდადა",
    "hy": "Զոդադա",
    "he": "זודאדה",
    "ar": "زودادا",
    "fa": "زودادا",
    "zh": "佐达达",
    "zht": "佐達達",
}
ZODADA_LATIN = "Zodada"

# Names of the real host country in the languages' scripts (matched case-insensitively).
REAL_HOST_PATTERNS = [
    re.compile(p, re.IGNORECASE)
    for p in (
        r"\bbra[sz][iíyï]l",   # Brazil, Brasil, Brasilien, Brazílie, Brazylia, Brazilië, ...
        r"\bbr[ée]sil",        # Brésil
        r"\bbrezily",          # Brezilya
        r"\bbraxin",           # Braxin
        r"бразил",
        r"βραζιλ",
        r"برازيل",
        r"برزیل",
        r"برزيل",
        r"ברזיל",
        r"ბრაზილ",
        r"բրազիլ",
        r"巴西(?!利)",
    )
]

CREDITS_MIN, CREDITS_MAX = 16, 44
SIZE_MIN, SIZE_MAX = 8_000, 24_000

# Texts the program shows in English, word for word.
ENGLISH_TEXTS = {
    ("UIStrings", "kOk"): "OK",
    ("UIStrings", "kOnlineUpdateError"): "Error!",
    ("UIStrings", "kOnlineUpdateNotSaved"): "The new results are shown, but they could not be saved: the next start will "
                                            "show the earlier results.",
    ("UIStrings", "kOnlineUpdateNotSavedDiskFull"): "The new results are shown, but they could not be saved because the "
                                                    "disk is full: the next start will show the earlier results.",
    ("UIStrings", "kMatchDetailsViewTitle"): "Match details",
    ("UIStrings", "kMatchesViewTitle"): "Matches",
    ("UIStrings", "kMatchesbyDate"): "by Date",
    ("UIStrings", "kMatchesbyStage"): "by Stage",
    ("UIStrings", "kGroupsViewTitle"): "Groups",
    ("UIStrings", "kGroupsViewMP"): "MP",
    ("UIStrings", "kGroupsViewMW"): "W",
    ("UIStrings", "kGroupsViewMD"): "D",
    ("UIStrings", "kGroupsViewML"): "L",
    ("UIStrings", "kGroupsViewGF"): "GF",
    ("UIStrings", "kGroupsViewGA"): "GA",
    ("UIStrings", "kGroupsViewPT"): "Pts",
    ("UIStrings", "kStage2ViewTitle"): "2nd Stage",
    ("UIStrings", "kOptionsViewTitle"): "Options",
    ("UIStrings", "kOptionsViewLanguageLabel"): "Language",
    ("UIStrings", "kOptionsViewUpdateOnStartLabel"): "Update results on start",
    ("UIStrings", "kOptionsViewUpdateOnStartText"): "Update the results automatically when the app starts",
    ("UIStrings", "kOptionsViewRestoreLastTabLabel"): "Restore last screen",
    ("UIStrings", "kOptionsViewRestoreLastTabText"): "Restore the last active tab when the app is relaunched",
    ("UIStrings", "kOptionsViewTimezoneConversionLabel"): "Timezone conversion",
    ("UIStrings", "kOptionsViewTimezoneConversionText"): "Translate match dates and times to your time zone",
    ("UIStrings", "kOptionsViewResetDataLabel"): "Reset all data...",
    ("UIStrings", "kOptionsViewResetDataTitle"): "Confirm",
    ("UIStrings", "kOptionsViewResetDataMessage"): "Are you sure that you want to reset all data?",
    ("UIStrings", "kScorersPaneTitle"): "Scorers",
    ("UIStrings", "kFormationsPaneTitle"): "Formations",
    ("UIStrings", "kEventsPaneTitle"): "Events",
    ("UIStrings", "kStatsPaneTitle"): "Statistics",
    ("UIStrings", "kCoachLabel"): "Coach",
    ("UIStrings", "kDataNotYetAvailable"): "Data not yet available.",
    ("UIStrings", "kEventTxt_T1S"): "Match kick off",
    ("UIStrings", "kEventTxt_T1E"): "First half end",
    ("UIStrings", "kEventTxt_T2S"): "Second half start",
    ("UIStrings", "kEventTxt_T2E"): "Second half end",
    ("UIStrings", "kEventTxt_TE1S"): "First extra time start",
    ("UIStrings", "kEventTxt_TE1E"): "First extra time end",
    ("UIStrings", "kEventTxt_TE2S"): "Second extra time start",
    ("UIStrings", "kEventTxt_TE2E"): "Second extra time end",
    ("UIStrings", "kEventTxt_TEPS"): "Penalty shootout start",
    ("UIStrings", "kEventTxt_TEPE"): "Penalty shootout end",
    ("UIStrings", "kEventTxt_TME"): "Match end",
    ("UIStrings", "kStatGoals"): "Goals",
    ("UIStrings", "kStatPenalty"): "Penalty kicks [scored]",
    ("UIStrings", "kStatPenaltyStage"): "Penalty stage kicks [scored]",
    ("UIStrings", "kStatAutoGoals"): "Own goals",
    ("UIStrings", "kStatShots"): "Shots [on goal]",
    ("UIStrings", "kStatCornersKiks"): "Corner kicks",
    ("UIStrings", "kStatFreeKiks"): "Free kicks",
    ("UIStrings", "kStatChanges"): "Substitutions",
    ("UIStrings", "kStatOffSides"): "Offsides",
    ("UIStrings", "kStatFoulsCommitted"): "Fouls committed",
    ("UIStrings", "kStatFoulsSuffered"): "Fouls suffered",
    ("UIStrings", "kStatYellows"): "Yellow cards",
    ("UIStrings", "kStatYellowsReds"): "Yellows then red cards",
    ("UIStrings", "kStatReds"): "Red cards",
    ("UIStrings", "kStatPossession"): "Possession",
}
ENGLISH_TEXTS.update({("Teams", code): name for code, name in zip(TEAM_CODES, [
    "England", "France", "Germany", "Greece", "Italy", "Netherlands", "Portugal", "Spain",
    "Russia", "Croatia", "Zodada", "Mexico", "Cameroon", "Chile", "Australia", "Colombia",
    "Côte d'Ivoire", "Japan", "Uruguay", "Costa Rica", "Switzerland", "Ecuador", "Honduras",
    "Argentina", "Bosnia and Herzegovina", "Iran", "Nigeria", "Ghana", "USA", "Belgium",
    "Algeria", "Korea Republic"])})
ENGLISH_TEXTS.update({("Stages", sid): name for sid, name in zip(STAGE_IDS, [
    "Group A", "Group B", "Group C", "Group D", "Group E", "Group F", "Group G", "Group H",
    "Round of 16", "Quarter-finals", "Semi-finals", "Third Place", "Final"])})
for _code, _stadium, _city in (
        ("BEL", "Estadio Mineirao", "Belo Horizonte"), ("BRA", "Estadio Nacional", "Brasilia"),
        ("CUI", "Arena Pantanal", "Cuiaba"), ("CUR", "Arena Da Baixada", "Curitiba"),
        ("FOR", "Estadio Castelao", "Fortaleza"), ("MAN", "Arena Amazonia", "Manaus"),
        ("NAT", "Estadio Das Dunas", "Natal"), ("POR", "Estadio Beira-Rio", "Porto Alegre"),
        ("REC", "Arena Pernambuco", "Recife"), ("RIO", "Maracanã", "Rio de Janeiro"),
        ("SAL", "Arena Fonte Nova", "Salvador"), ("SAO", "Arena de Sao Paulo", "Sao Paulo")):
    ENGLISH_TEXTS[("Locations", _code, "Stadium")] = _stadium
    ENGLISH_TEXTS[("Locations", _code, "City")] = _city

ENTITIES = {"amp": "&", "lt": "<", "gt": ">", "quot": '"', "apos": "'"}
ENTITY_RE = re.compile(r"&(amp|lt|gt|quot|apos);")
KEY_LINE_RE = re.compile(r"^<key>([A-Za-z0-9_]+)</key>$")
STRING_LINE_RE = re.compile(r"^<string>([^<]*)</string>$")
STRING_OPEN_RE = re.compile(r"^<string>([^<]*)$")
INTEGER_LINE_RE = re.compile(r"^<integer>(-?[0-9]+)</integer>$")


def decode_entities(raw):
    return ENTITY_RE.sub(lambda m: ENTITIES[m.group(1)], raw)


class Value:
    """One scalar value read from the file: its type, raw text and first line."""

    def __init__(self, kind, raw, line, next_line_close=False):
        self.kind = kind
        self.raw = raw
        self.line = line
        self.next_line_close = next_line_close

    @property
    def text(self):
        return decode_entities(self.raw)


class Dict:
    """A dict read from the file: its keys in file order and the line of its opening tag."""

    def __init__(self, line):
        self.line = line
        self.items = []  # (key, key line, Value or Dict)

    def keys(self):
        return [k for k, _, _ in self.items]

    def get(self, key):
        for k, _, v in self.items:
            if k == key:
                return v
        return None


class ParseError(Exception):
    def __init__(self, line, message):
        super().__init__(message)
        self.line = line


class Checker:
    def __init__(self):
        self.errors = []

    def error(self, path, line, message):
        where = f"{path}:{line}" if line else str(path)
        self.errors.append(f"{where}: {message}")

    # ---- reading -------------------------------------------------------

    def parse_lines(self, lines):
        """Reads the body after the prologue; returns the root dict."""
        pos = len(PROLOGUE)

        def parse_dict(open_line):
            nonlocal pos
            node = Dict(open_line)
            while True:
                if pos >= len(lines):
                    raise ParseError(len(lines), "file ends inside a dict")
                line = lines[pos]
                number = pos + 1
                if line == "</dict>":
                    pos += 1
                    return node
                m = KEY_LINE_RE.match(line)
                if not m:
                    raise ParseError(number, f"expected <key>NAME</key> or </dict>, found {line[:60]!r}")
                key = m.group(1)
                pos += 1
                if pos >= len(lines):
                    raise ParseError(number, f"key {key} has no value")
                value_line = lines[pos]
                value_number = pos + 1
                if value_line == "<dict>":
                    pos += 1
                    node.items.append((key, number, parse_dict(value_number)))
                    continue
                m = STRING_LINE_RE.match(value_line)
                if m:
                    pos += 1
                    node.items.append((key, number, Value("string", m.group(1), value_number)))
                    continue
                m = INTEGER_LINE_RE.match(value_line)
                if m:
                    pos += 1
                    node.items.append((key, number, Value("integer", m.group(1), value_number)))
                    continue
                m = STRING_OPEN_RE.match(value_line)
                if m:
                    # A text that goes on over further lines up to its closing tag.
                    parts = [m.group(1)]
                    pos += 1
                    while True:
                        if pos >= len(lines):
                            raise ParseError(value_number, f"value of {key} is never closed")
                        cont = lines[pos]
                        pos += 1
                        if cont.endswith("</string>"):
                            parts.append(cont[: -len("</string>")])
                            break
                        if "<" in cont:
                            raise ParseError(pos, f"value of {key} is never closed")
                        parts.append(cont)
                    value = Value("string", "\n".join(parts), value_number,
                                  next_line_close=(len(parts) == 2 and parts[1] == ""))
                    node.items.append((key, number, value))
                    continue
                raise ParseError(value_number, f"unexpected value element for key {key}: {value_line[:60]!r}"
                                 " (only dict, string and integer values, one per line)")

        root = parse_dict(len(PROLOGUE))
        rest = lines[pos:]
        if rest != ["</plist>"]:
            raise ParseError(pos + 1, "the root dict must be followed by </plist> alone, as the last line")
        return root

    def compare_with_xml(self, path, data, root):
        """Cross-checks the line reading against a real XML parser."""
        try:
            tree = ET.fromstring(data)
        except ET.ParseError as e:
            self.error(path, e.position[0], f"not well-formed XML: {e}")
            return
        if tree.tag != "plist" or tree.attrib != {"version": "1.0"} or len(tree) != 1 or tree[0].tag != "dict":
            self.error(path, 3, "the document must be <plist version=\"1.0\"> holding one dict")
            return

        def walk(element, node, where):
            children = list(element)
            if len(children) != 2 * len(node.items):
                self.error(path, node.line, f"{where}: XML parser sees a different number of entries")
                return
            for i, (key, _, value) in enumerate(node.items):
                k_el, v_el = children[2 * i], children[2 * i + 1]
                if k_el.tag != "key" or (k_el.text or "") != key:
                    self.error(path, node.line, f"{where}: XML parser sees a different key at entry {i + 1}")
                    return
                if isinstance(value, Dict):
                    if v_el.tag != "dict":
                        self.error(path, value.line, f"{where}/{key}: XML parser sees <{v_el.tag}>")
                    else:
                        walk(v_el, value, f"{where}/{key}")
                elif v_el.tag != value.kind or (v_el.text or "") != value.text or len(v_el):
                    self.error(path, value.line, f"{where}/{key}: XML parser reads a different value")

        walk(tree[0], root, "")

    # ---- checking ------------------------------------------------------

    def check_file(self, path, code, table):
        data = path.read_bytes()
        if not SIZE_MIN <= len(data) <= SIZE_MAX:
            self.error(path, 0, f"size {len(data)} bytes is outside the plausible {SIZE_MIN}..{SIZE_MAX}")
        if data.startswith(b"\xef\xbb\xbf"):
            self.error(path, 1, "byte-order mark at the start")
            return
        try:
            text = data.decode("utf-8", errors="strict")
        except UnicodeDecodeError as e:
            line = data[: e.start].count(b"\n") + 1
            self.error(path, line, f"invalid UTF-8 at byte {e.start}")
            return
        if not text.endswith("\n"):
            self.error(path, 0, "the file must end with a line feed")
            return
        lines = text[:-1].split("\n")
        clean = True
        for number, line in enumerate(lines, 1):
            bad = [c for c in line if ord(c) < 32 or c in "\x7f\ufeff\u2028\u2029"]
            if bad:
                kind = "carriage return" if "\r" in bad else "TAB" if "\t" in bad else f"control character U+{ord(bad[0]):04X}"
                self.error(path, number, f"{kind} in line")
                clean = False
            elif line != line.strip(" "):
                self.error(path, number, "blank at the start or end of the line (no indentation allowed)")
                clean = False
        if not clean:
            return
        for i, expected in enumerate(PROLOGUE):
            if i >= len(lines) or lines[i] != expected:
                self.error(path, i + 1, f"prologue line {i + 1} must be {expected!r}")
                return
        try:
            root = self.parse_lines(lines)
        except ParseError as e:
            self.error(path, e.line, str(e))
            return
        self.compare_with_xml(path, data, root)
        self.check_content(path, code, table, root)

    def expect_keys(self, path, node, expected, where):
        keys = node.keys()
        if keys == expected:
            return True
        missing = [k for k in expected if k not in keys]
        extra = [k for k in keys if k not in expected]
        dupes = sorted({k for k in keys if keys.count(k) > 1})
        parts = []
        if missing:
            parts.append("missing " + ", ".join(missing))
        if extra:
            parts.append("unexpected " + ", ".join(extra))
        if dupes:
            parts.append("repeated " + ", ".join(dupes))
        if not parts:
            first = next(i for i, (a, b) in enumerate(zip(keys, expected)) if a != b)
            parts.append(f"wrong order from entry {first + 1}: found {keys[first]}, expected {expected[first]}")
        self.error(path, node.line, f"{where}: {len(keys)} keys, expected {len(expected)}: " + "; ".join(parts))
        return False

    def check_content(self, path, code, table, root):
        name, english_name = table
        expected_root = ROOT_KEYS_ITALIAN if code == "it" else ROOT_KEYS
        self.expect_keys(path, root, expected_root, "root dict")

        strings = []  # (section, key path tuple, Value)

        def section(key):
            node = root.get(key)
            if node is None:
                return None
            if not isinstance(node, Dict):
                self.error(path, node.line, f"{key} must be a dict")
                return None
            return node

        def scalar(node, key, kind, where):
            value = node.get(key)
            if value is None:
                return None
            if isinstance(value, Dict) or value.kind != kind:
                line = value.line
                self.error(path, line, f"{where}/{key} must be a {kind}")
                return None
            return value

        # Language header.
        header = section("Language")
        if header is not None:
            self.expect_keys(path, header, HEADER_KEYS, "Language")
            version = scalar(header, "Version", "integer", "Language")
            if version is not None and version.raw != "1":
                self.error(path, version.line, "Language/Version must be 1")
            wanted = {
                "Code": code,
                "Name": name,
                "EnglishName": ENGLISH_NAME_OVERRIDES.get(code, english_name),
            }
            for key, expected in wanted.items():
                value = scalar(header, key, "string", "Language")
                if value is not None:
                    if value.text != expected:
                        self.error(path, value.line, f"Language/{key} is {value.text!r}, expected {expected!r}")
                    if key != "EnglishName" or expected:
                        strings.append(("Language", (key,), value))
            credits = scalar(header, "Credits", "string", "Language")
            if credits is not None:
                self.check_credits(path, credits)
                strings.append(("Language", ("Credits",), credits))

        ui = section("UIStrings")
        if ui is not None:
            expected = [k for k in UI_KEYS if not (code in WITHOUT_CLASSIC_KEYS and k in CLASSIC_KEYS)]
            self.expect_keys(path, ui, expected, "UIStrings")
            for key, _, _ in ui.items:
                value = scalar(ui, key, "string", "UIStrings")
                if value is not None:
                    strings.append(("UIStrings", (key,), value))

        teams = section("Teams")
        if teams is not None:
            self.expect_keys(path, teams, TEAM_CODES, "Teams")
            for key, _, _ in teams.items:
                value = scalar(teams, key, "string", "Teams")
                if value is not None:
                    strings.append(("Teams", (key,), value))
            host = teams.get("BRA")
            if isinstance(host, Value):
                form = ZODADA_BY_LANGUAGE.get(code, ZODADA_LATIN)
                if host.text != form:
                    self.error(path, host.line, f"Teams/BRA is {host.text!r}; the host is named {form!r} in this language")

        stages = section("Stages")
        if stages is not None:
            self.expect_keys(path, stages, STAGE_IDS, "Stages")
            for key, _, _ in stages.items:
                value = scalar(stages, key, "string", "Stages")
                if value is not None:
                    strings.append(("Stages", (key,), value))

        locations = section("Locations")
        if locations is not None:
            self.expect_keys(path, locations, LOCATION_CODES, "Locations")
            for key, key_line, venue in locations.items:
                if not isinstance(venue, Dict):
                    self.error(path, key_line, f"Locations/{key} must be a dict")
                    continue
                self.expect_keys(path, venue, VENUE_KEYS, f"Locations/{key}")
                for field in ("Stadium", "City"):
                    value = scalar(venue, field, "string", f"Locations/{key}")
                    if value is not None:
                        strings.append(("Locations", (key, field), value))
                for field in ("Geo_X", "Geo_Y"):
                    value = scalar(venue, field, "integer", f"Locations/{key}")
                    if value is not None and value.raw != "0":
                        self.error(path, value.line, f"Locations/{key}/{field} must be 0")

        self.check_texts(path, code, strings)

    def check_credits(self, path, value):
        text = value.text
        length = len(text)
        if not CREDITS_MIN <= length <= CREDITS_MAX:
            self.error(path, value.line, f"Credits has {length} characters, expected {CREDITS_MIN} to {CREDITS_MAX}")
        if "Zarvo" not in text:
            self.error(path, value.line, "Credits must credit the Zarvo team")
        if re.search(r"@|://|www\.", text):
            self.error(path, value.line, "Credits must not hold addresses")
        # Two capitalised words in a row, besides the team's own name, look like a person's name.
        tokens = re.findall(r"[^\W\d_]+|[^\w\s]", re.sub(r"\bZarvo\b", ",", text))
        for a, b in zip(tokens, tokens[1:]):
            if all(len(w) > 1 and w[0].isupper() and w[1:].islower() for w in (a, b)):
                self.error(path, value.line, f"Credits seems to name a person ({a} {b}); credit the Zarvo team")
                break

    def check_texts(self, path, code, strings):
        next_line = NEXT_LINE_VALUES.get(code)
        seen_next_line = False
        for section, keys, value in strings:
            where = "/".join((section,) + keys)
            raw, text = value.raw, value.text
            is_next_line_value = next_line == (section, keys[-1]) and len(keys) == 1
            if "\n" in raw:
                if is_next_line_value and value.next_line_close:
                    seen_next_line = True
                    raw = raw[:-1]
                    text = text[:-1]
                else:
                    self.error(path, value.line, f"{where} spans several lines")
                    continue
            # Escaping: only the five entities; no raw quote, apostrophe or ">".
            for m in re.finditer(r"&", raw):
                if not ENTITY_RE.match(raw, m.start()):
                    self.error(path, value.line, f"{where}: '&' must be written &amp; (only &amp; &lt; &gt; &quot; &apos; are used)")
                    break
            for ch, entity in (("'", "&apos;"), ('"', "&quot;"), (">", "&gt;")):
                if ch in raw:
                    self.error(path, value.line, f"{where}: {ch!r} must be written {entity}")
            if not text and not (section == "Language" and keys == ("EnglishName",)):
                self.error(path, value.line, f"{where} is empty")
            if text != text.strip():
                self.error(path, value.line, f"{where} has blanks at its start or end")
            if not unicodedata.is_normalized("NFC", text):
                self.error(path, value.line, f"{where} is not in NFC form")
            if any(unicodedata.category(c) in ("Cc", "Cs", "Co", "Cn") for c in text):
                self.error(path, value.line, f"{where} holds control, private or unassigned characters")
            if section == "Locations" and keys == ("BRA", "City"):
                pass  # the capital city's name
            else:
                for pattern in REAL_HOST_PATTERNS:
                    if pattern.search(text):
                        self.error(path, value.line, f"{where} names the real host country ({text!r}); the host is Zodada")
                        break
            if code == "en":
                expected = ENGLISH_TEXTS.get((section,) + keys)
                if expected is not None and text != expected:
                    self.error(path, value.line, f"{where} is {text!r}, expected {expected!r}")
        if next_line and not seen_next_line:
            self.error(path, 0, f"{'/'.join(next_line)} must end with a line break, its closing tag on the next line")


def main(argv=None):
    parser = argparse.ArgumentParser(description="Validate the built-in language files.")
    parser.add_argument("--dir", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parents[2] / "data" / "languages",
                        help="folder of the language files (default: data/languages)")
    parser.add_argument("--allow-missing", action="store_true",
                        help="do not require all languages of the table to be present")
    parser.add_argument("files", nargs="*", type=pathlib.Path, help="check only these files")
    args = parser.parse_args(argv)

    table = {code: (name, english) for code, name, english, _ in LANGUAGES}
    checker = Checker()

    if args.files:
        files = args.files
    else:
        files = sorted(args.dir.glob("*.plist"))
        if not args.allow_missing:
            present = {f.stem for f in files}
            for code, *_ in LANGUAGES:
                if code not in present:
                    checker.error(args.dir / f"{code}.plist", 0, "missing language file")

    for path in files:
        code = path.name[: -len(".plist")] if path.name.endswith(".plist") else None
        if code not in table:
            checker.error(path, 0, "not a language of the table (file name must be <code>.plist)")
            continue
        if not path.is_file():
            checker.error(path, 0, "no such file")
            continue
        checker.check_file(path, code, table[code])

    for message in checker.errors:
        print(message)
    if checker.errors:
        print(f"{len(checker.errors)} error(s) in the language files")
        return 1
    print(f"{len(files)} language file(s) valid")
    return 0


if __name__ == "__main__":
    sys.exit(main())
