#!/usr/bin/env bash
# Under a virtual X server, with real keyboard and mouse events: Play starts a run; holding W
# moves the character (the view changes while the heads-up display stays); the menu button
# pauses the game (the clocks stand still) and shows the stats panel; Home returns to the
# lobby, which now counts one run.
#   run_xvfb.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

start_xvfb "$work"
start_game "$game" "$work"
shot "$work" lobby_before

xdotool mousemove --window "$WINDOW" 640 360 click 1
wait_for 20 grep -q "Loaded scene 'SampleScene'" "$work/game.log" || { cat "$work/game.log"; fail "Play did not start a run"; }
sleep 1
shot "$work" standing

# Run forwards for a moment.
xdotool keydown --window "$WINDOW" w
sleep 1.2
xdotool keyup --window "$WINDOW" w
sleep 0.3
shot "$work" moved
differs "$work/standing.png" "$work/moved.png" 300 160 680 260 || fail "holding W did not move the character"
differs "$work/standing.png" "$work/moved.png" 590 40 100 40 || fail "the countdown does not run"
read -r r g b <<<"$(mean_rgb "$work/moved.png" 40 50 100 18)"
[ "$r" -gt 180 ] && [ "$g" -lt 110 ] && [ "$b" -lt 120 ] || fail "the heads-up display is gone (health bar $r $g $b)"

# The in-game menu: paused, with the stats panel on the left.
xdotool mousemove --window "$WINDOW" 1196 72 click 1
sleep 0.6
shot "$work" menu
sleep 1
shot "$work" menu_later
differs "$work/menu.png" "$work/menu_later.png" 590 40 100 40 && fail "the clocks run on while the menu is open"
is_card "$work/menu.png" 60 186 300 8 || fail "no stats panel (mean colour $(mean_rgb "$work/menu.png" 60 186 300 8))"
title=$(bright_fraction "$work/menu.png" 150 204 110 35 60%)
float_between "$title" 0.02 0.5 || fail "the stats panel has no title (bright share $title)"

# Home: back in the lobby, which now reads "Runs: 1".
xdotool mousemove --window "$WINDOW" 828 404 click 1
wait_for 20 loaded_times "$work" Lobby 2 || { cat "$work/game.log"; fail "Home did not return to the lobby"; }
sleep 0.5
shot "$work" lobby_after
differs "$work/lobby_before.png" "$work/lobby_after.png" 560 472 160 36 || fail "the run count did not change"
[ "$(pref_int "$work/data" VelmarshRuns)" = "1" ] || fail "VelmarshRuns is not 1"
kill -0 "$GAME_PID" || fail "the game ended"
for f in moved menu lobby_after; do cp "$work/$f.png" "${E2E_KEEP:-/nonexistent}/$f.png" 2>/dev/null || true; done
echo "run_xvfb: ok"
