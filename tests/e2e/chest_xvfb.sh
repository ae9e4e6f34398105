#!/usr/bin/env bash
# Under a virtual X server: a run started with coins has a chest in front of the character,
# which shows its price on its sign; the interact button buys it and the chest window opens
# over the paused game with the chest model in its preview; the open button runs the rarity
# steps and the roulette to the reveal; take closes the window, hands the item over
# ("take_item") and the in-game menu's inventory panel shows it. The wallet has paid 30.
#   chest_xvfb.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
keep() { for f in "$work"/*.png; do cp "$f" "${E2E_KEEP:-/nonexistent}/chest_$(basename "$f")" 2>/dev/null || true; done; }
trap 'keep; e2e_cleanup; rm -rf "$work"' EXIT

start_xvfb "$work"
start_game "$game" "$work" --coins 40 --seed 7

xdotool mousemove --window "$WINDOW" 640 360 click 1
wait_for 20 grep -q "Loaded scene 'SampleScene'" "$work/game.log" || { cat "$work/game.log"; fail "Play did not start a run"; }
sleep 1.2
shot "$work" world

# The interact button, lit now that the chest is within reach.
xdotool mousemove --window "$WINDOW" 945 595 click 1
sleep 0.9
shot "$work" offered
# The window, and the chest model drawn in its preview (warm wood over the dark well).
chest_shown "$work/offered.png" || fail "no chest window"
read -r r g b <<<"$(mean_rgb "$work/offered.png" 505 300 90 80)"
[ "$r" -gt "$b" ] && [ "$r" -gt 70 ] || fail "no chest model in the preview (mean colour $r $g $b)"

# Open: the rarity steps and the roulette, then the reveal.
xdotool mousemove --window "$WINDOW" 968 414 click 1
sleep 0.7
shot "$work" opening
sleep 4.3
shot "$work" revealed
differs "$work/offered.png" "$work/opening.png" 420 188 260 260 || fail "the preview did not change on opening"
chest_shown "$work/revealed.png" || fail "no chest window after the reveal"
read -r r g b <<<"$(mean_rgb "$work/revealed.png" 790 396 20 40)"
[ "$r" -gt 180 ] && [ "$g" -gt 120 ] || fail "no take button after the reveal (mean colour $r $g $b)"

xdotool mousemove --window "$WINDOW" 838 416 click 1
wait_for 10 grep -q "Chest UI closed." "$work/game.log" || { cat "$work/game.log"; fail "take did not close the window"; }
wait_for 10 grep -q '"event":"take_item"' "$work/data/analytics.jsonl" || fail "no take_item was reported"
sleep 0.5

# The in-game menu shows the inventory panel with the item in it.
xdotool mousemove --window "$WINDOW" 1196 72 click 1
sleep 0.6
shot "$work" menu
coloured=$(convert "$work/menu.png" -crop 836x190+410+500 +repage -colorspace HSL -channel G -separate \
    -threshold 55% -format "%[fx:mean]" info:)
float_between "$coloured" 0.01 0.9 || fail "the inventory panel shows no item (coloured share $coloured)"
kill -0 "$GAME_PID" || fail "the game ended"
echo "chest_xvfb: ok"
