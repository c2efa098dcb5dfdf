#!/usr/bin/env python3
"""The engine's include graph, read from the sources under src/platform.

Prints, for the modules declared in src/platform/modules.txt (or --table):
  - every include that reaches a module the including module does not declare (directly or through a
    declared module): an include against the declared order;
  - the include cycles across modules (strongly connected components of the module graph);
  - the largest knot of units (a .cpp merged with its .h) whose includes run in a circle across modules;
  - the module table as the includes have it.
Exit status 1 when an undeclared include or a cycle across modules is found.

  tools/engine_layers.py [--root DIR] [--table FILE] [--quiet]
"""

import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"platform/([^"]+)"')


def read_table(path):
    """module -> declared dependencies, in file order."""
    table = {}
    for raw in path.read_text().splitlines():
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        name, _, deps = line.partition(":")
        table[name.strip()] = deps.split()
    return table


def module_of(rel, table):
    """The module of a path relative to src/platform ('render/gl/X.h' -> 'render')."""
    parts = Path(rel).parts
    if len(parts) == 1:
        return "(root)"
    return parts[0] if parts[0] in table else "(unknown:" + parts[0] + ")"


def closure(table, start):
    seen, todo = set(), list(table.get(start, []))
    while todo:
        m = todo.pop()
        if m in seen:
            continue
        seen.add(m)
        todo.extend(table.get(m, []))
    return seen


def strongly_connected(nodes, edges):
    """Tarjan's algorithm, iterative; components of more than one node, or with a self edge."""
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]
    for root in nodes:
        if root in index:
            continue
        work = [(root, iter(sorted(edges.get(root, ()))))]
        index[root] = low[root] = counter[0]
        counter[0] += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, it = work[-1]
            advanced = False
            for nxt in it:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(edges.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    m = stack.pop()
                    on_stack.discard(m)
                    comp.append(m)
                    if m == node:
                        break
                if len(comp) > 1:
                    out.append(sorted(comp))
    return out


def main():
    here = Path(__file__).resolve().parent.parent
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", type=Path, default=here, help="source tree (default: this checkout)")
    ap.add_argument("--table", type=Path, help="module table (default: ROOT/src/platform/modules.txt)")
    ap.add_argument("--quiet", action="store_true", help="only the findings and the totals")
    args = ap.parse_args()
    platform = args.root / "src" / "platform"
    table = read_table(args.table or platform / "modules.txt")

    files = sorted(p for p in platform.rglob("*") if p.suffix in (".h", ".cpp"))
    includes = []  # (file rel, line, header rel)
    for f in files:
        rel = f.relative_to(platform).as_posix()
        for n, text in enumerate(f.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(text)
            if m:
                includes.append((rel, n, m.group(1)))

    # Includes against the declared order.
    undeclared = []
    module_edges = {}
    for rel, n, header in includes:
        a, b = module_of(rel, table), module_of(header, table)
        if a == b:
            continue
        module_edges.setdefault(a, set()).add(b)
        if b not in closure(table, a):
            undeclared.append((rel, n, header, a, b))
    for rel, n, header, a, b in undeclared:
        print(f"undeclared: src/platform/{rel}:{n} includes platform/{header} ({a} -> {b})")

    modules = sorted(set(table) | set(module_edges))
    cycles = strongly_connected(modules, module_edges)
    for c in cycles:
        print("module cycle: " + " <-> ".join(c))

    # Units: a .cpp and its .h are one unit; the knot is the largest component of units spanning modules.
    unit = lambda rel: rel.rsplit(".", 1)[0]
    unit_edges = {}
    for rel, _, header in includes:
        if unit(rel) != unit(header):
            unit_edges.setdefault(unit(rel), set()).add(unit(header))
    units = sorted({unit(f.relative_to(platform).as_posix()) for f in files})
    knots = [c for c in strongly_connected(units, unit_edges)
             if len({module_of(u + ".h", table) for u in c}) > 1]
    biggest = max(knots, key=len) if knots else []
    if biggest:
        spread = sorted({module_of(u + ".h", table) for u in biggest})
        print(f"unit knot: {len(biggest)} units across {', '.join(spread)}")

    if not args.quiet:
        print("\nmodule table (from the includes; * = not declared):")
        for m in modules:
            used = sorted(module_edges.get(m, ()))
            declared = closure(table, m)
            print(f"  {m:8} -> " + " ".join(u + ("" if u in declared else "*") for u in used))
    print(f"\nundeclared includes: {len(undeclared)}; module cycles: {len(cycles)}; "
          f"largest cross-module unit knot: {len(biggest)} units")
    return 1 if undeclared or cycles else 0


if __name__ == "__main__":
    sys.exit(main())
