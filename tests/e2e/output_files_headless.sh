#!/usr/bin/env bash
# Files the player points the game at, headless: a state log or screenshot that cannot be written
# is a warning (or, when known before the run, an error) and a non-zero exit, never a quiet 0, a
# wait for good or a death by signal; an analytics file that is not a regular file is set aside
# with one warning and the game plays on.
#   output_files_headless.sh PATH_TO_VELMARSH
source "$(dirname "$0")/lib.sh"

game=$1
work=$(mktemp -d)
reader=""
trap '[ -n "$reader" ] && kill "$reader" 2>/dev/null; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null

# A few seconds of play: the lobby, the run, a snapshot every 60 frames of it.
frames=900

# Set to a number of kilobytes: the file size limit (ulimit -f) of the game's runs.
size_limit=""

# play NAME [OPTION...]: a headless run with a data folder of its own; its exit code in $code,
# its output in $work/NAME.log (through a pipe, which no file size limit cuts short). A run that
# waits for good is stopped and fails.
play() {
    local name=$1
    shift
    local limit=()
    [ -z "$size_limit" ] || limit=(bash -c 'ulimit -f "$0" && exec "$@"' "$size_limit")
    set +e +o pipefail
    timeout 60 "${limit[@]}" "$game" --data-dir "$work/data-$name" --autoplay headless --frames "$frames" "$@" \
        2>&1 | cat >"$work/$name.log"
    code=${PIPESTATUS[0]}
    set -e -o pipefail
    [ "$code" != 124 ] || { cat "$work/$name.log"; fail "$name: the game waited for good"; }
}

# expect NAME CODE TEXT: the run ended with CODE and said TEXT (a fixed string).
expect() {
    [ "$code" = "$2" ] || { cat "$work/$1.log"; fail "$1: exit $code, not $2"; }
    grep -qF -- "$3" "$work/$1.log" || { cat "$work/$1.log"; fail "$1: no line with: $3"; }
}

# A whole log, to compare the others with.
play whole --state-log "$work/whole.states"
expect whole 0 "velmarsh: autoplay: $frames frames"
[ "$(wc -l <"$work/whole.states")" -ge 5 ] || fail "whole: the state log has fewer than five seconds"

play full --state-log /dev/full
expect full 1 "State log /dev/full cannot be written (No space left on device); the run's state is no longer written"

mkfifo "$work/unread"
play unread --state-log "$work/unread"
expect unread 2 "velmarsh: cannot write the state log $work/unread: no program reads from the named pipe"

# A pipe that a program reads gets every line; one whose reader goes fails with its error.
mkfifo "$work/read"
cat "$work/read" >"$work/piped.states" &
reader=$!
play piped --state-log "$work/read"
wait "$reader"
reader=""
expect piped 0 "velmarsh: autoplay: $frames frames"
cmp -s "$work/whole.states" "$work/piped.states" || fail "piped: the log through the pipe differs from the file"
play gone --state-log >(head -c 1 >/dev/null)
expect gone 1 "cannot be written (Broken pipe); the run's state is no longer written"

# A file size limit of 8 kB, a few lines of the log: the write's own error, not death by SIGXFSZ;
# the log keeps whole lines.
size_limit=8
play limited --state-log "$work/limited.states"
size_limit=""
expect limited 1 "State log $work/limited.states cannot be written (File too large)"
[ -s "$work/limited.states" ] || fail "limited: not even the first line was written"
cmp -s "$work/limited.states" <(head -c "$(stat -c %s "$work/limited.states")" "$work/whole.states") ||
    fail "limited: the log is not the start of the whole one"
[ "$(tail -c 1 "$work/limited.states" | od -An -c | tr -d ' ')" = '\n' ] || fail "limited: the last line is cut off"

play screenshot --screenshot "$work/shot.png"
expect screenshot 2 "velmarsh: --screenshot needs a window: --autoplay headless draws nothing"
[ ! -e "$work/shot.png" ] || fail "screenshot: a file was written"

# The analytics file as a named pipe that no one reads: it filled after about 1,400 events and the
# game then waited in a write for good. Several runs' worth of events go by here.
mkdir -p "$work/data-analytics"
mkfifo "$work/data-analytics/analytics.jsonl"
frames=6000
play analytics --run-seconds 5
expect analytics 0 "Analytics file $work/data-analytics/analytics.jsonl is a named pipe, not a regular file; events are only logged"
[ -p "$work/data-analytics/analytics.jsonl" ] || fail "analytics: the named pipe was replaced"
[ "$(grep -c "Analytics file" "$work/analytics.log")" = 1 ] || fail "analytics: more than one warning"

echo "output_files_headless: ok"
