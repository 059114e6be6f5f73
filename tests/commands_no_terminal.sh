#!/usr/bin/env bash
# The commands that never open the terminal, run with no terminal at all: no
# controlling terminal (setsid), stdin from /dev/null, stdout and stderr into
# files. Each must give its status and output, send no escape byte, and leave
# the directory as it was. The editor, run the same way, must fail: that
# shows there really was no terminal to open.
# Usage: commands_no_terminal.sh BINARY SOURCE_DIR
set -u
bin=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dir"
cd "$work/dir" || exit 1
cp "$src/examples/story.ini" story.ini
printf 'A\r\n\r\n 1 \r\ngo\r\nNowhere\r\n\r\n' > broken.ini
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tracer=()
if command -v strace >/dev/null && strace -f -qq -o /dev/null true 2>/dev/null; then
  # LeakSanitizer cannot run under a tracer; the unit tests cover leaks.
  tracer=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
          strace -f -qq -e trace=open,openat -o "$work/trace")
fi

# run STATUS STDOUT-PATTERN STDERR-PATTERN ARGS...: an empty pattern means
# that stream must be empty.
run() {
  local want=$1 out_pattern=$2 err_pattern=$3
  shift 3
  local before; before=$(ls -l --time-style=+%s.%N)
  setsid -w "${tracer[@]}" "$bin" "$@" </dev/null >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" = "$want" ] || fail "$*: status $got, not $want"
  for stream in out err; do
    local pattern=$out_pattern
    [ $stream = err ] && pattern=$err_pattern
    if [ -z "$pattern" ]; then
      [ -s "$work/$stream" ] && fail "$*: std$stream not empty: $(head -c 200 "$work/$stream")"
    elif ! grep -q -- "$pattern" "$work/$stream"; then
      fail "$*: std$stream lacks '$pattern': $(head -c 200 "$work/$stream")"
    fi
    LC_ALL=C grep -q $'\x1b' "$work/$stream" && fail "$*: an escape byte on std$stream"
  done
  [ "$before" = "$(ls -l --time-style=+%s.%N)" ] || fail "$*: the directory changed"
  if [ ${#tracer[@]} -gt 0 ] && grep -q '/dev/tty\|/dev/pts' "$work/trace"; then
    fail "$*: opened a terminal device"
  fi
}

run 0 '^Usage: seikkailu' '' --help
run 0 '^Usage: seikkailu' '' -h
run 0 '^seikkailu [0-9]' '' --version
run 0 '^5 places, 8 choices, 1 ending: 0 errors, 0 warnings$' '' check
run 1 '^broken.ini:5: error: choice 1 of place 1 "A" leads to "Nowhere"' '' check broken.ini
run 2 '' '^seikkailu: missing.ini: File not found$' check missing.ini
run 0 '^digraph story {' '' map
run 0 '^<!DOCTYPE html>$' '' html
run 2 '' '^seikkailu: missing.ini: File not found$' html missing.ini
run 0 '^:: StoryTitle$' '' twee
run 1 '^:: StoryTitle$' '^broken.ini:5: warning: choice 1 of place 1 "A" leads to "Nowhere", which no place has' twee broken.ini
run 2 '' '^seikkailu: missing.ini: File not found$' twee missing.ini
"$bin" twee > "$work/story.twee"
run 0 '^M' '' import "$work/story.twee"
run 2 '' 'not a Twee 3 file' import story.ini
run 2 '' "^seikkailu: import needs a TWEE file" import
run 0 '^1\. M' '' proof
run 0 '^places: *5$' '' stats
run 2 '' "^seikkailu: unknown command 'oma.ini'" oma.ini
run 2 '' "^seikkailu: unknown option '--bogus'$" --bogus
# A wrong command line: the mistake and where to look, not the whole usage.
[ "$(cat "$work/err")" = "seikkailu: unknown option '--bogus'
Try 'seikkailu --help'." ] || fail "--bogus: stderr is not the two lines: $(head -c 200 "$work/err")"
run 2 '' "^seikkailu: too many arguments for check: 'b'" check a b

# The editor needs a terminal; without one it says so and ends.
tracer=()
run 255 '' '^seikkailu: ' 

[ $failures -eq 0 ] && echo "all commands ran without a terminal"
[ $failures -eq 0 ]
