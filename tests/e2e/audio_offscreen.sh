#!/usr/bin/env bash
# The game with sound: on OpenAL Soft's null driver the run scene plays through the sound
# device and logs no warning; with no device to open it says so in one warning and plays on
# silently, exiting normally; and when the sound library's back end fails on its own (ALSA
# asked for a device it does not have, as on a machine without a sound card), only the game
# speaks: every line is the game's own.
#   audio_offscreen.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for scene in Lobby SampleScene; do
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
        "$game" --data-dir "$work/data" --size 640x360 --scene "$scene" --frames 240 >"$work/out.log" 2>&1 ||
        { cat "$work/out.log"; fail "velmarsh exited with an error in $scene"; }
    grep -q "Loaded scene '$scene'" "$work/out.log" || { cat "$work/out.log"; fail "$scene was not loaded"; }
    [ "$(grep -c "^\[info\] Audio: playing on the sound device" "$work/out.log")" = "1" ] ||
        { cat "$work/out.log"; fail "$scene: the sound device was not opened once"; }
    if grep -Eiq "warning|error|\(EE\)" "$work/out.log"; then
        cat "$work/out.log"
        fail "$scene logged a warning or an error with sound"
    fi
done

# No driver that can open a device: one warning, and the run goes on to its last frame.
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=no-such-driver \
    "$game" --data-dir "$work/data" --size 640x360 --scene SampleScene --frames 60 >"$work/silent.log" 2>&1 ||
    { cat "$work/silent.log"; fail "velmarsh failed without a sound device"; }
[ "$(grep -c "^\[warning\] Audio: no sound device" "$work/silent.log")" = "1" ] ||
    { cat "$work/silent.log"; fail "no single warning for the missing sound device"; }
[ "$(grep -ci "warning" "$work/silent.log")" = "1" ] || { cat "$work/silent.log"; fail "more than one warning"; }
grep -q "Loaded scene 'SampleScene'" "$work/silent.log" || fail "the run scene was not loaded without sound"

# ALSA with no such device: its library and OpenAL Soft would each print their errors.
printf '[alsa]\ndevice = velmarsh_no_such_device\n' >"$work/alsoft.conf"
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa ALSOFT_CONF="$work/alsoft.conf" \
    "$game" --data-dir "$work/data" --size 640x360 --frames 30 >"$work/alsa.log" 2>&1 ||
    { cat "$work/alsa.log"; fail "velmarsh failed when ALSA had no device"; }
[ "$(grep -c "^\[warning\] Audio: no sound device" "$work/alsa.log")" = "1" ] ||
    { cat "$work/alsa.log"; fail "no single warning when ALSA had no device"; }
if grep -v -E '^\[(info|warning)\] ' "$work/alsa.log" | grep -q .; then
    cat "$work/alsa.log"
    fail "the sound libraries spoke for themselves"
fi
echo "audio_offscreen: ok"
