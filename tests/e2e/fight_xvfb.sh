#!/usr/bin/env bash
# Under a virtual X server, with real keyboard and mouse events: Play starts a run; the character
# runs forwards for a few seconds and then stands its ground. Enemies come into view (the
# Boglings' yellow eyes in the world), and the kill count or the copper coin count in the
# heads-up display moves from where it started.
#   fight_xvfb.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

# The world between the heads-up display's top rows and its controls at the bottom, where the
# character stands and the enemies gather.
world=(0 170 1280 310)
# The digits of the counters right of the timer (copper coins, kills).
coin_digits=(900 116 76 36)
kill_digits=(1180 116 76 36)

# counters_moved FILE: true when the picture still shows both counters' icons and the digits of
# either differ from the start's.
counters_moved() {
    hud_shown "$1" || return 1
    differs "$work/start.png" "$1" "${coin_digits[@]}" || differs "$work/start.png" "$1" "${kill_digits[@]}"
}

start_xvfb "$work"
start_game "$game" "$work" --seed 5

xdotool mousemove --window "$WINDOW" 640 360 click 1
wait_for 20 grep -q "Loaded scene 'SampleScene'" "$work/game.log" || { cat "$work/game.log"; fail "Play did not start a run"; }
sleep 0.5
shot "$work" start
counters_moved "$work/start.png" && fail "the counters differ from themselves"

# Run forwards, then stand and let the enemies come; a picture every second.
xdotool keydown --window "$WINDOW" w
sleep 2.5
xdotool keyup --window "$WINDOW" w
shots=()
for n in 1 2 3 4 5 6; do
    shot "$work" "fight$n"
    shots+=("fight$n")
    sleep 1
done

enemies=0
moved=0
for f in "${shots[@]}"; do
    eyes=$(eye_pixels "$work/$f.png" "${world[@]}")
    [ "$eyes" -ge 40 ] && enemies=1
    counters_moved "$work/$f.png" && moved=1
done
[ "$enemies" = 1 ] || fail "no enemy on screen"
[ "$moved" = 1 ] || fail "neither the kill count nor the coin count moved"
kill -0 "$GAME_PID" || fail "the game ended"
for f in start "${shots[@]}"; do cp "$work/$f.png" "${E2E_KEEP:-/nonexistent}/$f.png" 2>/dev/null || true; done
echo "fight_xvfb: ok"
