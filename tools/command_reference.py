#!/usr/bin/env python3
"""command_reference.py [ROOT] [--check]: the command reference, docs/commands.md.

Reads runtime/vantrel.h, and in the order it includes them, every header's
commands: the free functions declared in the global namespace (what a
compiled program calls). Each gets its parameters and types, what it returns
and the one line of the comment above it (the comment above a group of
declarations written together serves the whole group). Headers are grouped
by their folder, the subsystem.

Writes docs/commands.md; with --check, writes nothing and exits 1 when the
file differs from what it would write. Exits 1 as well when a command has no
comment to describe it, naming it.
"""
import pathlib
import re
import sys

SUBSYSTEMS = {
    "base": "Types, errors, messages and the debugger",
    "text": "Text, numbers and data",
    "system": "Files, settings and the system",
    "input": "Keyboard, mouse and joysticks",
    "gfx2d": "2D graphics",
    "gfx3d": "3D graphics",
    "sound": "Sound, music and movies",
    "net": "Networking",
    "path": "Path finding",
    "app": "The program's life: frames, waits, screen modes, dialogs, debugging",
}
ORDER = list(SUBSYSTEMS)


def strip_strings(line):
    return re.sub(r'"(\\.|[^"\\])*"', '""', line)


def declarations(text):
    """(comment, declaration) for each global-namespace function declaration."""
    lines = text.splitlines()
    depth = 0          # braces open at the start of the line
    scopes = []        # 'namespace' or 'other' for each open brace
    pending = []       # comment lines just above
    group_comment = None
    group_name = None   # the function the comment was written above
    pending_used = False
    statement = []
    result = []
    previous_blank = True
    for raw in lines:
        line = strip_strings(raw.split("//", 1)[0]).rstrip()
        stripped = raw.strip()
        global_scope = all(s == "extern" for s in scopes)
        if not statement and stripped.startswith("//") and global_scope:
            if previous_blank or not pending:
                pending = [] if previous_blank else pending
            pending.append(stripped[2:].strip())
            previous_blank = False
            continue
        if stripped == "":
            pending = []
            group_comment = None
            previous_blank = True
            continue
        if stripped.startswith("#"):
            previous_blank = False
            continue
        if global_scope and (statement or line):
            statement.append(line)
            joined = " ".join(s.strip() for s in statement)
            opens = joined.count("{")
            if joined.endswith(";") and opens == joined.count("}"):
                text_of = joined
                statement = []
                if pending:
                    group_comment = pending
                    group_name = None
                    pending_used = False
                    pending = []
                if is_function(text_of):
                    name = function_name(text_of)
                    # A comment describes the declaration under it and that
                    # function's other overloads written right after it.
                    if pending_used and (group_name is None or name != group_name):
                        group_comment = None
                    if group_comment is not None and group_name is None:
                        group_name = name
                    result.append((group_comment if name == group_name else None, text_of))
                    pending_used = True
                previous_blank = False
                continue
            if opens > joined.count("}"):
                # A namespace, class, struct or function body: track its braces.
                head = joined.split("{", 1)[0]
                kind = "namespace" if re.match(r"\s*namespace\b", head) else (
                    "extern" if re.match(r'\s*extern\s+""', head) else "other")
                statement = []
                pending = []
                group_comment = None
                scopes.append(kind)
                rest = joined.split("{", 1)[1]
                for ch in rest:
                    if ch == "{":
                        scopes.append("other")
                    elif ch == "}" and scopes:
                        scopes.pop()
                previous_blank = False
                continue
            previous_blank = False
            continue
        for ch in line:
            if ch == "{":
                scopes.append("other")
            elif ch == "}" and scopes:
                scopes.pop()
        previous_blank = False
    return result


def function_name(statement):
    match = re.search(r"\b(\w+)\s*\(", statement)
    return match.group(1) if match else ""


