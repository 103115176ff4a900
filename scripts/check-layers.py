#!/usr/bin/env python3
"""check-layers.py [ROOT]: the runtime's folders are layers.

The order is the one the README's Layout section lists, from the bottom up:
every line of its first code block that starts with runtime/FOLDER/ names
the next layer (several on one line follow each other in that order), and
runtime/vantrel.h sits on top. A file may include files of its own folder
and of the folders below it, never of one above. Files are units (a .cpp and
its .h count as one), and no units may include each other in a circle,
inside a folder or across folders.

Prints every upward include and every circle, naming the files and lines,
and exits 1 when there is one; exits 0 and says how many includes it read
otherwise.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_order(readme):
    text = readme.read_text(encoding="utf-8")
    section = text.split("\n## Layout", 1)
    if len(section) < 2:
        sys.exit(f"{readme}: no Layout section")
    block = section[1].split("```", 2)
    if len(block) < 3:
        sys.exit(f"{readme}: the Layout section has no code block")
    order = []
    for line in block[1].splitlines():
        for folder in re.findall(r"(?:^|\s)runtime/(\w+)/", line):
            if line.lstrip().startswith("runtime/") and folder not in order:
                order.append(folder)
    if not order:
        sys.exit(f"{readme}: the Layout block names no runtime/ folders")
    return order


def unit_of(path):
    """folder/stem: a .cpp and its .h are one unit; vantrel.h is its own."""
    return str(path.with_suffix(""))


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    runtime = root / "runtime"
    order = layer_order(root / "README.md")
    rank = {folder: i for i, folder in enumerate(order)}
    top = len(order)
    problems = []
    edges = {}  # unit -> {unit: (file, line, included)}
    count = 0

    files = sorted(p for p in runtime.rglob("*") if p.suffix in (".h", ".cpp", ".inc") and p.is_file())
    for path in files:
        relative = path.relative_to(runtime)
        folder = relative.parts[0] if len(relative.parts) > 1 else None
        if folder is not None and folder not in rank:
            problems.append(f"runtime/{relative}: folder {folder}/ is not in the README's Layout order")
            continue
        own_rank = rank[folder] if folder is not None else top
        unit = unit_of(relative)
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = pathlib.PurePosixPath(match.group(1))
            target = runtime / included
            if not target.is_file():
                continue  # a header of a library, or one beside a test
            count += 1
            target_folder = included.parts[0] if len(included.parts) > 1 else None
            target_rank = rank.get(target_folder, top) if target_folder is not None else top
            if target_rank > own_rank:
                where = folder or "the top"
                problems.append(f"runtime/{relative}:{number}: includes \"{included}\", but {where}"
                                f"{'/' if folder else ''} is below {target_folder or 'the top'}/")
            target_unit = unit_of(included)
            if target_unit != unit:
                edges.setdefault(unit, {}).setdefault(target_unit, (relative, number, included))

    for group, cycle in circles(edges):
        steps = []
        for a, b in zip(cycle, cycle[1:] + cycle[:1]):
            relative, number, included = edges[a][b]
            steps.append(f"  runtime/{relative}:{number} includes \"{included}\"")
        others = sorted(set(group) - set(cycle))
        also = f"\n  (the circles there also pass {', '.join(others)})" if others else ""
        problems.append("units include each other in a circle: " + " -> ".join(cycle + cycle[:1]) + "\n" +
                        "\n".join(steps) + also)

    if problems:
        print("\n".join(problems))
        print(f"layers: {len(problems)} problem(s); the order is {' < '.join(order)} < vantrel.h")
        return 1
    print(f"layers: {count} includes in {len(files)} files follow {' < '.join(order)} < vantrel.h, no circles")
    return 0


def circles(edges):
    """Each group of two or more units that reach each other, with one circle through it."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = [0]

    def visit(start):
        # Tarjan's algorithm, iterative: a deep include chain must not hit the recursion limit.
        work = [(start, iter(sorted(edges.get(start, {}))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(set(group))

    nodes = set(edges) | {b for targets in edges.values() for b in targets}
    for node in sorted(nodes):
        if node not in index:
            visit(node)

    result = []
    for group in groups:
        # A shortest way back to the group's first unit, found breadth first inside the group.
        start = min(group)
        previous = {start: None}
        queue = [start]
        found = None
        while queue and found is None:
            node = queue.pop(0)
            for child in sorted(edges.get(node, {})):
                if child == start:
                    found = node
                    break
                if child in group and child not in previous:
                    previous[child] = node
                    queue.append(child)
        path = []
        node = found
        while node is not None:
            path.append(node)
            node = previous[node]
        result.append((group, list(reversed(path))))
    return result


if __name__ == "__main__":
    sys.exit(main())
