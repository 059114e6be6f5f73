# Stories the program refuses at start, in a real terminal (tmux): the
# message and one bell stay on the pane after an exit with status 0; a missing
# story.ini is a fatal stop that waits for a key and ends with status 255.
# Usage: bash refusal_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"

loading="Odotas. Mä testailen ja latailen alku systeemei..."

# Story files, code page 437 with CR LF (\204 is ä; \344 is ISO 8859-1 ä,
# which loading turns into \204).
too_many_places() { for ((i = 1; i <= 501; i++)); do printf 'Mesta %d\r\n\r\n 0 \r\n' "$i"; done; }
too_many_choices() { printf 'Kallio\r\nKorkea kallio.\r\n 6 \r\n'; }
duplicate_names() { printf 'J\204rvi\r\n\r\n 0 \r\nRanta\r\n\r\n 0 \r\nJ\344rvi\r\n\r\n 0 \r\n'; }
unknown_target() { printf 'Piha\r\n\r\n 1 \r\nMene saunaan\r\nSauna\r\n\r\nRanta\r\n\r\n 0 \r\n'; }

# name|story writer|rows 2 onwards, one per line
cases=(
"places|too_many_places|No voi SAASTA! Sul on liikaa niit mestoi. Täs systeemoinniss maksimi on 500.
Sull niit oli siis jopas 501."
"choices|too_many_choices|Liikaa valintoja mestassa 'Kallio'. Maksimi on 5. Sul on 6."
"duplicates|duplicate_names|Virrhe!
Kahta saman nimistä mestaa ei saa olla! Vaihda nimiä!
Sulla on ainakin kaksi sen nimistä mestaa kuins
Järvi"
"target|unknown_target|Tsekkaas systeemis et mistä minne mennään. Jotain mestaa ei ookkaan olemas.
Se mesta taitaapi olla: 'Sauna'. Checkaas tiedosto."
)

for case in "${cases[@]}"; do
  name=${case%%|*}
  rest=${case#*|}
  writer=${rest%%|*}
  message=${rest#*|}
  dir=$TH_DIR/story-$name
  mkdir -p "$dir"
  $writer > "$dir/story.ini"
  cp "$dir/story.ini" "$TH_DIR/$name.before"
  th_start "$name" "$dir" "$program"
  status=$(th_wait_exit)
  th_settle
  lines=$(( $(wc -l <<< "$message") + 1 ))
  th_check "$name: status 0" th_equals "$status" 0
  th_check "$name: loading line and message stay" \
    th_equals "$(th_capture | sed -n "1,${lines}p")" "$loading
$message"
  th_check "$name: nothing else on the pane" \
    th_equals "$(th_capture | sed "1,${lines}d" | tr -d ' \n')" ""
  th_check "$name: one bell" th_equals "$(th_bells)" 1
  th_check "$name: cursor shown at the end" th_equals "$(th_last_cursor_mode)" h
  th_check "$name: terminal mode kept" th_stty_kept
  th_check "$name: story.ini untouched" cmp -s "$dir/story.ini" "$TH_DIR/$name.before"
done

# The bell of an unknown target rings between its two lines.
th_check "target: bell after the first line, before the second" eval '
  first=$(LC_ALL=C grep -abo "olemas\." "$TH_DIR/target/bytes" | head -1 | cut -d: -f1)
  bell=$(LC_ALL=C grep -abo $'"'"'\a'"'"' "$TH_DIR/target/bytes" | head -1 | cut -d: -f1)
  second=$(LC_ALL=C grep -abo "Se mesta" "$TH_DIR/target/bytes" | head -1 | cut -d: -f1)
  [[ -n $first && -n $bell && -n $second ]] && (( first < bell && bell < second ))'

# No story.ini: a fatal stop that waits for one key.
dir=$TH_DIR/story-missing
mkdir -p "$dir"
th_start missing "$dir" "$program"
th_check "missing: waits for a key" th_wait_text "Hit any key to return to system"
th_settle
th_check "missing: still running before the key" th_running
th_check "missing: the stop's lines" th_equals "$(th_capture | sed -n 1,4p)" "$loading
File not found

Hit any key to return to system"
th_keys x
status=$(th_wait_exit)
th_check "missing: status 255 after the key" th_equals "$status" 255
th_check "missing: the lines stay" th_equals "$(th_row 4)" "Hit any key to return to system"
th_check "missing: no story.ini made" th_equals "$(ls -A "$dir")" ""
th_check "missing: terminal mode kept after the fatal stop" th_stty_kept
th_check "missing: cursor shown at the end" th_equals "$(th_cursor_flag)" 1

th_done
