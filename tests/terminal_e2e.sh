# The built program in a real terminal (tmux): the last screen stays, the
# terminal mode is given back, and a missing terminal is reported.
# Usage: bash terminal_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
set -u
program=$(realpath "$1")
source_dir=$2

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
equals() { [[ "$1" == "$2" ]] || { echo "  got:      '$1'"; echo "  expected: '$2'"; return 1; }; }

# Without any terminal: one line on standard error, status 255.
errors=$(mktemp)
setsid -w "$program" < /dev/null > /dev/null 2> "$errors"
status=$?
check "no terminal gives status 255" equals "$status" 255
check "no terminal gives one line on stderr" equals "$(wc -l < "$errors")" 1
rm -f "$errors"

if ! command -v tmux > /dev/null; then
  echo "SKIP: tmux missing"
  exit $(( failures > 0 ))
fi
source "$source_dir/tests/tmux_harness.sh"
th_init

farewell="     Tänks foor jiyysing da tes prougram! Pliis bii bäk suun, rait?"

# An empty story, Esc out of the editor, no to saving: the farewell stays.
story=$TH_DIR/story-empty
mkdir -p "$story"
: > "$story/story.ini"
th_start farewell "$story" "$program"
th_settle
th_keys Escape
sleep 0.2  # past the lone-Esc delay
th_settle
th_keys e
th_wait_text "Ajetaanks seikkailu??? (k/e)"
th_keys e  # no play
status=$(th_wait_exit)
check "farewell run ends with status 0" equals "$status" 0
check "farewell line on row 12" equals "$(th_row 12)" "$farewell"
check "every other row blank" equals "$(th_capture | sed 12d | tr -d ' \n')" ""
check "cursor at row 12, column 68" equals "$(th_cursor | cut -d, -f1,2)" "67,11"
check "cursor shown at the end" equals "$(th_last_cursor_mode)" h
check "no alternate screen" equals "$(th_alternate)" 0
check "no bell" equals "$(th_bells)" 0
check "terminal mode kept after the farewell" th_stty_kept
th_keys Escape e Enter  # keys on a finished pane are harmless
th_settle
check "finished pane keeps the farewell" equals "$(th_row 12)" "$farewell"

# SIGTERM while the program waits for a key.
th_start sigterm "$story" "$program"
th_settle
if th_running; then
  th_signal TERM
  status=$(th_wait_exit)
  check "SIGTERM ends the program by the signal" equals "$status" 143
  check "cursor shown after SIGTERM" equals "$(th_last_cursor_mode)" h
else
  status=$(th_wait_exit)
  echo "note: the program ended (status $status) before it waited for a key"
fi
check "no alternate screen after SIGTERM" equals "$(th_alternate)" 0
check "terminal mode kept after SIGTERM" th_stty_kept

# SIGHUP while waiting: the terminal counts as gone, nothing more is sent.
th_start sighup "$story" "$program"
th_settle
if th_running; then
  sent=$(th_bytes_sent)
  th_signal HUP
  status=$(th_wait_exit)
  sleep 0.1  # let the recorder catch up
  check "SIGHUP ends the program with status 129" equals "$status" 129
  check "nothing sent after SIGHUP" equals "$(th_bytes_sent)" "$sent"
else
  status=$(th_wait_exit)
  echo "note: the program ended (status $status) before it waited for a key"
fi
check "terminal mode kept after SIGHUP" th_stty_kept

exit $(( failures > 0 ))
