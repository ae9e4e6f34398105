#!/usr/bin/env bash
# Under a virtual X server, a real mouse click on Play starts a run: the run scene shows its
# heads-up display, the run count is stored and "start_run" is reported.
#   play_xvfb.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number.
display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
wait_for 15 xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start"

ALSOFT_DRIVERS=null "$game" --data-dir "$work/data" --size 1280x720 >"$work/game.log" 2>&1 &
pids+=($!)
game_pid=$!
wait_for 30 grep -q "Loaded scene 'Lobby'" "$work/game.log" || { cat "$work/game.log"; fail "the lobby did not load"; }
window=$(xdotool search --sync --name '^Velmarsh$' | head -n 1)
[ -n "$window" ] || fail "no Velmarsh window"
sleep 0.5  # a few frames drawn

xdotool mousemove --window "$window" 640 360 click 1
wait_for 20 grep -q "Loaded scene 'SampleScene'" "$work/game.log" || { cat "$work/game.log"; fail "Play did not start a run"; }
kill -0 "$game_pid" || fail "the game ended"

[ "$(pref_int "$work/data" VelmarshRuns)" = "1" ] || fail "VelmarshRuns is '$(pref_int "$work/data" VelmarshRuns)', not 1"
grep -q '"event":"start_run","params":{"count":0}' "$work/data/analytics.jsonl" ||
    fail "analytics.jsonl has no start_run with count 0: $(cat "$work/data/analytics.jsonl" 2>/dev/null)"
[ "$(grep -c '"event":"start_run"' "$work/data/analytics.jsonl")" = "1" ] || fail "start_run reported more than once"

sleep 1  # the run scene's first frames
import -display "$display" -window root "$work/run.png"
# The health bar (red) at the top left and the jump button (amber) at the bottom right.
read -r r g b <<<"$(mean_rgb "$work/run.png" 40 50 100 18)"
[ "$r" -gt 180 ] && [ "$g" -lt 110 ] && [ "$b" -lt 120 ] || fail "no health bar (mean colour $r $g $b)"
read -r r g b <<<"$(mean_rgb "$work/run.png" 1060 600 30 30)"
[ "$r" -gt 180 ] && [ "$g" -gt 120 ] && [ "$b" -lt 110 ] || fail "no jump button (mean colour $r $g $b)"
cp "$work/run.png" "${E2E_KEEP:-/dev/null}" 2>/dev/null || true
echo "play_xvfb: ok"
