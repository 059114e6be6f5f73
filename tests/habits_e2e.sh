# Habits of terminal users, in a real terminal (tmux): a whole session in an
# 80 x 24 pane; keys typed behind the small-window notice thrown away; Ctrl+L
# repainting over text another program wrote; Ctrl+Z and fg from a shell; the
# shell prompt on a fresh line after a farewell, a refusal and a fatal stop;
# a multi-line paste; Enter and Esc in one burst on the delete line.
# Usage: bash habits_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"

example=$source_dir/examples/story.ini
title="-------------------  Seikkailueditori: mestat ja valinnat  --------------------"
farewell="     Tänks foor jiyysing da tes prougram! Pliis bii bäk suun, rait?"
lower_banner="        ▄▄▄▀ ▄▄▀  ▄▄▄▀  █  ▀▄▄▄  ▀▄▄▄  █ █ █ ▀▄▄▄▀ █ █  █  █  █"

# Waits for TEXT on the pane and a settled screen; a failed wait is a failure.
wait_for() { th_check "shows '$1'" th_wait_text "$1" && th_settle; }
shows_not() { ! th_shows "$1"; }
# A folder under $TH_DIR holding a copy of the example story.
example_dir() { mkdir -p "$TH_DIR/$1" && cp "$example" "$TH_DIR/$1/story.ini" && echo "$TH_DIR/$1"; }
# Leaves the editor without saving; the run ends with status 0.
leave() {
  th_keys Escape
  th_wait_text "Tallennetaaks? (k/e)"
  th_keys e
  th_wait_text "Ajetaanks seikkailu??? (k/e)"
  th_keys e
  th_check "$1: status 0" th_equals "$(th_wait_exit)" 0
}

# A whole session in an 80 x 24 pane: rows 1 to 24 show, the line editor
# works, the save writes the file.
dir=$(example_dir small)
th_start_sized 80 24 small "$dir" "$program"
wait_for " Tuhoa mesta" || { echo "FAIL: no form in 80 x 24"; exit 1; }
th_check "80 x 24: no notice" shows_not "Ikkuna on liian pieni"
th_check "80 x 24: the title on row 1" th_equals "$(th_row 1)" "$title"
th_check "80 x 24: the lower banner on the bottom row" th_equals "$(th_row 24)" "$lower_banner"
th_check "80 x 24: the form" th_equals "$(th_rows 7 8)" " MestaNro: 1
*(Mestan Nimi): Mökin piha"
th_keys Enter
th_check "80 x 24: line editor cursor behind the name" th_wait_equals "26,7,1" th_cursor
th_keys BSpace BSpace BSpace BSpace
th_keys -l "talo"
th_check "80 x 24: typed" th_wait_equals "*(Mestan Nimi): Mökin talo" th_row 8
th_keys Enter
th_check "80 x 24: the edit ends" th_wait_equals 0 th_cursor_flag
th_keys Escape
wait_for "Tallennetaaks? (k/e)"
th_keys k
wait_for "Ajetaanks seikkailu??? (k/e)"
th_keys e
th_check "80 x 24: status 0" th_equals "$(th_wait_exit)" 0
th_check "80 x 24: bracketed paste on while running, off at the end" \
  th_equals "$(th_sent_count '\e[?2004h')$(th_last_mode 2004)" 1l
th_check "80 x 24: the name saved" cmp -s <(head -n 1 "$dir/story.ini") <(printf 'M\224kin talo\r\n')
th_check "80 x 24: the farewell" th_equals "$(th_row 12)" "$farewell"
th_check "80 x 24: cursor on a fresh line" th_equals "$(th_cursor)" "0,12,1"
th_check "80 x 24: terminal mode kept" th_stty_kept

