#!/usr/bin/env bash
# The real executable, rendering without any X server, reaches the lobby: its last frame
# shows the Play button and the run count of a fresh installation.
#   lobby_offscreen.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
    "$game" --data-dir "$work/data" --size 1280x720 --frames 60 --screenshot "$work/lobby.png" \
    >"$work/out.log" 2>&1 || { cat "$work/out.log"; fail "velmarsh exited with an error"; }
grep -q "Loaded scene 'Lobby'" "$work/out.log" || fail "the lobby was not loaded"
[ -s "$work/lobby.png" ] || fail "no screenshot"
[ "$(identify -format '%wx%h' "$work/lobby.png")" = "1280x720" ] || fail "screenshot is not 1280x720"

# The Play button: a large warm-yellow panel in the middle of the screen (left of its caption).
read -r r g b <<<"$(mean_rgb "$work/lobby.png" 440 300 60 40)"
[ "$r" -gt 200 ] && [ "$g" -gt 140 ] && [ "$b" -lt 120 ] || fail "no Play button at the centre (mean colour $r $g $b)"
# Its caption: dark letters on the yellow.
dark=$(bright_fraction "$work/lobby.png" 560 330 160 60 35%)
float_between "$dark" 0.5 0.97 || fail "the Play button has no caption (bright share $dark)"

# "Runs: 0": light letters on the dark label below the button.
light=$(bright_fraction "$work/lobby.png" 560 472 160 36 60%)
float_between "$light" 0.05 0.5 || fail "the run count is not shown (light share $light)"
cp "$work/lobby.png" "${E2E_KEEP:-/dev/null}" 2>/dev/null || true

# A screenshot that cannot be written in full is a failure with one warning, not a cut-off file.
for target in /dev/full "$work/missing/shot.png"; do
    if SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
        "$game" --data-dir "$work/data" --frames 2 --screenshot "$target" >"$work/bad.log" 2>&1; then
        fail "--screenshot $target exited 0"
    fi
    [ "$(grep -c "Screenshot not written: cannot write $target" "$work/bad.log")" = "1" ] ||
        { cat "$work/bad.log"; fail "no warning for the screenshot $target"; }
done
[ ! -e "$work/missing" ] || fail "a screenshot into a missing folder left something behind"

# --help (and -h) lists every option, one line each, and the scenes, and exits 0.
for flag in --help -h; do
    "$game" "$flag" >"$work/help.txt" 2>&1 || fail "velmarsh $flag exited with an error"
    for option in --size --frames --screenshot --seed --data-dir --scene --help; do
        [ "$(grep -c -- "^  .*$option " "$work/help.txt")" = "1" ] || fail "velmarsh $flag does not list $option once"
    done
    grep -q "^Scenes (for --scene): .*Lobby" "$work/help.txt" || fail "velmarsh $flag does not name the scenes"
done
echo "lobby_offscreen: ok"
