#!/bin/bash
# SIGTERM ends a headless run as its end would: the level under way is kept in the recording as
# cut short, the progress is saved, the exit code says the signal (128 + 15), and the recording
# plays back to where it stopped without a difference.
#   StopSignal.sh HEADLESS_GAME WORK_DIR
set -u
game=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
log=$work/game.log
fail() { echo "FAIL: $*"; echo "--- the game's log:"; cat "$log"; exit 1; }

# Far more levels than it plays before the signal, each won and so stored as it ends.
"$game" --autoplay win --levels 1000 --preferences "$work/preferences.json" \
  --record "$work/run.replay" >"$log" 2>&1 &
game_pid=$!
for _ in $(seq 100); do
  grep -q "scene loaded: scenes/level3.json" "$log" && break
  sleep 0.05
done
kill -TERM "$game_pid"
wait "$game_pid"
code=$?
[ "$code" = 143 ] || fail "exit code $code, not 143"
grep -q "run stopped by SIGTERM after" "$log" || fail "the run did not say it was stopped"
# The recorder keeps the level under way, the last, as cut short; the progress stored is the
# level's own or, were it won already, the next.
tail -2 "$work/run.replay" | head -1 | grep -q '^cut-short$' || fail "the last level is not cut short"
level=$(grep '^level ' "$work/run.replay" | tail -1 | cut -d' ' -f2)
stored=$(sed -n 's/.*"CurrentLevel": *\([0-9]*\).*/\1/p' "$work/preferences.json")
[ -n "$stored" ] && [ "$stored" -ge "$level" ] && [ "$stored" -le $((level + 1)) ] ||
  fail "progress $stored stored while level $level was under way"
replays=$(grep -c '^replay ' "$work/run.replay")

"$game" --replay "$work/run.replay" --replay-check >"$log" 2>&1 || fail "the replay differs"
grep -q "replay $replays (level $level): cut short after" "$log" ||
  fail "the replay did not say its last level was cut short"
echo "PASS"
