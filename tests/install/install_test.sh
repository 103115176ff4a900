#!/usr/bin/env bash
# install_test.sh BUILD_DIR CXX: installs the build into a fresh prefix and
# uses it as a user would, outside the tree:
# - vantrel-new makes a starter game; it configures with find_package(Vantrel),
#   builds, and its picture test passes under ctest;
# - the same game built with one g++ line and pkg-config runs headless for
#   30 frames and its last frame equals the starter's reference picture;
# - vantrel-new refuses a bad name and a directory that is not empty.
set -u
build=$1
cxx=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/install-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install: $(tail -n 5 "$work/install.log")"
for f in include/vantrel/vantrel.h include/vantrel/base/types.h lib/libvantrel.a lib/libvantrel_entry.a \
         bin/vntpack bin/vntcompare bin/vantrel-new lib/pkgconfig/vantrel.pc \
         lib/cmake/Vantrel/VantrelConfig.cmake lib/cmake/Vantrel/VantrelConfigVersion.cmake \
         lib/cmake/Vantrel/VantrelTargets.cmake lib/cmake/Vantrel/VantrelProgram.cmake \
         lib/cmake/Vantrel/program_stamp.cpp.in lib/cmake/Vantrel/run_program_test.sh share/vantrel/starter/main.cpp; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
grep -q "$build" "$prefix/lib/cmake/Vantrel/VantrelTargets.cmake" && fail "the installed targets name the build tree"

# A starter project through find_package.
(cd "$work" && "$prefix/bin/vantrel-new" mygame >"$work/new.log" 2>&1) || fail "vantrel-new: $(cat "$work/new.log")"
for f in CMakeLists.txt main.cpp reference.png README.md; do [ -f "$work/mygame/$f" ] || fail "vantrel-new made no $f"; done
cmake -S "$work/mygame" -B "$work/mygame-build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
  >"$work/configure.log" 2>&1 || fail "configure: $(tail -n 20 "$work/configure.log")"
cmake --build "$work/mygame-build" >"$work/build.log" 2>&1 || fail "build: $(tail -n 20 "$work/build.log")"
ctest --test-dir "$work/mygame-build" --output-on-failure >"$work/ctest.log" 2>&1 ||
  fail "the starter's test: $(tail -n 20 "$work/ctest.log")"
grep -q "100% tests passed" "$work/ctest.log" || fail "ctest ran no test: $(cat "$work/ctest.log")"

# The same game through one pkg-config line.
mkdir -p "$work/pc"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs vantrel) || fail "pkg-config knows no vantrel"
"$cxx" -o "$work/pc/game" "$work/mygame/main.cpp" $flags >"$work/pc.log" 2>&1 || fail "g++ with pkg-config: $(tail -n 20 "$work/pc.log")"
(cd "$work/pc" && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VANTREL_NO_DIALOGS=1 TMPDIR="$work/pc" \
  VANTREL_FRAMES=30 VANTREL_SCREENSHOT="$work/pc/last.png" VANTREL_FIXED_FRAME_MS=16.667 VANTREL_SEED=1 \
  timeout 60 ./game </dev/null >"$work/pc/out.txt" 2>&1) || fail "the pkg-config game ended badly: $(tail -n 5 "$work/pc/out.txt")"
"$prefix/bin/vntcompare" "$work/mygame/reference.png" "$work/pc/last.png" 2 "$work/pc/difference.png" ||
  fail "the pkg-config game's last frame differs from the reference"

# What vantrel-new refuses.
(cd "$work" && "$prefix/bin/vantrel-new" "9lives" >/dev/null 2>&1) && fail "vantrel-new took a name starting with a digit"
(cd "$work" && "$prefix/bin/vantrel-new" other mygame >/dev/null 2>&1) && fail "vantrel-new wrote into a directory that is not empty"
echo "installed: find_package game built and tested, pkg-config game's frame equals the reference, bad requests refused"
