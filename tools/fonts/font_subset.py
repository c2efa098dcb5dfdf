#!/usr/bin/env python3
"""Makes the game's font: the glyphs its texts use, cut from Noto Sans CJK SC (Debian's fonts-noto-cjk).

  font_subset.py           writes assets/fonts/NotoSansCJKsc-Subset.otf (pyftsubset, from python3-fonttools)
  font_subset.py --check [FILE...]   exits 1, naming each character and where it is used, when a shipped
                           text (or a FILE given) has a character the committed font lacks

The texts: every string in the scenes, prefabs and other JSON under assets/, and every string literal in
src/ (what the code puts on screen), plus printable ASCII (numbers, names typed in).
"""
import json
import os
import re
import subprocess
import sys
import tempfile

try:
    from fontTools.ttLib import TTFont
except ImportError:  # another python3 first on PATH: Debian's has python3-fonttools
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("font_subset: needs fontTools (apt-get install python3-fonttools)")

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FACE = 2  # the Simplified Chinese face of the collection
OUTPUT = os.path.join(ROOT, "assets", "fonts", "NotoSansCJKsc-Subset.otf")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)


def texts():
    """(text, where) for every shipped text."""
    for folder, _, names in os.walk(os.path.join(ROOT, "assets")):
        for name in sorted(names):
            if name.endswith(".json"):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    for s in json_strings(json.load(f)):
                        yield s, os.path.relpath(path, ROOT)
    for folder, _, names in os.walk(os.path.join(ROOT, "src")):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        if line.lstrip().startswith("//"):
                            continue
                        for m in LITERAL.finditer(line):
                            yield m.group(1), "%s:%d" % (os.path.relpath(path, ROOT), number)


def wanted(extra=()):
    """Character -> first place it is used."""
    chars = {chr(c): "printable ASCII" for c in range(0x20, 0x7F)}
    more = [(open(path, encoding="utf-8").read(), path) for path in extra]
    for text, where in list(texts()) + more:
        for ch in text:
            if ord(ch) >= 0x20 and not ch.isspace():
                chars.setdefault(ch, where)
    return chars


def check(extra):
    cmap = TTFont(OUTPUT).getBestCmap()
    missing = {ch: where for ch, where in wanted(extra).items() if ord(ch) not in cmap}
    for ch, where in sorted(missing.items()):
        print("font_subset: %s (U+%04X) used in %s is not in %s" % (ch, ord(ch), where, os.path.relpath(OUTPUT, ROOT)))
    if missing:
        print("font_subset: run tools/fonts/font_subset.py and commit the font it writes")
        return 1
    return 0


def make():
    chars = "".join(sorted(wanted()))
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write(chars)
        text_file = f.name
    try:
        subprocess.run([sys.executable, "-m", "fontTools.subset", SOURCE, "--font-number=%d" % FACE,
                        "--text-file=" + text_file, "--output-file=" + OUTPUT, "--layout-features=",
                        "--no-hinting", "--notdef-outline", "--name-IDs=*", "--name-languages=*"], check=True)
    finally:
        os.unlink(text_file)
    print("font_subset: %d characters, %d bytes in %s" % (len(chars), os.path.getsize(OUTPUT), os.path.relpath(OUTPUT, ROOT)))
    return 0


if __name__ == "__main__":
    args = sys.argv[1:]
    sys.exit(check([a for a in args if a != "--check"]) if "--check" in args else make())
