#!/usr/bin/env bash
# Under a virtual X server, with real mouse events: presses meant for what was there before.
# A double click on the in-game menu's Home returns to the lobby, whose Play button the lobby
# puts under the second click, and starts no new run; a click on Play a moment later does. The
# clicks are 150 ms apart: in a debug build, two 80 ms apart both reach the game before the lobby
# has loaded. A run started with experience for two levels opens the level-up screen; a
# double click on its first card takes that card only, and the second screen, which opens under
# the pointer, is left to a later click.
#   misclick_xvfb.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

start_xvfb "$work"

# --- Home, double-clicked ---------------------------------------------------------------------
mkdir -p "$work/home"
start_game "$game" "$work/home"
xdotool mousemove --window "$WINDOW" 640 360 click 1
wait_for 20 loaded_times "$work/home" SampleScene 1 || { cat "$work/home/game.log"; fail "Play did not start a run"; }
sleep 1
xdotool mousemove --window "$WINDOW" 1196 72 click 1
sleep 0.6
xdotool mousemove --window "$WINDOW" 828 404 click --repeat 2 --delay 150 1
wait_for 20 loaded_times "$work/home" Lobby 2 || { cat "$work/home/game.log"; fail "Home did not return to the lobby"; }
sleep 1.5
[ "$(count_loads "$work/home" SampleScene)" = "1" ] || fail "the second click of the double click started a run"
[ "$(pref_int "$work/home/data" VelmarshRuns)" = "1" ] || fail "VelmarshRuns is not 1 after the double click"
shot "$work" lobby
xdotool mousemove --window "$WINDOW" 640 360 click 1
wait_for 20 loaded_times "$work/home" SampleScene 2 || { cat "$work/home/game.log"; fail "a click on Play after the double click did not start a run"; }
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true

# --- The level-up card, double-clicked -------------------------------------------------------
mkdir -p "$work/cards"
log="$work/cards/game.log"
start_game "$game" "$work/cards" --exp 300
xdotool mousemove --window "$WINDOW" 640 360 click 1
wait_for 20 grep -q "Level Up! Choose your upgrade." "$log" || { cat "$log"; fail "no level-up screen"; }
sleep 1
xdotool mousemove --window "$WINDOW" "${first_card[@]}" click --repeat 2 --delay 80 1
wait_for 10 grep -q "Level Up UI closed." "$log" || { cat "$log"; fail "the first click did not take a card"; }
sleep 1
shot "$work" second_screen
[ "$(count_lines "$log" "Level Up! Choose your upgrade.")" = "2" ] || { cat "$log"; fail "the second level's screen did not open"; }
[ "$(count_lines "$log" "Level Up UI closed.")" = "1" ] || fail "the second click of the double click took a card on the screen that opened under it"
[ "$(count_lines "$work/cards/data/analytics.jsonl" '"event":"take_item"')" = "1" ] || fail "not exactly one item taken"
xdotool mousemove --window "$WINDOW" "${first_card[@]}" click 1
wait_for 10 eval '[ "$(count_lines "$log" "Level Up UI closed.")" = "2" ]' || fail "a later click did not take a card on the second screen"
kill -0 "$GAME_PID" || fail "the game ended"
for f in lobby second_screen; do cp "$work/$f.png" "${E2E_KEEP:-/nonexistent}/misclick_$f.png" 2>/dev/null || true; done
echo "misclick_xvfb: ok"
