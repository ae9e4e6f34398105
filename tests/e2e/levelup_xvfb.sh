#!/usr/bin/env bash
# Under a virtual X server: a run started with enough experience for a level opens the level-up
# screen with three offer cards at once; clicking the first card closes it and takes the item
# ("take_item"); the in-game menu then shows the inventory panel holding it.
#   levelup_xvfb.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

start_xvfb "$work"
start_game "$game" "$work" --exp 130

xdotool mousemove --window "$WINDOW" 640 360 click 1
wait_for 20 grep -q "Level Up! Choose your upgrade." "$work/game.log" || { cat "$work/game.log"; fail "no level-up screen"; }
sleep 0.8
shot "$work" levelup
# Three cards side by side right of the stats panel.
cards_shown "$work/levelup.png" || fail "no offer cards"

# The first card.
xdotool mousemove --window "$WINDOW" "${first_card[@]}" click 1
wait_for 10 grep -q "Level Up UI closed." "$work/game.log" || { cat "$work/game.log"; fail "the card did not close the screen"; }
wait_for 10 grep -q '"event":"take_item"' "$work/data/analytics.jsonl" || fail "no take_item was reported"
sleep 0.5
shot "$work" resumed

# The in-game menu shows the inventory panel with the item in it: coloured pictures in its rows.
xdotool mousemove --window "$WINDOW" 1196 72 click 1
sleep 0.6
shot "$work" menu
coloured=$(convert "$work/menu.png" -crop 836x190+410+500 +repage -colorspace HSL -channel G -separate \
    -threshold 55% -format "%[fx:mean]" info:)
float_between "$coloured" 0.01 0.9 || fail "the inventory panel shows no item (coloured share $coloured)"
kill -0 "$GAME_PID" || fail "the game ended"
for f in levelup menu; do cp "$work/$f.png" "${E2E_KEEP:-/nonexistent}/levelup_$f.png" 2>/dev/null || true; done
echo "levelup_xvfb: ok"
