#!/usr/bin/env bash
# Under a virtual X server: the pilot plays a minute of a run in the real window (--autoplay
# window, seeded, leaving the run through the menu after 60 seconds of play). The run starts with
# the experience for a level, so the level-up screen opens at once; the pilot looks at its cards
# for a while in the window, and a screenshot then finds the three cards before it takes one.
# Screenshots every ten seconds of the run each show the heads-up display's counters, or the
# screen the pilot is on: the level-up screen, the chest window (which it opens whenever it can
# pay) or the death screen; the world shows enemies in at least one of them while the state log
# counts enemies in the run. The lobby's picture, taken first, shows none of these, and the
# level-up screen's none of the others: the recognisers tell the screens apart. At the end the
# pilot is back in the lobby. The window runs in real time, at whatever frame rate the machine
# gives, so the checks are the ones that hold at any rate: what is shown, not how much of the run
# has been played by then.
#   pilot_xvfb.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

# The world where no control of the heads-up display is drawn: the band between its top rows and
# its controls, and below it the part between the joystick and the use button (the jump button
# and the gold coin icon are that yellow too).
world_band=(0 170 1280 310)
world_low=(300 480 570 240)

# enemies_logged: the latest second in the state log holds an enemy.
enemies_logged() {
    tail -n 1 "$work/states" 2>/dev/null | grep -q " enemy\[0\]\.x="
}

# A frame that shows none of the run's screens: the lobby, drawn without a window.
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$game" --data-dir "$work/lobby" --size 1280x720 --frames 30 \
    --screenshot "$work/lobby.png" >"$work/lobby.log" 2>&1 || { cat "$work/lobby.log"; fail "no picture of the lobby"; }
screen_shown "$work/lobby.png" && fail "the lobby passes for a screen of the run"

start_xvfb "$work"
start_game "$game" "$work" --seed 5 --exp 130 --autoplay window --run-seconds 60 --state-log "$work/states"

# The pilot taps Play; the run opens with the level-up screen.
wait_for 30 grep -q "Level Up! Choose your upgrade." "$work/game.log" || { cat "$work/game.log"; fail "no level-up screen"; }
started=$SECONDS
sleep 0.3
shot "$work" levelup
grep -q "Level Up UI closed." "$work/game.log" && fail "the pilot took a card before the screenshot"
cards_shown "$work/levelup.png" || fail "no offer cards on the level-up screen"
hud_shown "$work/levelup.png" || chest_shown "$work/levelup.png" || death_shown "$work/levelup.png" &&
    fail "the level-up screen passes for another screen"
wait_for 30 grep -q "Level Up UI closed." "$work/game.log" || fail "the pilot did not take a card"
wait_for 10 grep -q '"event":"take_item"' "$work/data/analytics.jsonl" || fail "no take_item was reported"

# A screenshot every ten seconds of the run.
shots=()
enemies=0
for at in 10 20 30 40 50; do
    wait=$((started + at - SECONDS))
    [ "$wait" -le 0 ] || sleep "$wait"
    shot "$work" "run$at"
    shots+=("run$at")
    f=$work/run$at.png
    if hud_shown "$f"; then
        eyes=$(($(eye_pixels "$f" "${world_band[@]}") + $(eye_pixels "$f" "${world_low[@]}")))
        [ "$eyes" -ge 40 ] && enemies_logged && enemies=1
    else
        screen_shown "$f" ||
            fail "run$at shows neither the heads-up display nor the level-up screen, the chest window or the death screen"
    fi
done
[ "$enemies" = 1 ] || fail "no enemy on screen in any screenshot"

# The minute ends in the menu (or earlier, in the death screen): either way back to the lobby. A loaded
# machine plays that minute slower than the clock on the wall: the wait goes on while the run's play
# time does (one line of the state log a second of it), and ends when it has stood still for a minute.
logged=-1
since=$SECONDS
until loaded_times "$work" Lobby 2; do
    now=$(wc -l <"$work/states")
    if [ "$now" != "$logged" ]; then
        logged=$now
        since=$SECONDS
    fi
    [ $((SECONDS - since)) -lt 60 ] || { tail -n 20 "$work/game.log"; fail "the pilot did not come back to the lobby"; }
    sleep 0.5
done
kill -0 "$GAME_PID" || fail "the game ended"
if grep -q "^\[warning\]" "$work/game.log"; then grep "^\[warning\]" "$work/game.log"; fail "warning lines in the log"; fi
for f in lobby levelup "${shots[@]}"; do cp "$work/$f.png" "${E2E_KEEP:-/nonexistent}/pilot_$f.png" 2>/dev/null || true; done
echo "pilot_xvfb: ok ($(wc -l <"$work/states") seconds of play logged, $(grep -c "Level Up! Choose" "$work/game.log") level-up screens, back in the lobby after $((SECONDS - started)) s)"
