#!/usr/bin/env bash
# zel play and the screensaver hack under a virtual X server: the window
# shows the scene the headless render draws; the hack draws into a window
# this test made, follows its resize, ends with one line and exit code 1
# when it is destroyed, and ends on SIGTERM within a second. Exit code 77
# skips the test when the tools are missing.
set -u

if [ "${1:-}" = "--inside" ]; then
  zel=$2 hack=$3 xwindow=$4 doc=$5 work=$6
  export ZEL_AUDIO=none ZEL_REGISTRY="$work/registry.reg"
  fail() { echo "FAIL: $*"; exit 1; }
  alive() { kill -0 "$1" 2>/dev/null; }
  above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
  # mean brightness of a window, 0 to 1
  brightness() { convert "$1" -colorspace gray -format '%[fx:mean]' info:; }
  grab() { import -window "$1" "$2" 2>/dev/null; }
  # Waits (up to 30 s) until a window's picture is not black.
  wait_for_picture() {
    for _ in $(seq 1 150); do
      grab "$1" "$2" && above "$(brightness "$2")" 0.02 && return 0
      sleep 0.2
    done
    return 1
  }
  wait_for_exit() {  # pid, tenths of a second
    for _ in $(seq 1 "$2"); do
      alive "$1" || return 0
      sleep 0.1
    done
    return 1
  }

  # zel play in a 640x480 window against the headless render of the same
  # document, scaled to the window's size.
  "$zel" render "$doc" --out "$work/render" --frames 3 >/dev/null || fail "zel render failed"
  "$zel" play "$doc" --window 640x480 --mute 2>"$work/play.log" &
  play=$!
  id=""
  for _ in $(seq 1 200); do
    id=$(xdotool search --name '^ZEL$' 2>/dev/null | head -1)
    [ -n "$id" ] && break
    alive "$play" || fail "zel play ended before its window appeared: $(cat "$work/play.log")"
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window named ZEL appeared"
  wait_for_picture "$id" "$work/play.png" || fail "the zel play window stayed black"
  sleep 1 && grab "$id" "$work/play.png"
  size=$(identify -format '%wx%h' "$work/play.png")
  [ "$size" = 640x480 ] || fail "the window is $size, not 640x480"
  convert "$work/render/frame-000002.png" -resize '640x480!' "$work/expected.png"
  rmse=$(compare -metric RMSE "$work/play.png" "$work/expected.png" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
  above 0.08 "$rmse" || fail "the window differs from the render (RMSE $rmse)"

  # Mouse moves and other keys leave the window alone; q ends it.
  xdotool mousemove --window "$id" 100 100 mousemove --window "$id" 300 200 key --window "$id" space
  sleep 1
  alive "$play" || fail "a mouse move or a key ended zel play: $(cat "$work/play.log")"
  xdotool key --window "$id" q
  wait_for_exit "$play" 100 || { kill "$play"; fail "q did not end zel play"; }
  wait "$play" || fail "zel play exited with $? after q"

  # The hack in a window the test made.
  coproc WIN { "$xwindow" 320 240; }
  read -r -u "${WIN[0]}" win || fail "the test window did not start"
  "$hack" -window-id "$win" -document "$doc" -mute 2>"$work/hack.log" &
  hack_pid=$!
  wait_for_picture "$win" "$work/hack.png" || fail "the hack drew nothing into $win: $(cat "$work/hack.log")"
  echo "resize 500 300" >&"${WIN[1]}"; read -r -u "${WIN[0]}" _
  followed=0
  for _ in $(seq 1 100); do
    grab "$win" "$work/resized.png"
    # The 4:3 picture now fills 400x300 in the middle; its bottom right
    # corner lies outside the old 320x240 window.
    convert "$work/resized.png" -crop 60x60+380+240 "$work/edge.png"
    above "$(brightness "$work/edge.png")" 0.02 && { followed=1; break; }
    sleep 0.2
  done
  [ "$followed" = 1 ] || fail "the hack did not follow the resize to 500x300"
  alive "$hack_pid" || fail "the hack ended: $(cat "$work/hack.log")"
  echo destroy >&"${WIN[1]}"; read -r -u "${WIN[0]}" _
  wait_for_exit "$hack_pid" 100 || { kill -9 "$hack_pid"; fail "the hack kept running on a destroyed window"; }
  wait "$hack_pid"; rc=$?
  [ "$rc" = 1 ] || fail "exit code $rc, not 1, when its window was destroyed"
  lines=$(grep -c . "$work/hack.log")
  [ "$lines" = 1 ] || fail "the hack said $lines lines, not one: $(cat "$work/hack.log")"
  exec {WIN[1]}>&-

  # SIGTERM ends it within a second (with time to spare on a busy machine
  # for the process to be reaped).
  coproc WIN2 { "$xwindow" 320 240; }
  read -r -u "${WIN2[0]}" win2 || fail "the second test window did not start"
  "$hack" -window-id "$win2" -document "$(dirname "$doc")" -mute 2>"$work/term.log" &
  hack_pid=$!
  wait_for_picture "$win2" "$work/term.png" || fail "the hack drew nothing from a folder: $(cat "$work/term.log")"
  start=$(date +%s%N)
  kill -TERM "$hack_pid"
  wait_for_exit "$hack_pid" 30 || { kill -9 "$hack_pid"; fail "SIGTERM did not end the hack"; }
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$elapsed" -le 1500 ] || fail "the hack took $elapsed ms to end on SIGTERM"

  # A window that never existed: one line, exit code 1.
  "$hack" -window-id 0x7ffffff -document "$doc" -mute 2>"$work/none.log"; rc=$?
  [ "$rc" = 1 ] || fail "exit code $rc for a window that does not exist"
  [ "$(grep -c . "$work/none.log")" = 1 ] || fail "not one line for a missing window: $(cat "$work/none.log")"
  echo "PASS"
  exit 0
fi

zel=$1 hack=$2 xwindow=$3 description=$4
for tool in xvfb-run xdotool import convert compare identify; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shows"
(cd "$(dirname "$description")" && "$zel" pack "$description" "$work/shows/demo.scr") || exit 1
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$zel" "$hack" "$xwindow" "$work/shows/demo.scr" "$work"
