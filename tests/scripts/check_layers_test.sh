#!/usr/bin/env bash
# The layering check on small trees of its own: a clean tree passes; an
# upward include and a circle of units each fail, naming the file, the line
# and the include.
set -u
checker=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/layers-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/runtime/low" "$work/tree/runtime/high"
  printf '# T\n\n## Layout\n\n```\nruntime/low/    the bottom\nruntime/high/   above it\n```\n' >"$work/tree/README.md"
  printf '#pragma once\n' >"$work/tree/runtime/low/a.h"
  printf '#include "low/a.h"\n' >"$work/tree/runtime/low/a.cpp"
  printf '#pragma once\n#include "low/a.h"\n' >"$work/tree/runtime/high/b.h"
  printf '#include "high/b.h"\n#include <vector>\n' >"$work/tree/runtime/high/b.cpp"
}

tree
out=$("$checker" "$work/tree") || fail "a clean tree failed: $out"
echo "$out" | grep -q "follow low < high < vantrel.h, no circles" || fail "clean tree: $out"

tree
printf '#include "low/a.h"\n\n#include "high/b.h"\n' >"$work/tree/runtime/low/a.cpp"
out=$("$checker" "$work/tree") && fail "an upward include passed: $out"
echo "$out" | grep -q 'runtime/low/a.cpp:3: includes "high/b.h", but low/ is below high/' ||
  fail "the upward include was not named: $out"

tree
printf '#pragma once\n#include "low/c.h"\n' >"$work/tree/runtime/low/a.h"
printf '#pragma once\n' >"$work/tree/runtime/low/c.h"
printf '#include "low/c.h"\n#include "low/a.h"\n' >"$work/tree/runtime/low/c.cpp"
out=$("$checker" "$work/tree") && fail "a circle passed: $out"
echo "$out" | grep -q 'units include each other in a circle: low/a -> low/c -> low/a' || fail "no circle named: $out"
echo "$out" | grep -q 'runtime/low/c.cpp:2 includes "low/a.h"' || fail "the circle's include was not named: $out"

tree
mkdir -p "$work/tree/runtime/stray"
printf '#pragma once\n' >"$work/tree/runtime/stray/d.h"
out=$("$checker" "$work/tree") && fail "a folder outside the order passed: $out"
echo "$out" | grep -q 'folder stray/ is not in the README' || fail "the stray folder was not named: $out"
echo "layering check: clean tree, upward include, circle and stray folder as expected"
