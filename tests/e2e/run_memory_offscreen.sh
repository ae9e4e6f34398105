#!/usr/bin/env bash
# The run scene, drawn as fast as the machine allows for 2,000 frames without any X server,
# keeps its memory: the resident set never passes 300 MB (frames queued in the driver would
# grow it by hundreds of megabytes a second).
#   run_memory_offscreen.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

readonly frames=2000
readonly limit_kb=$((300 * 1024))

SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
    "$game" --data-dir "$work/data" --size 1280x720 --scene SampleScene --frames "$frames" \
    >"$work/out.log" 2>&1 &
pid=$!
E2E_PIDS+=($pid)

# The kernel's high-water mark of the resident set, read until the process is gone.
peak_kb=0
while kill -0 "$pid" 2>/dev/null; do
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    if [ -n "$hwm" ] && [ "$hwm" -gt "$peak_kb" ]; then peak_kb=$hwm; fi
    [ "$peak_kb" -le "$limit_kb" ] || break
    sleep 0.1
done
[ "$peak_kb" -le "$limit_kb" ] || fail "resident memory reached $((peak_kb / 1024)) MB (limit 300 MB)"
wait "$pid" || { cat "$work/out.log"; fail "velmarsh exited with an error"; }
grep -q "Loaded scene 'SampleScene'" "$work/out.log" || fail "the run scene was not loaded"
[ "$peak_kb" -gt 0 ] || fail "the resident memory could not be read"
echo "run_memory_offscreen: ok (peak $((peak_kb / 1024)) MB over $frames frames)"
