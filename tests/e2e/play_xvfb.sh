#!/usr/bin/env bash
# Under a virtual X server, a real mouse click on Play starts a run: the run scene shows its
# heads-up display, the run count is stored and "start_run" is reported.
#   play_xvfb.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

start_xvfb "$work"
start_game "$game" "$work"

xdotool mousemove --window "$WINDOW" 640 360 click 1
wait_for 20 grep -q "Loaded scene 'SampleScene'" "$work/game.log" || { cat "$work/game.log"; fail "Play did not start a run"; }
kill -0 "$GAME_PID" || fail "the game ended"

[ "$(pref_int "$work/data" VelmarshRuns)" = "1" ] || fail "VelmarshRuns is '$(pref_int "$work/data" VelmarshRuns)', not 1"
grep -q '"event":"start_run","params":{"count":0}' "$work/data/analytics.jsonl" ||
    fail "analytics.jsonl has no start_run with count 0: $(cat "$work/data/analytics.jsonl" 2>/dev/null)"
[ "$(grep -c '"event":"start_run"' "$work/data/analytics.jsonl")" = "1" ] || fail "start_run reported more than once"

sleep 1  # the run scene's first frames
shot "$work" run
# The health bar (red) at the top left and the jump button (amber) at the bottom right.
read -r r g b <<<"$(mean_rgb "$work/run.png" 40 50 100 18)"
[ "$r" -gt 180 ] && [ "$g" -lt 110 ] && [ "$b" -lt 120 ] || fail "no health bar (mean colour $r $g $b)"
read -r r g b <<<"$(mean_rgb "$work/run.png" 1060 600 30 30)"
[ "$r" -gt 180 ] && [ "$g" -gt 120 ] && [ "$b" -lt 110 ] || fail "no jump button (mean colour $r $g $b)"
cp "$work/run.png" "${E2E_KEEP:-/dev/null}" 2>/dev/null || true
echo "play_xvfb: ok"
