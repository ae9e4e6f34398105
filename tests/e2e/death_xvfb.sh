#!/usr/bin/env bash
# Under a virtual X server, with real mouse clicks: Play starts a run and the character stands its
# ground without a move, taking the first card of every level-up screen, until the enemies have
# felled it. Its body falls over and the death screen comes up over the run; "Show my rank" shows
# its record part (the kill count, the best result, the rank and the top percentage), and the store
# then holds the run's kills as the record: at least ten for every level the kills' orbs gave. The
# waits follow what the game does (its log, its analytics file and its picture), so a slow machine
# only makes them longer.
#   death_xvfb.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

# Experience for the first level: ten orbs, one from every fallen enemy.
kills_per_level=10

levelups_opened() { count_lines "$work/game.log" "Level Up! Choose your upgrade."; }
levelups_closed() { count_lines "$work/game.log" "Level Up UI closed."; }

# answer_levelup: clicks the first card while a level-up screen is open (the clicks in its first
# moments do nothing, so it clicks again until the screen has closed).
answer_levelup() {
    [ "$(levelups_opened)" -gt "$(levelups_closed)" ] || return 0
    xdotool mousemove --window "$WINDOW" "${first_card[@]}" click 1
}

# fallen: the character has died (its fall has begun); a level-up screen open now is answered first.
fallen() {
    answer_levelup
    grep -q '"event":"player_dead"' "$work/data/analytics.jsonl" 2>/dev/null
}

# death_on_screen: a screenshot now shows the death screen (a level-up screen opened by an orb that
# arrived during the fall is answered first).
death_on_screen() {
    answer_levelup
    shot "$work" screen
    death_shown "$work/screen.png"
}

# record_on_screen: a screenshot now shows the death screen with its record part.
record_on_screen() {
    shot "$work" record
    death_shown "$work/record.png" && record_shown "$work/record.png"
}

start_xvfb "$work"
start_game "$game" "$work" --seed 5

xdotool mousemove --window "$WINDOW" 640 360 click 1
wait_for 20 grep -q "Loaded scene 'SampleScene'" "$work/game.log" || { cat "$work/game.log"; fail "Play did not start a run"; }
started=$SECONDS

# The enemies close in on the character where it stands. A loaded machine plays slower than the clock
# on the wall, so the wait is long; it ends as soon as the character has fallen.
wait_for 100 fallen || { tail -n 20 "$work/game.log"; fail "the character did not fall"; }
fell=$((SECONDS - started))
# The death screen follows the body's three-second fall.
wait_for 30 death_on_screen || { tail -n 20 "$work/game.log"; fail "no death screen after the fall"; }
record_shown "$work/screen.png" && fail "the record part shows before the rank button is pressed"
hud_shown "$work/screen.png" || cards_shown "$work/screen.png" || chest_shown "$work/screen.png" &&
    fail "the death screen passes for another screen"

# The rank button, once the screen's first moments have passed (a press in them does nothing). Pressed
# again only when the record has not come up: every press stores the record anew.
sleep 0.4
presses=0
until [ "$presses" -ge 1 ] && wait_for 3 record_on_screen; do
    presses=$((presses + 1))
    [ "$presses" -le 5 ] || fail "the rank button did not show the record"
    xdotool mousemove --window "$WINDOW" "${rank_button[@]}" click 1
done
levels=$(levelups_opened)
kills=$(pref_int "$work/data" RecordKills)
[ -n "$kills" ] || fail "no RecordKills in the store"
[ "$kills" -ge 1 ] && [ "$kills" -ge $((levels * kills_per_level)) ] ||
    fail "RecordKills is $kills after $levels levels"
kill -0 "$GAME_PID" || fail "the game ended"
if grep -q "^\[warning\]" "$work/game.log"; then grep "^\[warning\]" "$work/game.log"; fail "warning lines in the log"; fi
for f in screen record; do cp "$work/$f.png" "${E2E_KEEP:-/nonexistent}/death_$f.png" 2>/dev/null || true; done
echo "death_xvfb: ok ($kills kills, $levels level-ups, fallen after $fell s)"
