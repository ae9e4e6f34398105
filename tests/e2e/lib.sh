# Helpers for the end-to-end tests: they drive the real executable and read its picture,
# its preference store and its analytics file. Sourced by the test scripts.

set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# mean_gray FILE X Y W H: mean brightness (0..1) of a rectangle of a PNG.
mean_gray() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -format "%[fx:mean]" info:
}

# mean_rgb FILE X Y W H: "R G B" means (0..255) of a rectangle.
mean_rgb() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -format "%[fx:round(255*mean.r)] %[fx:round(255*mean.g)] %[fx:round(255*mean.b)]" info:
}

# bright_fraction FILE X Y W H THRESHOLD%: share of pixels brighter than the threshold.
bright_fraction() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -threshold "$6" -format "%[fx:mean]" info:
}

# differs FILE_A FILE_B X Y W H: true when the rectangle differs between two pictures.
differs() {
    local a b
    a=$(convert "$1" -crop "${5}x${6}+${3}+${4}" +repage -format "%#" info:)
    b=$(convert "$2" -crop "${5}x${6}+${3}+${4}" +repage -format "%#" info:)
    [ "$a" != "$b" ]
}

# float_between VALUE LOW HIGH
float_between() {
    awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'
}

# pref_int DATA_DIR KEY: the int stored under KEY, or nothing.
pref_int() {
    sqlite3 "$1/preferences.sqlite3" "SELECT ivalue FROM prefs WHERE key = '$2' AND kind = 1;" 2>/dev/null || true
}

# wait_for SECONDS COMMAND...: polls COMMAND every 0.2 s until it succeeds.
wait_for() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.2
    done
}

# start_xvfb WORKDIR: starts a virtual X server on a free display and exports DISPLAY.
# Its process id is appended to the array E2E_PIDS.
start_xvfb() {
    local display="" n
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || fail "no free X display number"
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    export DISPLAY=$display
    wait_for 15 xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start"
}

# start_game GAME WORKDIR [OPTION...]: starts the game (with the options) with a fresh data folder in WORKDIR/data, logging to
# WORKDIR/game.log, waits for the lobby and its window, and sets GAME_PID and WINDOW.
start_game() {
    ALSOFT_DRIVERS=null "$1" --data-dir "$2/data" --size 1280x720 "${@:3}" >"$2/game.log" 2>&1 &
    GAME_PID=$!
    E2E_PIDS+=($GAME_PID)
    wait_for 30 grep -q "Loaded scene 'Lobby'" "$2/game.log" || { cat "$2/game.log"; fail "the lobby did not load"; }
    WINDOW=$(xdotool search --sync --name '^Velmarsh$' | head -n 1)
    [ -n "$WINDOW" ] || fail "no Velmarsh window"
    sleep 0.5  # a few frames drawn
}

# count_lines FILE TEXT: how many lines of FILE hold TEXT.
count_lines() {
    grep -c -F "$2" "$1" || true
}

# count_loads WORKDIR SCENE: how many times the scene has been loaded so far.
count_loads() {
    grep -c "Loaded scene '$2'" "$1/game.log" || true
}

# loaded_times WORKDIR SCENE N: true once the scene has been loaded N times (for wait_for, which
# runs it anew on every try).
loaded_times() {
    [ "$(count_loads "$1" "$2")" = "$3" ]
}

# shot WORKDIR NAME: a screenshot of the whole virtual screen as WORKDIR/NAME.png.
shot() {
    import -display "$DISPLAY" -window root "$1/$2.png"
}

E2E_PIDS=()
e2e_cleanup() {
    local p
    for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
}

# eye_pixels FILE X Y W H: how many of the rectangle's pixels are in the Boglings' eye yellow.
eye_pixels() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fx "(r > 0.75 && g > 0.6 && b < 0.35) ? 1 : 0" \
        -colorspace Gray -format "%[fx:round(mean * w * h)]" info:
}

# amber_pixels FILE X Y W H: how many of the rectangle's pixels are in the interface's amber (titles and
# the main buttons).
amber_pixels() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fx "(r > 0.85 && g > 0.6 && g < 0.82 && b < 0.35) ? 1 : 0" \
        -colorspace Gray -format "%[fx:round(mean * w * h)]" info:
}

# is_card FILE X Y W H: the rectangle is the plain face of a screen's card (opaque dark teal), not the
# shaded world.
is_card() {
    local r g b
    read -r r g b <<<"$(mean_rgb "$@")"
    [ "$r" -lt 36 ] && [ "$g" -gt 40 ] && [ "$g" -lt 64 ] && [ "$b" -gt 44 ] && [ "$b" -lt 70 ]
}

# The icons of the heads-up display's copper coin and kill counters, right of the timer.
hud_coin_icon=(868 126 16 16)
hud_kill_icon=(1148 126 16 16)

# hud_shown FILE: the picture shows both counters' icons in their colours.
hud_shown() {
    local r g b
    read -r r g b <<<"$(mean_rgb "$1" "${hud_coin_icon[@]}")"
    [ "$r" -gt 170 ] && [ "$g" -gt 90 ] && [ "$g" -lt 170 ] && [ "$b" -lt 110 ] || return 1
    read -r r g b <<<"$(mean_rgb "$1" "${hud_kill_icon[@]}")"
    [ "$r" -gt 170 ] && [ "$g" -lt 110 ] && [ "$b" -lt 120 ]
}

# Where the screens stand on the 1280 x 720 window. The pausing screens' cards fill the column above the
# inventory panel (x 400 to 1256, y 168 to 468), right of the stats panel (x 24 to 384); the death
# screen's card stands between the joystick and the use button (x 352 to 868, y 168 to 696).

# Where a click takes the level-up screen's first card, and the death screen's rank button.
first_card=(544 320)
rank_button=(492 636)

# cards_shown FILE: the level-up screen's three offer cards side by side, each a plain face beside its
# picture's well.
cards_shown() {
    local x
    for x in 400 692 984; do is_card "$1" $((x + 10)) 280 70 60 || return 1; done
}

# chest_shown FILE: the chest window, in any of its states: the amber title on its card, and the dark
# well of the preview (its corner, which no glow reaches).
chest_shown() {
    [ "$(amber_pixels "$1" 950 186 140 36)" -ge 60 ] || return 1
    local r g b
    read -r r g b <<<"$(mean_rgb "$1" 428 196 20 20)"
    [ "$r" -lt 20 ] && [ "$g" -gt 15 ] && [ "$g" -lt 40 ] && [ "$b" -gt 18 ] && [ "$b" -lt 45 ]
}

# death_shown FILE: the death screen: its card where the pausing screens leave the world between the
# stats panel and the column, and its amber rank button.
death_shown() {
    is_card "$1" 386 300 12 140 && [ "$(amber_pixels "$1" 400 612 40 48)" -ge 800 ]
}

# record_shown FILE: the death screen's record part: this run's kill count in amber under its subtitle.
record_shown() {
    [ "$(amber_pixels "$1" 480 352 260 74)" -ge 150 ]
}

# screen_shown FILE: the picture shows the heads-up display, or one of the screens a run can show over it.
screen_shown() {
    hud_shown "$1" || cards_shown "$1" || chest_shown "$1" || death_shown "$1"
}