# Keys typed while the notice shows are thrown away: Up, Right and Esc
# would move the marker to the place number, show place 2 and open the save
# question.
dir=$(example_dir blind)
th_start blind "$dir" "$program"
wait_for " Tuhoa mesta"
before=$(th_capture)
# The form one line down: what a Down sent after the blind keys must give.
th_keys Down
wait_for "*Selite:"
down=$(th_capture)
th_keys Up
wait_for "*(Mestan Nimi):"
th_resize 70 20
th_wait_text "Ikkuna on liian pieni:" && th_settle
th_keys Up Right
th_keys Escape
sleep 0.3  # past the Esc delay, so that the Esc too is read while the window is small
th_resize 80 25
th_check "blind keys: the form comes back" th_wait_equals "$before" th_capture
# The keys are read in order: once the Down shows, the blind keys have all
# been read, and any of them that acted would show too.
th_keys Down
th_check "blind keys: keys act again" th_wait_text "*Selite:" && th_settle
th_check "blind keys: nothing else acted" th_equals "$(th_capture)" "$down"
leave "blind keys"
th_check "blind keys: story.ini untouched" cmp -s "$dir/story.ini" "$example"

# Ctrl+L repaints what another program wrote over the screen; ordinary keys
# only send what changed in the model, so the damage stays until then.
dir=$(example_dir ctrl_l)
th_start ctrl_l "$dir" "$program"
wait_for " Tuhoa mesta"
before=$(th_capture)
printf '\033[10;5HROSKAA ROSKAA\033[3;1Hxxx' > "$(th_tmux display -p -t ctrl_l '#{pane_tty}')"
th_check "ctrl-l: the scribble shows" th_wait_text "ROSKAA"
th_keys Down Up
th_check "ctrl-l: the marker back on the name" th_wait_text "*(Mestan Nimi)" && th_settle
th_check "ctrl-l: other keys leave the scribble" th_shows "ROSKAA"
th_keys C-l
th_check "ctrl-l: the screen is the model again" th_wait_equals "$before" th_capture
th_check "ctrl-l: cursor hidden" th_equals "$(th_cursor_flag)" 0
# Here no shell can take the stopped job: the kernel does not stop it, and the
# program goes on with its screen whole.
th_keys C-z
th_keys Down
th_check "ctrl-z without a shell: the program goes on" th_wait_text "*Selite:"
th_check "ctrl-z without a shell: still running" th_running
th_check "ctrl-z without a shell: the frame whole" th_equals "$(th_row 1)|$(th_row 25)" "$title|$title"
leave "ctrl-l"

# A paste never acts as editor keys: on the form it is thrown away whole; in
# the line editor its lines become one line of text.
dir=$(example_dir paste)
th_start paste "$dir" "$program"
wait_for " Tuhoa mesta"
before=$(th_capture)
# The form one line down: what a Down sent after the paste must give.
th_keys Down
wait_for "*Selite:"
down=$(th_capture)
th_keys Up
wait_for "*(Mestan Nimi):"
th_tmux set-buffer -b lines $'uusi\nnimi\n \n'
th_tmux paste-buffer -p -b lines -t paste
# Keys are read in order: once the Down shows, the paste has been read.
th_keys Down
th_check "paste on the form: a key after it acts" th_wait_text "*Selite:" && th_settle
th_check "paste on the form: nothing else happens" th_equals "$(th_capture)" "$down"
th_check "paste on the form: no line editor" th_equals "$(th_cursor_flag)" 0
th_keys Up
wait_for "*(Mestan Nimi):"
th_keys Enter
th_wait_equals 1 th_cursor_flag
th_tmux paste-buffer -p -b lines -t paste
th_check "paste in the line editor: one line" th_wait_equals "*(Mestan Nimi): Mökin pihauusinimi" th_row 8
# A character typed after the paste shows once the paste has been read whole
# (the paste's last line, a blank, stands before it); a line end of the paste
# taken as Enter would have ended the edit.
th_keys -l "x"
th_check "paste in the line editor: a character after it is typed" \
  th_wait_equals "*(Mestan Nimi): Mökin pihauusinimi x" th_row 8 && th_settle
