#!/usr/bin/env bash
# A data folder that the player may read but not change: the game still starts, reads the
# stored run count ("Runs: 7", not a fresh 0), says once that changes will not be kept, and
# leaves the files as they were. Root may write anywhere, so as root the game runs as the
# unprivileged user "nobody" (exit 77, a skip, when that user cannot reach the build).
#   readonly_data.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"

as_player=()
if [ "$(id -u)" -eq 0 ]; then
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    if ! "${as_player[@]}" test -x "$game" 2>/dev/null ||
        ! "${as_player[@]}" "$game" --help >/dev/null 2>&1; then
        echo "readonly_data: skipped (the unprivileged user cannot run $game)"
        exit 77
    fi
fi

# run_lobby DATA_DIR NAME: the lobby's last frame as $work/NAME.png, the log as $work/NAME.log.
run_lobby() {
    SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "${as_player[@]}" \
        "$game" --data-dir "$1" --size 1280x720 --frames 30 --screenshot "$work/shots/$2.png" \
        >"$work/$2.log" 2>&1 || { cat "$work/$2.log"; fail "velmarsh exited with an error ($2)"; }
}

mkdir -m 777 "$work/shots"
mkdir -m 777 "$work/fresh"
run_lobby "$work/fresh" fresh
# A store that has counted seven runs.
sqlite3 "$work/fresh/preferences.sqlite3" \
    "INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) VALUES ('VelmarshRuns', 1, 7, NULL);"
[ "$(pref_int "$work/fresh" VelmarshRuns)" = "7" ] || fail "the run count could not be stored"
cp -a "$work/fresh" "$work/seven"
run_lobby "$work/seven" seven

# Label of the run count (see lobby_offscreen.sh).
label=(560 472 160 36)
differs "$work/shots/fresh.png" "$work/shots/seven.png" "${label[@]}" || fail "Runs: 7 looks like Runs: 0"

# file mode, folder mode: the file, its folder, or both may not be changed.
for modes in "444 777" "666 555" "444 555"; do
    read -r file_mode folder_mode <<<"$modes"
    data="$work/ro-$file_mode-$folder_mode"
    cp -a "$work/fresh" "$data"
    chmod "$file_mode" "$data/preferences.sqlite3"
    chmod "$folder_mode" "$data"
    before=$(md5sum "$data/preferences.sqlite3")
    run_lobby "$data" "ro-$file_mode-$folder_mode"
    log="$work/ro-$file_mode-$folder_mode.log"
    [ "$(grep -c "Preference store at $data/preferences.sqlite3 is read-only; changes will not be kept" "$log")" = 1 ] ||
        { cat "$log"; fail "no single read-only notice (modes $modes)"; }
    ! grep -q "Preference store.*memory only" "$log" || { cat "$log"; fail "the store was not read (modes $modes)"; }
    [ "$(md5sum "$data/preferences.sqlite3")" = "$before" ] || fail "the read-only store changed (modes $modes)"
    ! differs "$work/shots/seven.png" "$work/shots/ro-$file_mode-$folder_mode.png" "${label[@]}" ||
        fail "the lobby does not show Runs: 7 (modes $modes)"
done
echo "readonly_data: ok"
