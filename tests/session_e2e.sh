# A user's whole session on the bundled example story in a real terminal
# (tmux): the first screen, an edit session that types, deletes with
# Backspace, follows a choice, deletes a place and saves, the saved bytes, and
# the farewell screen left behind.
# Usage: bash session_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"

example=$source_dir/examples/story.ini
title="-------------------  Seikkailueditori: mestat ja valinnat  --------------------"
farewell="     Tänks foor jiyysing da tes prougram! Pliis bii bäk suun, rait?"
rule=$(printf '%.0s-' {1..79})

# Waits for TEXT on the pane and a settled screen; a failed wait is a failure.
wait_for() { th_check "shows '$1'" th_wait_text "$1" && th_settle; }
# story_records FILE [INDEX...]: the lines of those records (1-based) of a
# story file, in file order, or with no INDEX the number of records; a record
# is its name, description and choice count lines, then three lines a choice.
story_records() {
  local file=$1
  shift
  LC_ALL=C awk -v want=" $* " '
    left == 0 { record++; part = 0; left = 3 }
    { part++; left--
      if (part == 3) left += 3 * ($0 + 0)
      if (index(want, " " record " ")) print }
    END { if (want == "  ") print record }' "$file"
}

dir=$TH_DIR/example
mkdir -p "$dir"
cp "$example" "$dir/story.ini"
th_start session "$dir" "$program"
wait_for " Tuhoa mesta" || { echo "FAIL: no form, the session cannot go on"; exit 1; }

# The first screen: the frame, and the form of place 1 with the marker on the
# name line.
expected_frame_top="$title
     ▄▄▄▄▄       █                   ▄▄▄         █   █            █
       █   ▄▀▀▀▄ █  ▄   ▄▄▄  ▄█▄ ▀  █     ▄▄▄  ▀ █   █    ▀▀▀▄  ▀ █
       █   █▀▀▀▀ █▄▀   ▀▄▄    █  █   ▀▀▄ █▄▄▄█ █ █▄▀ █▄▀ ▄▀▀▀▄  █ █ █  █
       █    ▀▀▀  █ ▀▄  ▄▄▄▀   █  █  ▄▄▄▀ ▀▄▄▄  █ █ █ █ █ ▀▄▄▄▀▄ █ █ ▀▄▄█
$rule"
expected_frame_bottom="$rule
         ▄▄▄ █  █  ▄▄▄ ▄█▄  ▄▄▄   ▄▄▄  ▄▄ ▄   ▄▄▄  ▀ ▄▄▄  ▄█▄ ▀
        ▀▄▄  ▀▀▀█ ▀▄▄   █  █▄▄▄█ █▄▄▄█ █ █ █ █   █ █ █  █  █  █
        ▄▄▄▀ ▄▄▀  ▄▄▄▀  █  ▀▄▄▄  ▀▄▄▄  █ █ █ ▀▄▄▄▀ █ █  █  █  █
$title"
expected_form=" MestaNro: 1
*(Mestan Nimi): Mökin piha
 Selite: Seisot mökin pihalla. Järvi kimmeltää ja metsästä kuuluu risahdus.

 valintoja yht: 3
 Valinta 1: Mene saunaan
 Mesta jonne mennään valinta 1:stä: Sauna
 Ilmoitus: Löylyt odottaa.

 Tuhoa mesta"
th_check "title line is 79 characters" th_equals "${#title}" 79
th_check "frame rows 1 to 6" th_equals "$(th_rows 1 6)" "$expected_frame_top"
th_check "form of place 1, marker on the name line" th_equals "$(th_rows 7 16)" "$expected_form"
th_check "window rows 17 to 20 blank" th_equals "$(th_rows 17 20 | tr -d ' \n')" ""
th_check "frame rows 21 to 25" th_equals "$(th_rows 21 25)" "$expected_frame_bottom"
th_check "cursor hidden on the form" th_equals "$(th_cursor_flag)" 0
th_check "no alternate screen" th_equals "$(th_alternate)" 0

# To empty slot 6: Up to the place number, Right five times, Down to the name.
th_keys Up Right Right Right Right Right Down
wait_for " MestaNro: 6"
th_check "slot 6 is empty, marker on its name" \
  th_equals "$(th_rows 7 9)" " MestaNro: 6
*(Mestan Nimi):
 Selite:"

# The name, with ä and ö and a typo taken back with Backspace.
th_keys Enter
th_check "line editor shows the cursor" th_wait_equals 1 th_cursor_flag
th_keys -l "Kesämökkix"
wait_for "Kesämökkix"
th_check "typed name shows, cursor behind it" th_equals "$(th_cursor)" "26,7,1"
th_keys BSpace
th_check "Backspace takes the x away" th_wait_equals "*(Mestan Nimi): Kesämökki" th_row 8
th_keys Enter
wait_for "*(Mestan Nimi): Kesämökki"
th_check "cursor hidden again after the edit" th_equals "$(th_cursor_flag)" 0

# The description, two characters taken back.
th_keys Down Enter
th_wait_equals 1 th_cursor_flag
th_keys -l "Vanha mökki järven rannallaXY"
wait_for "rannallaXY"
th_keys BSpace BSpace Enter
wait_for "*Selite: Vanha mökki järven rannalla"
th_check "description without XY" th_equals "$(th_row 9)" "*Selite: Vanha mökki järven rannalla"

