#!/usr/bin/env python3
"""Build the program's built-in matches data from the readable files in data/matches/.

Reads the group draw (groups.tsv), the 64-match schedule (schedule.tsv) and the
squads (squads-2014.tsv), checks them against the tournament's fixed rules, and
writes:

  * the matches data as an XML property list, one element per line, no
    indentation, LF line ends, ASCII only (--plist);
  * a C++ source defining builtInMatchesDataBase64(), which returns the
    standard padded Base64 of that property list as one line (--cpp).

Any inconsistency in the input stops the build with a message naming the file
and line, so a typo in the data never reaches the program.
"""

import argparse
import base64
import datetime
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
from embedded_source import base64_function_source, write_file  # noqa: E402

TEAM_CODES = frozenset(
    "ALG ARG AUS BEL BIH BRA CHI CIV CMR COL CRC CRO ECU ENG ESP FRA GER GHA "
    "GRE HON IRN ITA JPN KOR MEX NED NGA POR RUS SUI URU USA".split())
LOCATION_CODES = frozenset("BEL BRA CUI CUR FOR MAN NAT POR REC RIO SAL SAO".split())
GROUP_IDS = ["G_" + letter for letter in "ABCDEFGH"]
PLAYER_ROLES = frozenset(["GK", "DF", "MF", "FW"])
ROSTER_KEYS = [str(n) for n in range(1, 24)] + ["CO"]

# Side 1 and side 2 of a group's six matches, as draw positions (0-based).
GROUP_PAIRINGS = {1: (0, 1), 2: (2, 3), 3: (0, 2), 4: (3, 1), 5: (3, 0), 6: (1, 2)}

# Stage code and both sides of the knockout matches, indices 48 to 63.
KNOCKOUT = [
    ("R_8_1", "1A", "2B"), ("R_8_2", "1C", "2D"), ("R_8_3", "1B", "2A"), ("R_8_4", "1D", "2C"),
    ("R_8_5", "1E", "2F"), ("R_8_6", "1G", "2H"), ("R_8_7", "1F", "2E"), ("R_8_8", "1H", "2G"),
    ("R_4_1", "W49", "W50"), ("R_4_2", "W53", "W54"), ("R_4_3", "W51", "W52"), ("R_4_4", "W55", "W56"),
    ("R_2_1", "W57", "W58"), ("R_2_2", "W59", "W60"),
    ("R_1_T", "L61", "L62"),
    ("R_1_F", "W61", "W62"),
]

MATCH_COUNT = 64
GROUP_MATCH_COUNT = 48
# The exact size of the layout written below: 6 frame lines, 59 for Groups,
# 899 for Matches, 7,011 for TeamsPlayers.
EXPECTED_LINE_COUNT = 7975

XML_HEADER = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
    '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
    '<plist version="1.0">',
    '<dict>',
]
XML_FOOTER = ['</dict>', '</plist>']

KICKOFF_PATTERN = re.compile(r"^(\d{4})-(\d\d)-(\d\d)T(\d\d):00:00Z$")
# Keep each literal piece of the generated source well below 64 KB.


class DataError(Exception):
    pass


def read_table(path, columns, optional_trailing=0):
    """Rows of a TAB-separated file as lists of fields, with line numbers.

    Lines starting with '#' and blank lines are skipped; the first other line
    is the column header and must name `columns`. The last
    `optional_trailing` fields may be missing (read as empty), so an editor
    that trims trailing TABs does not change the data.
    """
    rows = []
    header_seen = False
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("ascii")
    except UnicodeDecodeError as e:
        raise DataError(f"{path}: not plain ASCII at byte {e.start}")
    for number, line in enumerate(text.split("\n"), start=1):
        line = line.rstrip("\r")
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if not header_seen:
            if fields != columns:
                raise DataError(f"{path}:{number}: expected the column header {columns}, found {fields}")
            header_seen = True
            continue
        missing = len(columns) - len(fields)
        if missing < 0 or missing > optional_trailing:
            raise DataError(f"{path}:{number}: expected {len(columns)} fields, found {len(fields)}")
        fields += [""] * missing
        for field in fields:
            if field != field.strip() or any(ord(c) < 32 for c in field):
                raise DataError(f"{path}:{number}: stray blank or control character in {field!r}")
        rows.append((number, fields))
    if not header_seen:
        raise DataError(f"{path}: no column header")
    return rows


def read_groups(path):
    rows = read_table(path, ["group", "team1", "team2", "team3", "team4"])
    groups = {}
    seen_teams = set()
    for number, (group_id, *teams) in rows:
        where = f"{path}:{number}"
        if group_id in groups:
            raise DataError(f"{where}: group {group_id} listed twice")
        for team in teams:
            if team not in TEAM_CODES:
                raise DataError(f"{where}: unknown team code {team!r}")
            if team in seen_teams:
                raise DataError(f"{where}: team {team} drawn twice")
            seen_teams.add(team)
        groups[group_id] = teams
    if list(groups) != GROUP_IDS:
        raise DataError(f"{path}: groups must be {', '.join(GROUP_IDS)} in this order, found {', '.join(groups)}")
    return groups


