#!/usr/bin/env python3
"""How many objects a touch of each given file recompiles, from the deps ninja recorded in a build.

  tools/touch_cost.py BUILD_DIR FILE...   (FILE relative to the source tree, e.g. src/platform/scene/Engine.h)

The build must have run once (ninja -t deps reads its log). Objects of every target count, tests and tools
included, as a touch followed by a build of everything would recompile them.
"""

import os
import subprocess
import sys


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip())
        return 2
    build, wanted = sys.argv[1], sys.argv[2:]
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True, capture_output=True, text=True).stdout
    real = {os.path.realpath(w): w for w in wanted}
    counts = dict.fromkeys(wanted, 0)
    seen = set()  # per object, the files already counted
    current = None
    for line in out.splitlines():
        if line and not line[0].isspace():
            current = line.split(":", 1)[0]
            seen = set()
            continue
        dep = line.strip()
        if not dep or current is None:
            continue
        path = os.path.realpath(os.path.join(build, dep))
        if path in real and path not in seen:
            seen.add(path)
            counts[real[path]] += 1
    for w in wanted:
        print(f"{counts[w]:5}  {w}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