# One choice: text, target and notice.
th_keys Down Right
wait_for " Valinta 1:"
th_keys Down Enter
th_wait_equals 1 th_cursor_flag
th_keys -l "Mene rantaan"
wait_for "Mene rantaan"
th_keys Enter Down Enter
wait_for "*Mesta jonne mennään valinta 1:stä:"
th_wait_equals 1 th_cursor_flag
th_keys -l "Ranta"
wait_for ":stä: Ranta"
th_keys Enter Down Enter
wait_for "*Ilmoitus:"
th_wait_equals 1 th_cursor_flag
th_keys -l "Aallot liplattaa."
wait_for "Aallot liplattaa."
th_keys Enter
th_wait_equals 0 th_cursor_flag
th_settle
th_check "the new place on the form" th_equals "$(th_rows 7 16)" " MestaNro: 6
 (Mestan Nimi): Kesämökki
 Selite: Vanha mökki järven rannalla

 valintoja yht: 1
 Valinta 1: Mene rantaan
 Mesta jonne mennään valinta 1:stä: Ranta
*Ilmoitus: Aallot liplattaa.

 Tuhoa mesta"

# Space on the target line follows the choice to Ranta, slot 3.
th_keys Up Space
wait_for " MestaNro: 3"
th_check "Space follows to Ranta" th_equals "$(th_rows 7 8)" " MestaNro: 3
*(Mestan Nimi): Ranta"

# To slot 4 (Metsä) and delete it on " Tuhoa mesta": Saari moves up to 4.
th_keys Up Right
wait_for "*MestaNro: 4"
th_check "slot 4 is Metsä" th_equals "$(th_row 8)" " (Mestan Nimi): Metsä"
th_keys Up
wait_for "*Tuhoa mesta"
th_keys Enter
wait_for "Saari"
th_check "after the deletion slot 4 is Saari, marker on the delete line" \
  th_equals "$(th_rows 7 14)" " MestaNro: 4
 (Mestan Nimi): Saari
 Selite: Pieni saari, jonka keskellä on aarrearkku. Seikkailu päättyy tähän.

 valintoja yht: 0
 Ilmoitus:

*Tuhoa mesta"
th_keys Down Right
wait_for "*MestaNro: 5"
th_check "Kesämökki moved up to slot 5" th_equals "$(th_row 8)" " (Mestan Nimi): Kesämökki"

# Esc alone (the key decoder waits a moment for a longer sequence), then k.
th_keys Escape
wait_for "Tallennetaaks? (k/e)"
th_check "save question on row 7, row 25 blank" \
  th_equals "$(th_row 7)|$(th_row 25)" "Tallennetaaks? (k/e)|"
th_keys k
wait_for "Ajetaanks seikkailu??? (k/e)"
th_keys e  # no play
status=$(th_wait_exit)
th_check "session ends with status 0" th_equals "$status" 0

# The saved file: the example's records but Metsä (slot 4) as they were, the
# new place, and empty records up to 500; ä is byte 132 and ö 148, every line
# ends in CR LF.
places=$(story_records "$example")
expected=$TH_DIR/expected.ini
{
  story_records "$example" $(seq 1 3) $(seq 5 "$places")
  printf 'Kes\204m\224kki\r\nVanha m\224kki j\204rven rannalla\r\n 1 \r\n'
  printf 'Mene rantaan\r\nRanta\r\nAallot liplattaa.\r\n'
  for ((i = places; i < 500; i++)); do printf '\r\n\r\n 0 \r\n'; done
} > "$expected"
th_check "saved file has the expected bytes" cmp "$dir/story.ini" "$expected"
th_check "saved file has 500 records of CR LF lines" \
  th_equals "$(story_records "$dir/story.ini")|$(LC_ALL=C grep -vc $'\r$' "$dir/story.ini")" "500|0"
th_check "the old story kept as the one backup, nothing else left in the story folder" \
  th_equals "$(ls -A "$dir" | tr '\n' ' ')" ".story.ini.lock story.ini story.ini.~1~ "
th_check "the backup holds the story as it was" cmp "$dir/story.ini.~1~" "$example"

# The farewell screen stays after the exit.
th_check "farewell line on row 12" th_equals "$(th_row 12)" "$farewell"
th_check "every other row blank" th_equals "$(th_capture | sed 12d | tr -d ' \n')" ""
th_check "cursor visible on a fresh line below the farewell" th_equals "$(th_cursor)" "0,12,1"
th_check "terminal mode kept after a normal end" th_stty_kept
th_check "no bell in the session" th_equals "$(th_bells)" 0

# The saved story loads again: one deleted place is still named by a choice,
# so the next start refuses it, as the check at start does for any story.
th_start reload "$dir" "$program"
th_check "next start refuses the dangling Metsä" th_equals "$(th_wait_exit)" 0
th_check "refusal names Metsä" th_equals "$(th_row 3)" "Se mesta taitaapi olla: 'Metsä'. Checkaas tiedosto."

th_done
