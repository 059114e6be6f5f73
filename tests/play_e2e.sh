# The player in a real terminal (tmux): "seikkailu play" through the example
# story to its ending and the farewell screen; a start place by number and by
# a name with ä; F5 in the editor and the offer after the save question; a bad
# number, the number of an empty slot and an unknown name (an escape in it
# shown escaped) end with status 2, one line on standard error and the
# terminal mode given back.
# Usage: bash play_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"

farewell="     Tänks foor jiyysing da tes prougram! Pliis bii bäk suun, rait?"
any_key="Paina jotain nappia..."

# Waits for TEXT on the pane and a settled screen; a failed wait is a failure.
wait_for() { th_check "shows '$1'" th_wait_text "$1" && th_settle; }
heading() { local h="-- $1 "; while (( ${#h} < 79 )); do h+="-"; done; printf '%s' "$h"; }

dir=$TH_DIR/example
mkdir -p "$dir"
cp "$source_dir/examples/story.ini" "$dir/story.ini"

# Through the example: the yard, Sauna (with its notice) and back, the shore
# (notice), the island's ending.
th_start whole "$dir" "$program" play
wait_for "Paina 1-3 (Esc lopettaa)." || { echo "FAIL: no place screen, the run cannot go on"; exit 1; }
th_check "yard screen" th_equals "$(th_rows 1 9)" "$(heading "Mökin piha")

Seisot mökin pihalla. Järvi kimmeltää ja metsästä kuuluu risahdus.

 1) Mene saunaan
 2) Kävele rantaan
 3) Lähde metsään

Mitäs tehdään? Paina 1-3 (Esc lopettaa)."
th_check "cursor hidden while playing" th_equals "$(th_cursor | cut -d, -f3)" 0
th_check "rows 10 to 25 blank" th_equals "$(th_rows 10 25 | tr -d ' \n')" ""
th_keys 7 x Up  # nothing
th_settle
th_check "other keys do nothing" th_equals "$(th_row 9)" "Mitäs tehdään? Paina 1-3 (Esc lopettaa)."
th_keys 1
wait_for "$any_key"
th_check "notice under the choices" th_equals "$(th_rows 9 11)" "Löylyt odottaa.

$any_key"
th_keys Enter
wait_for "$(heading Sauna)"
th_keys 2
wait_for "Paina 1-3"
th_keys 2
wait_for "Laituri narisee"
th_keys Space
wait_for "$(heading Ranta)"
th_keys 1
wait_for "Soudat kohti saarta."
th_keys Escape  # goes on from a notice
wait_for "LOPPU. Paina jotain nappia..."
th_check "island ending" th_equals "$(th_rows 1 5)" "$(heading Saari)

Pieni saari, jonka keskellä on aarrearkku. Seikkailu päättyy tähän.

LOPPU. Paina jotain nappia..."
th_keys x
th_check "whole play: status 0" th_equals "$(th_wait_exit)" 0
th_check "whole play: farewell line on row 12" th_equals "$(th_row 12)" "$farewell"
th_check "whole play: every other row blank" th_equals "$(th_capture | sed 12d | tr -d ' \n')" ""
th_check "whole play: cursor shown on a fresh line below the farewell" th_equals "$(th_cursor)" "0,12,1"
th_check "whole play: no bell" th_equals "$(th_bells)" 0
th_check "whole play: terminal mode kept" th_stty_kept
th_check "whole play: story.ini untouched" cmp -s "$dir/story.ini" "$source_dir/examples/story.ini"

# Start places: a number and a name with ä; Esc ends the play.
for start in 4 "Metsä"; do
  th_start "start-$start" "$dir" "$program" play "$start"
  wait_for "Paina 1 (Esc lopettaa)."
  th_check "play $start: heading" th_equals "$(th_row 1)" "$(heading Metsä)"
  th_keys Escape
  th_check "play $start: status 0" th_equals "$(th_wait_exit)" 0
  th_check "play $start: farewell" th_equals "$(th_row 12)" "$farewell"
done

# F5 in the editor as the terminal sends it (xterm's ESC [ 1 5 ~ from tmux,
# then the Linux console's ESC [ [ E): the play from the current place, and
# back to the same form.
th_start editor "$dir" "$program"
wait_for " Tuhoa mesta"
th_keys Up Right Right Right Down  # place 4, the name line
wait_for " MestaNro: 4"
form=$(th_capture)
for f5 in F5 linux; do
  if [[ $f5 == F5 ]]; then th_keys F5; else th_keys -l $'\e[[E'; fi
  wait_for "$(heading Metsä)"
  th_check "editor $f5: row 25 blank while playing" th_equals "$(th_row 25 | tr -d ' ')" ""
  th_keys Escape
  wait_for " Tuhoa mesta"
  th_check "editor $f5: the same frame and form again" th_equals "$(th_capture)" "$form"
done
th_keys Escape
wait_for "Tallennetaaks? (k/e)"
th_keys e
wait_for "Ajetaanks seikkailu??? (k/e)"
th_keys k
wait_for "$(heading "Mökin piha")"
th_keys Escape
th_check "editor: status 0 after the offer's play" th_equals "$(th_wait_exit)" 0
th_check "editor: farewell after the offer's play" th_equals "$(th_row 12)" "$farewell"

# A place no slot has: status 2, one line on standard error, mode kept.
bad_place() {
  local name=$1 place=$2 expected=$3
  th_start "$name" "$dir" sh -c 'exec "$0" play "$1" 2> "$2"' "$program" "$place" "$TH_DIR/$name.err"
  th_check "$name: status 2" th_equals "$(th_wait_exit)" 2
  th_check "$name: the line on stderr" th_equals "$(cat "$TH_DIR/$name.err")" "$expected"
  th_check "$name: one line" th_equals "$(wc -l < "$TH_DIR/$name.err")" 1
  th_check "$name: terminal mode kept" th_stty_kept
  th_check "$name: cursor shown again" th_equals "$(th_last_cursor_mode)" h
  th_check "$name: nothing played" th_equals "$(th_capture | grep -c -e '-- ' -e Paina)" 0
}
bad_place bad-number 501 "seikkailu play: no place 501: a place number is 1 to 500"
bad_place bad-name "Mökki" "seikkailu play: no place named 'Mökki'"
bad_place empty-slot 6 "seikkailu play: no place 6: slot 6 is empty"
# An escape sequence in the name reaches standard error escaped, never raw.
bad_place escaped-name $'\e[31mRed' "seikkailu play: no place named '\\x1b[31mRed'"

th_done
