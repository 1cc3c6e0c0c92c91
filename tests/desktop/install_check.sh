#!/usr/bin/env bash
# make install DESTDIR=... puts every file in place (an existing build, so
# nothing is rebuilt), make uninstall removes them all again; every manual
# page renders without a warning and XScreenSaver's settings file is
# well-formed XML. Exit code 77 skips the test when the tools are missing.
set -u
source_dir=$1 build_dir=$2
for tool in make man xmllint; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
make_() { make -s -C "$source_dir" NO_BUILD=1 BUILD_DIR="$build_dir" PREFIX=/usr DESTDIR="$work/root" "$@"; }

make_ install >"$work/install.log" 2>&1 || fail "make install failed: $(cat "$work/install.log")"
expected="usr/bin/zel usr/bin/zel-xscreensaver usr/bin/zelplayer
usr/share/applications/zelplayer.desktop usr/share/man/man1/zel.1 usr/share/man/man1/zelplayer.1
usr/share/man/man6/zel-xscreensaver.6 usr/share/xscreensaver/config/zel-xscreensaver.xml
usr/share/zelplayer/examples/demo.scr"
found=$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
want=$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ')
[ "$found" = "$want" ] || fail "installed: $found; expected: $want"
[ -x "$work/root/usr/bin/zel-xscreensaver" ] || fail "the hack is not executable"

for page in "$work"/root/usr/share/man/man*/*; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q . || fail "$(basename "$page") renders empty"
done
for section in PACK EMBED RENDER PLAY OPTIONS; do
  grep -q "^\.SH $section" "$source_dir/share/man/zel.1" || fail "zel.1 has no $section section"
done
xmllint --noout "$work/root/usr/share/xscreensaver/config/zel-xscreensaver.xml" || fail "the XML is not well-formed"

make_ uninstall >"$work/uninstall.log" 2>&1 || fail "make uninstall failed: $(cat "$work/uninstall.log")"
left=$(cd "$work/root" && find . -type f)
[ -z "$left" ] || fail "left behind: $left"
echo PASS