def is_function(statement):
    if "\\" in statement or re.search(r"\boperator\b", statement) or re.match(r"\s*VNT_", statement):
        return False  # macros and operators
    if re.match(r"\s*(typedef|using|struct|class|enum|template|static_assert|extern\s+const|extern\s+\w+\s*\*?\s*\w+\s*;)", statement):
        return False
    if "(" not in statement or statement.startswith("extern "):
        return False
    if re.match(r"\s*[\w:<>,\s\*&]+\(\*", statement):
        return False  # a pointer to a function
    return True


def describe(comment):
    """The comment's first sentence, as one line."""
    if not comment:
        return None
    text = " ".join(comment)
    guarded = text.replace("e.g.", "e\x00g\x00").replace("i.e.", "i\x00e\x00")
    match = re.match(r"(.+?\.)(\s|$)", guarded)
    sentence = (match.group(1) if match else guarded).replace("\x00", ".").strip()
    sentence = sentence.rstrip(":;,")
    return sentence + ("" if sentence.endswith(".") else ".")


def split_declaration(declaration):
    declaration = re.sub(r"\s+", " ", declaration.rstrip(";")).strip()
    declaration = re.sub(r"\[\[\w+\]\]\s*", "", declaration)
    name_match = re.match(r"(.*?)\b(\w+)\s*\((.*)\)\s*(const)?\s*$", declaration)
    if not name_match:
        return None
    returns, name, parameters = name_match.group(1).strip(), name_match.group(2), name_match.group(3).strip()
    return returns, name, parameters


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    check = "--check" in sys.argv
    root = pathlib.Path(args[0]) if args else pathlib.Path(__file__).resolve().parent.parent
    umbrella = (root / "runtime" / "vantrel.h").read_text()
    headers = re.findall(r'^#include "([^"]+)"', umbrella, re.M)
    groups = {}
    missing = []
    count = 0
    for header in headers:
        folder = header.split("/")[0]
        for comment, declaration in declarations((root / "runtime" / header).read_text()):
            parts = split_declaration(declaration)
            if parts is None:
                continue
            returns, name, parameters = parts
            line = describe(comment)
            if line is None:
                missing.append(f"runtime/{header}: {name}")
                line = ""
            groups.setdefault(folder, {}).setdefault(header, []).append((name, parameters, returns, line))
            count += 1

    out = ["# Command reference", "",
           "Every command a compiled program can call: free functions declared by the headers",
           "that `vantrel.h` includes, grouped by subsystem. Made by `tools/command_reference.py`",
           "(`make docs`) from the headers and the comment above each declaration; do not edit",
           "by hand.", ""]
    for folder in sorted(groups, key=lambda f: ORDER.index(f) if f in ORDER else len(ORDER)):
        out.append(f"## {SUBSYSTEMS.get(folder, folder)}")
        out.append("")
        for header, commands in groups[folder].items():
            out.append(f"### `{header}`")
            out.append("")
            out.append("| command | parameters | returns | what it does |")
            out.append("|---|---|---|---|")
            for name, parameters, returns, line in commands:
                shown = parameters if parameters and parameters != "void" else "none"
                cells = [f"`{name}`", f"`{shown}`", f"`{returns}`" if returns else "", line]
                out.append("| " + " | ".join(c.replace("|", "\\|") for c in cells) + " |")
            out.append("")
    text = "\n".join(out).rstrip("\n") + "\n"

    status = 0
    if missing:
        print("commands without a comment to describe them:\n  " + "\n  ".join(missing))
        status = 1
    target = root / "docs" / "commands.md"
    if check:
        if not target.is_file() or target.read_text() != text:
            print(f"{target} is not current: run make docs")
            status = 1
        else:
            print(f"{target}: {count} commands, current")
    else:
        target.parent.mkdir(exist_ok=True)
        target.write_text(text)
        print(f"wrote {target}: {count} commands")
    return status


if __name__ == "__main__":
    sys.exit(main())
