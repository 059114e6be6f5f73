# The built program in a real terminal (tmux): the last screen stays, the
# terminal mode is given back, and a missing terminal is reported.
# Usage: bash terminal_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"
set -u
th_args "$@"

# Without any terminal: one line on standard error, status 255.
errors=$(mktemp)
setsid -w "$program" < /dev/null > /dev/null 2> "$errors"
status=$?
th_check "no terminal gives status 255" th_equals "$status" 255
th_check "no terminal gives one line on stderr" th_equals "$(wc -l < "$errors")" 1
rm -f "$errors"

th_need_tmux
th_init

farewell="     Tänks foor jiyysing da tes prougram! Pliis bii bäk suun, rait?"

# An empty story, Esc out of the editor, no to saving: the farewell stays.
story=$TH_DIR/story-empty
mkdir -p "$story"
: > "$story/story.ini"
th_start farewell "$story" "$program"
th_wait_text " Tuhoa mesta" && th_settle
th_keys Escape
th_wait_text "Tallennetaaks? (k/e)"
th_keys e
status=$(th_wait_exit)
th_check "farewell run ends with status 0" th_equals "$status" 0
th_check "farewell line on row 12" th_equals "$(th_row 12)" "$farewell"
th_check "every other row blank" th_equals "$(th_capture | sed 12d | tr -d ' \n')" ""
th_check "cursor at row 12, column 68" th_equals "$(th_cursor | cut -d, -f1,2)" "67,11"
th_check "cursor shown at the end" th_equals "$(th_last_cursor_mode)" h
th_check "no alternate screen" th_equals "$(th_alternate)" 0
th_check "no bell" th_equals "$(th_bells)" 0
th_check "terminal mode kept after the farewell" th_stty_kept
th_keys Escape e Enter  # keys on a finished pane are harmless
# Nothing may change: a settled screen is the window to see it stay.
th_settle
th_check "finished pane keeps the farewell" th_equals "$(th_row 12)" "$farewell"

# SIGTERM while the program waits for a key.
th_start sigterm "$story" "$program"
th_wait_text " Tuhoa mesta" && th_settle
th_check "program waits for a key before SIGTERM" th_running
th_signal TERM
th_check "SIGTERM ends the program by the signal" th_equals "$(th_wait_exit)" 143
th_check "cursor shown after SIGTERM" th_equals "$(th_last_cursor_mode)" h
th_check "no alternate screen after SIGTERM" th_equals "$(th_alternate)" 0
th_check "terminal mode kept after SIGTERM" th_stty_kept

# SIGHUP while waiting: the terminal counts as gone, nothing more is sent.
th_start sighup "$story" "$program"
th_wait_text " Tuhoa mesta" && th_settle
th_check "program waits for a key before SIGHUP" th_running
sent=$(th_bytes_sent)
th_signal HUP
status=$(th_wait_exit)
# Proving that nothing comes needs a window for late bytes to reach the
# recorder; there is no condition to wait for.
sleep 0.1
th_check "SIGHUP ends the program with status 129" th_equals "$status" 129
th_check "nothing sent after SIGHUP" th_equals "$(th_bytes_sent)" "$sent"
th_check "terminal mode kept after SIGHUP" th_stty_kept

th_done
