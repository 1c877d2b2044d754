#!/bin/bash
# The game in a window under a real window manager (Xvfb and openbox): the level started with
# Space pauses when another window takes the focus, uses next to no processor time while paused,
# resumes on a key, pauses again on Escape, and its pause menu's quit button (here Escape, then
# the window closed) ends it cleanly.
#   WindowPause.sh GAME WORK_DIR
set -u
game=$1
work=$2
for tool in Xvfb openbox xdotool xmessage; do
  if ! command -v "$tool" >/dev/null; then
    if [ "${CI:-}" = true ]; then echo "FAIL: $tool missing under CI"; exit 1; fi
    echo "SKIP: no $tool on this machine"; exit 0
  fi
done
rm -rf "$work" && mkdir -p "$work"
log=$work/game.log

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- the game's log:"; cat "$log"; exit 1; }

# A free display: Xvfb names the one it took.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

"$game" --memory-preferences >"$log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
window=$(timeout 20 xdotool search --sync --name '^RayRunner$' | head -1)
[ -n "$window" ] || fail "no game window"
xdotool windowactivate --sync "$window"
sleep 1

# Processor time of the game, in seconds.
cpu() { awk -v hz="$(getconf CLK_TCK)" '{printf "%.2f", ($14 + $15) / hz}' "/proc/$game_pid/stat"; }
# Waits up to 10 s for the game's log to have `count` lines matching.
await() {
  for _ in $(seq 100); do
    [ "$(grep -c -- "$1" "$log")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "no \"$1\" (${2}x) in the log"
}

xdotool key --window "$window" space
await "MainMenu -> Gameplay" 1
sleep 1
playing_from=$(cpu); sleep 2; playing_to=$(cpu)

xmessage -center "another window" &
pids+=($!)
await "paused" 1
sleep 1  # the pause menu pops in, then the window waits
paused_from=$(cpu); sleep 2; paused_to=$(cpu)
spent() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", b - a}'; }
echo "processor seconds in 2 s: playing $(spent "$playing_from" "$playing_to")," \
     "paused $(spent "$paused_from" "$paused_to")"
awk -v s="$(spent "$paused_from" "$paused_to")" 'BEGIN {exit !(s < 0.2)}' ||
  fail "a paused game kept the processor busy"
grep -q "game state Gameplay -> PrepareBossFight" "$log" && fail "the level ran on behind the other window"

xdotool windowactivate --sync "$window"
xdotool key --window "$window" Return
await "resumed" 1
xdotool key --window "$window" Escape
await "paused" 2
xdotool windowminimize --sync "$window"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowmap --sync "$window"
xdotool key --window "$window" Escape
await "resumed" 2

xdotool windowclose "$window" 2>/dev/null || kill "$game_pid"
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end when its window closed"
echo "PASS"
