#!/usr/bin/env bash
# In the sanitizer build: the real window, rendering offscreen, through the lobby (the pilot
# presses Play with the game's own input) into a run, 600 frames in all. The executable must end
# cleanly with no sanitizer report and no warning: a leak of ours anywhere on the window's path
# (the window, the GL context, the renderer, the interface) fails it. The GL driver's own leak is
# suppressed by lsan.supp, which the asan test preset passes in LSAN_OPTIONS.
#   window_asan_offscreen.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case "${LSAN_OPTIONS:-}" in
    *suppressions=*) ;;
    *) fail "LSAN_OPTIONS names no suppressions file (run it through: ctest --preset asan)" ;;
esac

status=0
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
    "$game" --data-dir "$work/data" --size 1280x720 --autoplay window --frames 600 \
    >"$work/out.log" 2>&1 || status=$?
if grep -q -E "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:" "$work/out.log"; then
    grep -m 40 -A 12 -E "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:" "$work/out.log"
    fail "a sanitizer report"
fi
[ "$status" -eq 0 ] || { cat "$work/out.log"; fail "velmarsh exited with $status"; }
grep -q "Loaded scene 'Lobby'" "$work/out.log" || fail "the lobby was not loaded"
grep -q "Loaded scene 'SampleScene'" "$work/out.log" || { cat "$work/out.log"; fail "the run was not started"; }
if grep -q "^\[warning\]" "$work/out.log"; then
    grep -m 10 "^\[warning\]" "$work/out.log"
    fail "warning lines in the log"
fi
echo "window_asan_offscreen: ok"
