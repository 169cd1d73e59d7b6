#!/usr/bin/env python3
"""Build the program's default results data from data/results-default.plist.

The readable file is the exact document the program writes to results.xml at
its first start: an XML property list, one element per line, no indentation,
LF line ends, every dict's keys in ascending order. This script checks that
layout and the content the program relies on, and writes a C++ source
defining builtInResultsDataBase64(), which returns the standard padded Base64
of the file's bytes as one line.

Any deviation stops the build with a message naming the line, so a slip in
the data never reaches the program.
"""

import argparse
import base64
import os
import plistlib
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from embedded_source import base64_function_source, write_file  # noqa: E402

TOP_KEYS = ["Globals", "MatchesResults", "Standing", "TeamsStage2"]
GROUP_IDS = ["G_" + letter for letter in "ABCDEFGH"]
PLACEHOLDERS = ([f"1{c}" for c in "ABCDEFGH"] + [f"2{c}" for c in "ABCDEFGH"] + ["L61", "L62"]
                + [f"W{n}" for n in range(49, 63)])
TEAM_CODES = frozenset(
    "ALG ARG AUS BEL BIH BRA CHI CIV CMR COL CRC CRO ECU ENG ESP FRA GER GHA "
    "GRE HON IRN ITA JPN KOR MEX NED NGA POR RUS SUI URU USA".split())
MESSAGE_IDS = ["AppUpdate", "Default"]
PLATFORMS = ["DESKTOP", "IOS"]
EDITIONS = ["FREE", "LIVE"]

HEADER = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
    '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
    '<plist version="1.0">',
    '<dict>',
]

# One element per line: a start tag, an end tag, an empty-element tag, or a
# start tag, a value without tags and the matching end tag.
ELEMENT_LINE = re.compile(r"^(<[^<>]+>|<(\w+)>[^<>]*</\2>)$")
KEY_LINE = re.compile(r"^<key>([^<>]*)</key>$")


class DataError(Exception):
    pass


def check_layout(text):
    if "\r" in text:
        raise DataError("line ends must be LF only")
    if not text.endswith("\n"):
        raise DataError("the last line must end with a line feed")
    lines = text[:-1].split("\n")
    if lines[:4] != HEADER:
        raise DataError("the file must start with the standard four header lines")
    if lines[-2:] != ["</dict>", "</plist>"]:
        raise DataError("the file must end with </dict> and </plist>")
    # Keys of the dict being read, one list per open dict.
    open_dicts = []
    for number, line in enumerate(lines, start=1):
        if line != line.strip() or not line:
            raise DataError(f"line {number}: no indentation, no blank lines")
        if number > 2 and not ELEMENT_LINE.match(line):
            raise DataError(f"line {number}: one element per line: {line!r}")
        if line == "<dict>":
            open_dicts.append([])
        elif line == "</dict>":
            if not open_dicts:
                raise DataError(f"line {number}: </dict> without <dict>")
            open_dicts.pop()
        key = KEY_LINE.match(line)
        if key and open_dicts:
            keys = open_dicts[-1]
            if keys and not keys[-1] < key.group(1):
                raise DataError(f"line {number}: key {key.group(1)!r} is not above {keys[-1]!r}")
            keys.append(key.group(1))
    if open_dicts:
        raise DataError("a dict is not closed")


def check_content(root):
    if list(root) != TOP_KEYS:
        raise DataError(f"top-level keys must be {TOP_KEYS}")
    if root["MatchesResults"] != []:
        raise DataError("MatchesResults must be empty")

    standing = root["Standing"]
    if list(standing) != GROUP_IDS:
        raise DataError(f"Standing must hold {GROUP_IDS}")
    seen = set()
    for group, codes in standing.items():
        if len(codes) != 4 or not set(codes) <= TEAM_CODES:
            raise DataError(f"Standing {group}: four team codes expected, got {codes}")
        seen.update(codes)
    if seen != TEAM_CODES:
        raise DataError("Standing must name every team once")

    stage2 = root["TeamsStage2"]
    if list(stage2) != PLACEHOLDERS or any(k != v for k, v in stage2.items()):
        raise DataError("TeamsStage2 must map every placeholder to itself")

    globals_ = root["Globals"]
    if "AppFeaturesEnabled" in globals_:
        raise DataError("the default data carry no server switches")
    messages = globals_.get("ResultsDataMessage", {})
    if list(messages) != MESSAGE_IDS:
        raise DataError(f"ResultsDataMessage must hold {MESSAGE_IDS}")
    for message_id in MESSAGE_IDS:
        if list(messages[message_id]) != PLATFORMS:
            raise DataError(f"{message_id} must hold {PLATFORMS}")
        for platform in PLATFORMS:
            if list(messages[message_id][platform]) != EDITIONS:
                raise DataError(f"{message_id}/{platform} must hold {EDITIONS}")
            for edition in EDITIONS:
                entry = messages[message_id][platform][edition]
                where = f"{message_id}/{platform}/{edition}"
                expected_extra = ({"LastAppVersion": "1.0"} if message_id == "AppUpdate"
                                  else {"AlwaysForceMessageDisplay": False})
                for key, value in expected_extra.items():
                    if entry.get(key) != value or type(entry.get(key)) is not type(value):
                        raise DataError(f"{where}: {key} must be {value!r}")
                if entry.get("Message") != "" or entry.get("MessageCloseString") != "Ok" \
                        or entry.get("MessageMoreString") != "More info...":
                    raise DataError(f"{where}: unexpected message texts")
                url = entry.get("MessageMoreURL", "")
                if not url.startswith("https://"):
                    raise DataError(f"{where}: MessageMoreURL must be the product page address")
                if len(entry) != 5:
                    raise DataError(f"{where}: five fields expected")





def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--input", required=True, help="data/results-default.plist")
    parser.add_argument("--cpp", required=True, help="the C++ source to write")
    args = parser.parse_args()

    with open(args.input, "rb") as f:
        data = f.read()
    try:
        try:
            text = data.decode("ascii")
        except UnicodeDecodeError as error:
            raise DataError(f"only ASCII text is allowed ({error})")
        check_layout(text)
        try:
            root = plistlib.loads(data, fmt=plistlib.FMT_XML)
        except Exception as error:  # plistlib raises several kinds
            raise DataError(f"not a readable property list ({error})")
        check_content(root)
    except DataError as error:
        sys.exit(f"{args.input}: {error}")

    encoded = base64.b64encode(data).decode("ascii")
    write_file(args.cpp, base64_function_source(encoded, "update/ResultsDataBase64.h", "builtInResultsDataBase64", "from data/results-default.plist by tools/results/make_results_plist.py").encode("ascii"))


if __name__ == "__main__":
    main()