th_keys BSpace
th_check "paste in the line editor: still editing" \
  th_wait_equals "*(Mestan Nimi): Mökin pihauusinimi" th_row 8 && th_settle
th_check "paste in the line editor: cursor behind the text" th_equals "$(th_cursor)" "35,7,1"
th_check "paste in the line editor: the rest of the form as it was" \
  th_equals "$(th_rows 9 25)" "$(sed -n 9,25p <<< "$before")"
th_keys Enter
th_check "paste: Enter ends the edit" th_wait_equals 0 th_cursor_flag
th_check "paste: the name kept" th_equals "$(th_row 8)" "*(Mestan Nimi): Mökin pihauusinimi"
leave "paste"

# Enter and Esc in one burst on the delete line: the place is deleted and the
# Esc, still in its delay, goes with the typed-ahead keys.
dir=$(example_dir burst)
th_start burst "$dir" "$program"
wait_for " Tuhoa mesta"
th_keys Up Up
wait_for "*Tuhoa mesta"
th_keys -H 0d 1b
th_check "burst: the next place moved up" th_wait_text " (Mestan Nimi): Sauna"
th_check "burst: the marker stays on the delete line" th_shows "*Tuhoa mesta"
# Down wraps from the delete line to the place number. Keys are read in
# order, so once it shows the Esc has been read too.
th_keys Down
th_check "burst: a key after it acts" th_wait_text "*MestaNro: 1" && th_settle
th_check "burst: no save question" shows_not "Tallennetaaks"
th_check "burst: still the place that moved up" th_shows " (Mestan Nimi): Sauna"
leave "burst"

# Ctrl+Z and fg in a shell with job control; then the prompt after each kind
# of end starts on a fresh line.
dir=$(example_dir shell)
mkdir -p "$dir/refused" "$dir/missing"
printf 'Kallio\r\nKorkea kallio.\r\n 6 \r\n' > "$dir/refused/story.ini"
th_start shell "$dir" env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i
th_wait_text '$'
th_keys -l "'$program'"
th_keys Enter
wait_for " Tuhoa mesta"
form=$(th_capture)
th_keys C-z
th_check "ctrl-z: the shell has the job stopped" th_wait_text "Stopped"
th_check "ctrl-z: cursor shown for the shell" th_equals "$(th_cursor_flag)" 1
th_keys -l 'stty -g > stty.stopped'
th_keys Enter
th_poll 10 test -s "$dir/stty.stopped"
th_check "ctrl-z: terminal mode given back" cmp -s "$TH_RUN_DIR/stty.before" "$dir/stty.stopped"
th_keys -l fg
th_keys Enter
th_check "ctrl-z: the form back after fg" th_wait_equals "$form" th_capture
th_keys Down
th_check "ctrl-z: raw mode again (a key acts at once, unechoed)" th_wait_text "*Selite:"
th_check "ctrl-z: nothing echoed" shows_not "^["
th_keys Escape
th_wait_text "Tallennetaaks? (k/e)"
th_keys e
th_wait_text "Ajetaanks seikkailu??? (k/e)"
th_keys e
th_check "prompt after the farewell: on a fresh line" th_wait_equals '$' th_row 13
th_check "prompt after the farewell: the farewell above" th_equals "$(th_row 12)" "$farewell"

th_keys -l "cd refused && '$program'"
th_keys Enter
th_check "prompt after a refusal: on a fresh line" \
  th_wait_equals "Liikaa valintoja mestassa 'Kallio'. Maksimi on 5. Sul on 6.|\$" \
  eval 'echo "$(th_row 2)|$(th_row 3)"'

th_keys -l "cd ../missing && '$program'"
th_keys Enter
th_wait_text "Hit any key to return to system"
th_keys x
th_check "prompt after a fatal stop: on a fresh line" \
  th_wait_equals "Hit any key to return to system|\$" eval 'echo "$(th_row 4)|$(th_row 5)"'
th_keys -l "echo status \$?"
th_keys Enter
th_check "the fatal stop's status" th_wait_text "status 255"

th_done
