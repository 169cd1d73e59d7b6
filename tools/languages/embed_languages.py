#!/usr/bin/env python3
"""Turns the built-in language files into the C++ table of built-in languages.

Usage:
    embed_languages.py --list-inputs DATA_DIR
        prints the language files in table order as one CMake list (joined by
        ";" on a single line), for the build's dependencies;
    embed_languages.py DATA_DIR OUTPUT_CPP
        writes OUTPUT_CPP defining builtInLanguages() and builtInLanguageCount()
        of src/localization/BuiltInLanguages.h.

Each language's data is the standard padded Base64 text of the file's exact
bytes, in one logical string split over short adjacent literals.
"""

import base64
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from language_table import LANGUAGES  # noqa: E402

LITERAL_LINE = 120  # Base64 characters per source line


def c_string(text):
    """A C++ narrow string literal of the UTF-8 bytes of text (non-ASCII as octal escapes)."""
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= byte < 127:
            out.append(ch)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def language_files(data_dir):
    return [pathlib.Path(data_dir) / f"{code}.plist" for code, *_ in LANGUAGES]


def generate(data_dir):
    parts = [
        "// Generated from data/languages/*.plist by tools/languages/embed_languages.py.",
        "// Do not edit: change the language files instead.",
        '#include "localization/BuiltInLanguages.h"',
        "",
        "namespace {",
        "",
    ]
    for (code, *_), path in zip(LANGUAGES, language_files(data_dir)):
        data = path.read_bytes()
        try:
            data.decode("utf-8", errors="strict")
        except UnicodeDecodeError as e:
            raise SystemExit(f"{path}: invalid UTF-8 at byte {e.start}")
        encoded = base64.b64encode(data).decode("ascii")
        parts.append(f"// {code}.plist: {len(data)} bytes, {len(encoded)} Base64 characters")
        parts.append(f"const char kData_{code}[] =")
        for start in range(0, len(encoded), LITERAL_LINE):
            parts.append(f'    "{encoded[start:start + LITERAL_LINE]}"')
        parts[-1] += ";"
        parts.append("")
    parts.append("const BuiltInLanguage kLanguages[] = {")
    for code, name, english_name, locale in LANGUAGES:
        parts.append(f"    {{{c_string(code)}, {c_string(name)}, {c_string(english_name)}, {c_string(locale)}, "
                     f"kData_{code}}},")
    parts += [
        "};",
        "",
        "} // namespace",
        "",
        "const BuiltInLanguage* builtInLanguages()",
        "{",
        "    return kLanguages;",
        "}",
        "",
        "std::size_t builtInLanguageCount()",
        "{",
        "    return sizeof(kLanguages) / sizeof(kLanguages[0]);",
        "}",
        "",
    ]
    return "\n".join(parts)


def main(argv):
    if len(argv) == 3 and argv[1] == "--list-inputs":
        print(";".join(str(p) for p in language_files(argv[2])))
        return 0
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    data_dir, output = argv[1], pathlib.Path(argv[2])
    missing = [str(p) for p in language_files(data_dir) if not p.is_file()]
    if missing:
        print("missing language files:\n  " + "\n  ".join(missing), file=sys.stderr)
        return 1
    text = generate(data_dir)
    output.parent.mkdir(parents=True, exist_ok=True)
    # Leave an unchanged output alone so that nothing downstream rebuilds.
    if not output.exists() or output.read_text(encoding="ascii") != text:
        output.write_text(text, encoding="ascii")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
