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
