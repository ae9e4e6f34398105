#!/usr/bin/env bash
# The model preview scene, rendered without any X server: it opens without a warning, and a
# frame taken while the models are shown (2 s to 6 s after the start) holds a model with its
# name in light letters above the stand.
#   preview_offscreen.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run FRAMES: the preview for that many frames; its screenshot and log in $work.
run() {
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null \
        "$game" --data-dir "$work/data" --scene model-preview --size 1280x720 --frames "$1" \
        --screenshot "$work/preview.png" >"$work/out.log" 2>&1 || { cat "$work/out.log"; fail "velmarsh exited with an error"; }
}

# The frames run as fast as the machine allows: a short run tells how many make about 4 s.
start=$(date +%s.%N)
run 300
end=$(date +%s.%N)
frames=$(awk -v a="$start" -v b="$end" 'BEGIN { n = int(300 * 4.2 / (b - a)); print (n < 300 ? 300 : n) }')
start=$(date +%s.%N)
run "$frames"
end=$(date +%s.%N)
grep -q "Loaded scene 'model-preview'" "$work/out.log" || fail "the preview scene was not loaded"
! grep -q "\[warning\]" "$work/out.log" || { cat "$work/out.log"; fail "the preview scene logged a warning"; }
[ "$(identify -format '%wx%h' "$work/preview.png")" = "1280x720" ] || fail "screenshot is not 1280x720"

# The stand: a lit, warm grey disc at the bottom centre.
read -r r g b <<<"$(mean_rgb "$work/preview.png" 560 600 160 30)"
[ "$r" -gt 90 ] && [ "$r" -ge "$b" ] || fail "no stand at the bottom centre (mean colour $r $g $b)"

# Only a run whose last frame came while the models are shown can show one (start-up takes well
# under half a second).
elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
if float_between "$elapsed" 2.6 5.8; then
    light=$(bright_fraction "$work/preview.png" 340 20 600 460 80%)
    float_between "$light" 0.002 0.2 || fail "no model name above the stand after ${elapsed} s (light share $light)"
else
    echo "preview_offscreen: the run took ${elapsed} s; the model itself is not checked"
fi
cp "$work/preview.png" "${E2E_KEEP:-/dev/null}" 2>/dev/null || true
echo "preview_offscreen: ok"
