#!/usr/bin/env bash
# Under a virtual X server: the settings button of a run opens the settings panel; the slider is
# dragged to a higher sensitivity, the sound switch pressed off and the panel saved. The store
# then holds the sensitivity as a plain int and the two switches in their encrypted form. After
# a restart the panel opened again shows the same: the slider where it was left, the music mark
# on and the sound mark off, and the store still holds the same values.
#   settings_xvfb.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT

# The stored forms of the switches' 1 and 0.
stored_on="RBJ8kluKjIZOdATWdLXohw=="
stored_off="uv6EfAQOS5xZcJ7VqpCG7g=="
# On the 1280 x 720 window: the settings button, the slider (from 1 at x 650 to 30 at x 1090,
# at y 248), the two switches and the save button of the panel.
settings_button="1056 72"
slider_y=248
music_mark="464 306"
sound_mark="864 306"
sound_switch="1000 306"
save_button="1090 412"

pref_text() {
    sqlite3 "$1/preferences.sqlite3" "SELECT svalue FROM prefs WHERE key = '$2' AND kind = 2;" 2>/dev/null || true
}

# is_lit FILE "X Y": the check mark (amber) shows there.
is_lit() {
    local r g b
    read -r r g b <<<"$(mean_rgb "$1" $(($2 - 8)) $(($3 - 8)) 16 16)"
    [ "$r" -gt 180 ] && [ "$g" -gt 120 ] && [ "$b" -lt 110 ]
}

open_settings() {
    xdotool mousemove --window "$WINDOW" 640 360 click 1
    wait_for 30 grep -q "Loaded scene 'SampleScene'" "$work/game.log" || { cat "$work/game.log"; fail "no run"; }
    sleep 1
    xdotool mousemove --window "$WINDOW" $settings_button click 1
    wait_for 10 grep -q "Settings opened." "$work/game.log" || { cat "$work/game.log"; fail "the settings panel did not open"; }
    sleep 0.6
}

start_xvfb "$work"
start_game "$game" "$work"
open_settings
shot "$work" opened
is_lit "$work/opened.png" $music_mark || fail "no music mark on a fresh installation"
is_lit "$work/opened.png" $sound_mark || fail "no sound mark on a fresh installation"
# Opening stores the values as they stand: the defaults.
[ "$(pref_int "$work/data" Sens)" = 10 ] || fail "opening did not store the sensitivity 10"
[ "$(pref_text "$work/data" SoundSettings)" = "$stored_on" ] || fail "opening did not store the sound switch"

# The handle of 10 lies at x 786; dragged to 938 (about 20).
xdotool mousemove --window "$WINDOW" 786 $slider_y mousedown 1
for x in 820 860 900 938; do
    xdotool mousemove --window "$WINDOW" $x $slider_y
    sleep 0.1
done
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$WINDOW" $sound_switch click 1
sleep 0.4
shot "$work" changed
is_lit "$work/changed.png" $sound_mark && fail "the sound mark still shows after the press"
is_lit "$work/changed.png" $music_mark || fail "the music mark went off"
xdotool mousemove --window "$WINDOW" $save_button click 1
wait_for 10 grep -q "Settings closed." "$work/game.log" || { cat "$work/game.log"; fail "saving did not close the panel"; }

sens=$(pref_int "$work/data" Sens)
[ -n "$sens" ] && [ "$sens" -ge 18 ] && [ "$sens" -le 22 ] || fail "the stored sensitivity is $sens, not about 20"
[ "$(pref_text "$work/data" SoundSettings)" = "$stored_off" ] || fail "the sound switch was not stored as off"
[ "$(pref_text "$work/data" MusicSettings)" = "$stored_on" ] || fail "the music switch was not stored as on"

# Restart with the same data folder.
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
start_game "$game" "$work"
open_settings
shot "$work" restarted
is_lit "$work/restarted.png" $music_mark || fail "the music mark did not hold"
is_lit "$work/restarted.png" $sound_mark && fail "the sound switch did not hold (its mark shows)"
# The slider's handle (cream) stands where it was left, not at 10.
handle_x=$((650 + (sens - 1) * 440 / 29))
read -r r g b <<<"$(mean_rgb "$work/restarted.png" $((handle_x - 5)) $((slider_y - 5)) 10 10)"
[ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 170 ] || fail "no slider handle at x $handle_x (mean colour $r $g $b)"
# Opening again stored the values it loaded.
[ "$(pref_int "$work/data" Sens)" = "$sens" ] || fail "the sensitivity did not hold"
[ "$(pref_text "$work/data" SoundSettings)" = "$stored_off" ] || fail "the sound switch did not hold in the store"
grep -q "unreadable\|out of range" "$work/game.log" && fail "a stored setting was not read back"
kill -0 "$GAME_PID" || fail "the game ended"
for f in opened changed restarted; do cp "$work/$f.png" "${E2E_KEEP:-/nonexistent}/settings_$f.png" 2>/dev/null || true; done
echo "settings_xvfb: ok"
