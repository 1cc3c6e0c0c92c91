#!/usr/bin/env bash
# zel play and the screensaver hack under a virtual X server: the window
# shows the scene the headless render draws; the hack draws into a window
# this test made, follows its resize, ends with one line and exit code 1
# when it is destroyed, and ends on SIGTERM within a second; with -cycle it
# moves from one document of a folder to another and SIGTERM leaves no
# process behind; a file that holds no document is one line in the name of
# the program that tried it. Exit code 77 skips the test when the tools are
# missing.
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
  # A document that does not load, alone or as the pick of a cycle: one
  # line in the hack's own name, exit code 1.
  echo "not a show" >"$work/bad/notes.txt"
  for cycle in "" "-cycle 2"; do
    # shellcheck disable=SC2086  # no -cycle is no argument at all
    "$hack" -window $cycle -document "$work/bad/notes.txt" -mute 2>"$work/bad.log"; rc=$?
    [ "$rc" = 1 ] || fail "exit code $rc, not 1, for a file that holds no document (${cycle:-no cycle})"
    [ "$(grep -c . "$work/bad.log")" = 1 ] || fail "not one line for a file that holds no document: $(cat "$work/bad.log")"
    grep -q "^zel-xscreensaver: $work/bad/notes.txt: holds no document" "$work/bad.log" ||
      fail "the message is not the hack's own: $(cat "$work/bad.log")"
  done
  "$zel" play "$work/bad/notes.txt" --window 320x240 --mute 2>"$work/bad.log"; rc=$?
  [ "$rc" = 1 ] || fail "zel play: exit code $rc, not 1, for a file that holds no document"
  [ "$(grep -c . "$work/bad.log")" = 1 ] || fail "zel play said more than one line: $(cat "$work/bad.log")"
  grep -q "^zel play: $work/bad/notes.txt: holds no document" "$work/bad.log" ||
    fail "the message is not zel play's own: $(cat "$work/bad.log")"

  # -cycle: a folder of a red and a blue still show, a fresh pick every two
  # seconds. The picks are random, so the window must show one colour and
  # then the other within a generous time.
  colour_of() {  # red, blue or none
    convert "$1" -format '%[fx:mean.r] %[fx:mean.b]' info: |
      awk '{ if ($1 > 0.6 && $2 < 0.2) print "red"; else if ($2 > 0.6 && $1 < 0.2) print "blue"; else print "none" }'
  }
  coproc WIN3 { "$xwindow" 320 240; }
  read -r -u "${WIN3[0]}" win3 || fail "the cycle's test window did not start"
  "$hack" -window-id "$win3" -document "$work/cycle" -cycle 2 -mute 2>"$work/cycle.log" &
  hack_pid=$!
  first=none
  for _ in $(seq 1 300); do
    grab "$win3" "$work/cycle.png" && first=$(colour_of "$work/cycle.png")
    [ "$first" != none ] && break
    alive "$hack_pid" || fail "the cycling hack ended: $(cat "$work/cycle.log")"
    sleep 0.2
  done
  [ "$first" != none ] || fail "the cycling hack showed neither document: $(cat "$work/cycle.log")"
  other=$([ "$first" = red ] && echo blue || echo red)
  now=""
  for _ in $(seq 1 400); do
    grab "$win3" "$work/cycle.png" && now=$(colour_of "$work/cycle.png")
    [ "$now" = "$other" ] && break
    alive "$hack_pid" || fail "the cycling hack ended: $(cat "$work/cycle.log")"
    sleep 0.2
  done
  [ "$now" = "$other" ] || fail "the window stayed $first: the cycle never showed the $other document"
  # Every process of this build's hack on this test's display (another run
  # of the test may have its own): the cycle runs each show as a child of
  # its own, which inherits the display.
  real_hack=$(readlink -f "$hack")
  hack_processes() {
    for exe in /proc/[0-9]*/exe; do
      [ "$(readlink "$exe" 2>/dev/null)" = "$real_hack" ] || continue
      p=${exe%/exe}
      tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" && echo "${p#/proc/}"
    done
  }
  # Between two shows there is a moment with none.
  shows=()
  for _ in $(seq 1 50); do
    mapfile -t shows < <(pgrep -P "$hack_pid")
    [ "${#shows[@]}" -gt 0 ] && break
    sleep 0.1
  done
  [ "${#shows[@]}" -gt 0 ] || fail "the cycling hack runs no show of its own"
  # The search finds the cycle and its show while they run.
  running=()
  for _ in $(seq 1 50); do
    mapfile -t running < <(hack_processes)
    [ "${#running[@]}" -ge 2 ] && break
    sleep 0.1
  done
  [ "${#running[@]}" -ge 2 ] || fail "the search for the hack's processes found ${running[*]}, not the cycle and its show"
  kill -TERM "$hack_pid"
  wait_for_exit "$hack_pid" 50 || { kill -9 "$hack_pid" "${shows[@]}"; fail "SIGTERM did not end the cycling hack"; }
  wait "$hack_pid"; rc=$?
  [ "$rc" = 0 ] || fail "the cycling hack exited with $rc on SIGTERM: $(cat "$work/cycle.log")"
  for show in "${shows[@]}"; do
    wait_for_exit "$show" 50 || { kill -9 "$show"; fail "the cycle left its show $show running"; }
  done
  left=()
  for _ in $(seq 1 50); do
    mapfile -t left < <(hack_processes)
    [ "${#left[@]}" = 0 ] && break
    sleep 0.1
  done
  [ "${#left[@]}" = 0 ] || { kill -9 "${left[@]}"; fail "zel-xscreensaver processes remain: ${left[*]}"; }
  exec {WIN3[1]}>&-

  echo "PASS"
  exit 0
fi

zel=$1 hack=$2 xwindow=$3 description=$4
for tool in xvfb-run xdotool import convert compare identify pgrep; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shows"
mkdir -p "$work/cycle" "$work/bad"
here=$(dirname "$description")
(cd "$here" && "$zel" pack "$description" "$work/shows/demo.scr") || exit 1
for colour in red blue; do
  "$zel" pack "$here/still-$colour.json" "$work/cycle/$colour.scr" || exit 1
done
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$zel" "$hack" "$xwindow" "$work/shows/demo.scr" "$work"
