"""Writing built-in data as generated C++ sources (shared by the data generators)."""

import os

# Adjacent string literals of at most this many characters each.
LITERAL_PIECE = 4096


def base64_function_source(encoded, header, function, origin):
    """A C++ source defining `const char* <function>()` returning the Base64 text."""
    pieces = [encoded[i:i + LITERAL_PIECE] for i in range(0, len(encoded), LITERAL_PIECE)]
    body = "\n".join(f'        "{piece}"' for piece in pieces)
    return (f"// Generated {origin}; do not edit.\n"
            f"#include \"{header}\"\n"
            "\n"
            f"const char* {function}()\n"
            "{\n"
            "    return\n"
            f"{body};\n"
            "}\n")


def write_file(path, data):
    """Writes bytes through a temporary sibling, so a reader never sees half a file."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)
