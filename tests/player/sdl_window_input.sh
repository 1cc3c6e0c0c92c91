#!/usr/bin/env bash
# The player's real SDL window under a virtual X server, driven by xdotool:
# five mouse moves after the grace period leave the show running, the sixth
# ends it; a key press ends it at once. Exit code 77 skips the test when
# the tools are missing.
set -u

if [ "${1:-}" = "--inside" ]; then
  player=$2 doc=$3
  fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }
  start_player() {
    ZEL_VIDEO=sdl ZEL_AUDIO=none ZEL_REGISTRY="$work_registry" "$player" "$doc" 2>"$log" &
    pid=$!
    for _ in $(seq 1 200); do
      # Visible: a window that is found but not yet mapped takes no input.
      xdotool search --onlyvisible --name '^ZEL$' >/dev/null 2>&1 && return 0
      kill -0 "$pid" 2>/dev/null || fail "the player ended before its window appeared: $(cat "$log")"
      sleep 0.1
    done
    fail "no window named ZEL appeared"
  }
  wait_for_exit() {
    for _ in $(seq 1 200); do
      kill -0 "$pid" 2>/dev/null || { wait "$pid"; return $?; }
      sleep 0.1
    done
    fail "the player did not end"
  }
  log=$(mktemp)
  work_registry=$(mktemp)

  start_player
  sleep 1.5  # well past the grace period
  for i in 1 2 3 4 5; do
    xdotool mousemove $((100 + i * 37)) $((80 + i * 23))
    sleep 0.3
  done
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the show ended before the sixth move: $(cat "$log")"
  xdotool mousemove 500 400
  wait_for_exit; rc=$?
  [ "$rc" = 0 ] || fail "exit code $rc after the sixth move: $(cat "$log")"

  start_player
  sleep 1
  # A key ends the show at once; on a busy machine the first one may come
  # before the player reads input, so keep pressing until it has ended.
  for _ in $(seq 1 20); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool key space
    sleep 0.5
  done
  wait_for_exit; rc=$?
  [ "$rc" = 0 ] || fail "exit code $rc after a key: $(cat "$log")"
  echo "PASS"
  exit 0
fi

player=$1 zel=$2 description=$3
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$zel" pack "$description" "$work/demo.scr" || exit 1
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$player" "$work/demo.scr"
