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
echo "lobby_offscreen: ok"