def expected_sides(index, groups):
    """Stage code and sides that the match at `index` must have."""
    if index < GROUP_MATCH_COUNT:
        group_id = GROUP_IDS[(index % 16) // 2]
        n = 2 * (index // 16) + index % 2 + 1
        first, second = GROUP_PAIRINGS[n]
        teams = groups[group_id]
        return f"{group_id}_{n}", teams[first], teams[second]
    return KNOCKOUT[index - GROUP_MATCH_COUNT]


def read_schedule(path, groups):
    rows = read_table(path, ["index", "stage", "kickoff", "location", "team1", "team2", "referee"],
                      optional_trailing=1)
    matches = []
    for number, (index, stage, kickoff, location, team1, team2, referee) in rows:
        where = f"{path}:{number}"
        if index != str(len(matches)):
            raise DataError(f"{where}: expected match index {len(matches)}, found {index!r}")
        if len(matches) >= MATCH_COUNT:
            raise DataError(f"{where}: more than {MATCH_COUNT} matches")
        want = expected_sides(len(matches), groups)
        if (stage, team1, team2) != want:
            raise DataError(f"{where}: match {index} must be {' '.join(want)}, found {stage} {team1} {team2}")
        m = KICKOFF_PATTERN.match(kickoff)
        if not m:
            raise DataError(f"{where}: kick-off {kickoff!r} is not a full hour written YYYY-MM-DDTHH:00:00Z")
        try:
            datetime.datetime(*(int(part) for part in m.groups()))
        except ValueError:
            raise DataError(f"{where}: kick-off {kickoff!r} is not a real date and time")
        if location not in LOCATION_CODES:
            raise DataError(f"{where}: unknown location code {location!r}")
        matches.append({"Date": kickoff, "Location_ID": location, "Referee": referee,
                        "Stage_ID": stage, "Team1_ID": team1, "Team2_ID": team2})
    if len(matches) != MATCH_COUNT:
        raise DataError(f"{path}: expected {MATCH_COUNT} matches, found {len(matches)}")
    return matches


def read_squads(path, groups):
    rows = read_table(path, ["team", "number", "role", "name", "surname"])
    squads = {}
    for number, (team, shirt, role, name, surname) in rows:
        where = f"{path}:{number}"
        if team not in TEAM_CODES:
            raise DataError(f"{where}: unknown team code {team!r}")
        if shirt not in ROSTER_KEYS:
            raise DataError(f"{where}: shirt number must be 1 to 23 or CO, found {shirt!r}")
        if (shirt == "CO") != (role == "CO") or (role != "CO" and role not in PLAYER_ROLES):
            raise DataError(f"{where}: role {role!r} does not fit entry {shirt}")
        if not surname:
            raise DataError(f"{where}: empty surname")
        squad = squads.setdefault(team, {})
        if shirt in squad:
            raise DataError(f"{where}: {team} entry {shirt} listed twice")
        squad[shirt] = (name, surname, role)
    drawn = {team for teams in groups.values() for team in teams}
    if set(squads) != drawn:
        raise DataError(f"{path}: squads of {sorted(drawn ^ set(squads))} missing or not drawn")
    for team, squad in squads.items():
        missing = [key for key in ROSTER_KEYS if key not in squad]
        if missing:
            raise DataError(f"{path}: {team} lacks the entries {', '.join(missing)}")
    # Squads are looked up by team code only; list them alphabetically.
    return {team: squads[team] for team in sorted(squads)}


def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def string_line(value):
    return f"<string>{escape(value)}</string>"


def key_line(key):
    return f"<key>{key}</key>"


def plist_lines(groups, matches, squads):
    lines = list(XML_HEADER)

    lines += [key_line("Groups"), "<dict>"]
    for group_id, teams in groups.items():
        lines += [key_line(group_id), "<array>"]
        lines += [string_line(team) for team in teams]
        lines.append("</array>")
    lines.append("</dict>")

    lines += [key_line("Matches"), "<array>"]
    for match in matches:
        lines.append("<dict>")
        for key, value in match.items():
            lines.append(key_line(key))
            lines.append(f"<date>{value}</date>" if key == "Date" else string_line(value))
        lines.append("</dict>")
    lines.append("</array>")

    lines += [key_line("TeamsPlayers"), "<dict>"]
    for team, squad in squads.items():
        lines += [key_line(team), "<dict>"]
        for shirt in ROSTER_KEYS:
            name, surname, role = squad[shirt]
            lines += [key_line(shirt), "<dict>",
                      key_line("Name"), string_line(name),
                      key_line("Surname"), string_line(surname),
                      key_line("Role"), string_line(role),
                      "</dict>"]
        lines.append("</dict>")
    lines.append("</dict>")

    lines += XML_FOOTER
    return lines





def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data-dir", required=True, help="folder holding groups.tsv, schedule.tsv, squads-2014.tsv")
    parser.add_argument("--plist", required=True, help="property list to write")
    parser.add_argument("--cpp", required=True, help="C++ source to write")
    args = parser.parse_args(argv)

    try:
        groups = read_groups(os.path.join(args.data_dir, "groups.tsv"))
        matches = read_schedule(os.path.join(args.data_dir, "schedule.tsv"), groups)
        squads = read_squads(os.path.join(args.data_dir, "squads-2014.tsv"), groups)
    except (DataError, OSError) as e:
        print(f"make_matches_plist: {e}", file=sys.stderr)
        return 1

    lines = plist_lines(groups, matches, squads)
    if len(lines) != EXPECTED_LINE_COUNT:
        print(f"make_matches_plist: layout has {len(lines)} lines, expected {EXPECTED_LINE_COUNT}", file=sys.stderr)
        return 1
    data = ("\n".join(lines) + "\n").encode("ascii")
    encoded = base64.b64encode(data).decode("ascii")

    write_file(args.plist, data)
    write_file(args.cpp, base64_function_source(encoded, "tournament/MatchesDataBase64.h", "builtInMatchesDataBase64", "by tools/matches/make_matches_plist.py from data/matches/").encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
